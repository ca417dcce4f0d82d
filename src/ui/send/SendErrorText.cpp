#include "ui/send/SendErrorText.h"

#include <QObject>

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace velkor::widgets::send_error {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool HasAny(const std::string& text, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const char* part) { return text.find(part) != std::string::npos; });
}

// A text that is no address of the account's network: the wallet-rpc's WRONG_ADDRESS (another
// network's address, or a mistyped one) and the Ethereum accounts' dev::InvalidAddress.
bool IsNotAnAddress(const std::string& lower) {
    return HasAny(lower, {"wrong_address", "wrong address", "invalidaddress", "invalid address", "incorrect address",
                          "empty address"});
}

bool IsAddressFailure(const std::string& lower) {
    return IsNotAnAddress(lower) || HasAny(lower, {"destination address", "address type"});
}

}  // namespace

Field FieldOf(const std::string& error) {
    return IsAddressFailure(Lower(error)) ? Field::Address : Field::Amount;
}

QString UserText(const std::string& error, const QString& code) {
    const std::string lower = Lower(error);
    // The account handed the payment over and no answer said whether it went out: it may be out,
    // and a new payment made now could be a second one.
    if (HasAny(lower, {"outcome unknown"})) {
        return QObject::tr("The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look "
                           "for it in the history before sending it again; SEND here repeats the same transaction, "
                           "never a second one.")
            .arg(code);
    }
    if (HasAny(lower, {"not connected"})) {
        return QObject::tr("The wallet is not connected to the %1 server. Try again once the account is online.")
            .arg(code);
    }
    // No answer, or one that was lost on the way: the transaction may be out.
    if (HasAny(lower, {"timeout", "timed out", "malformed json rpc answer", "message expired",
                       "no connection to daemon"})) {
        return QObject::tr("The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same "
                           "transaction, never a second one.")
            .arg(code);
    }
    // The wallet-rpc's only word for any failed relay: a lost answer of the node as well as a refusal.
    if (HasAny(lower, {"failed to commit tx"})) {
        return QObject::tr("The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND "
                           "broadcasts the same transaction, never a second one.")
            .arg(code);
    }
    if (IsNotAnAddress(lower)) {
        return QObject::tr("This is not a valid %1 address for this network.").arg(code);
    }
    if (IsAddressFailure(lower)) {
        return QObject::tr("This account cannot pay to this address.");
    }
    // The wallet-rpc's not_enough_outs_to_mix ("not enough outputs to use Please use sweep_dust"):
    // the balance is there, but its outputs cannot be spent in one transaction of this size.
    if (HasAny(lower, {"not enough outputs", "not_enough_outs", "sweep_dust"})) {
        return QObject::tr("The %1 balance is held in outputs too small to pay this amount in one transaction. "
                           "Send a smaller amount, or first send the whole balance to your own address with 100% "
                           "to join them, then try again.")
            .arg(code);
    }
    if (HasAny(lower, {"utxos amount", "after tx fee subtraction", "insufficient", "not enough",
                       "transaction not possible", "tx_not_possible"})) {
        return QObject::tr("The amount and the network fee together are more than the balance.");
    }
    if (HasAny(lower, {"zero amount", "amount is zero"})) {
        return QObject::tr("Enter an amount above zero.");
    }
    if (HasAny(lower, {"missingorspent", "missing inputs", "already spent", "double spend"})) {
        return QObject::tr("Coins this payment spends were spent meanwhile. Go back and prepare it again.");
    }
    // Anything else is told in general terms only: the raw text may carry source paths, exception
    // types and error codes, which help nobody here and go to the log instead.
    return QObject::tr("The %1 network refused the payment. Check the address and the amount, and try again.")
        .arg(code);
}

}  // namespace velkor::widgets::send_error
