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

bool IsAddressFailure(const std::string& lower) {
    return HasAny(lower, {"destination address", "address type", "incorrect address", "invalid address",
                          "empty address"});
}

}  // namespace

Field FieldOf(const std::string& error) {
    return IsAddressFailure(Lower(error)) ? Field::Address : Field::Amount;
}

QString UserText(const std::string& error, const QString& code) {
    const std::string lower = Lower(error);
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
    if (IsAddressFailure(lower)) {
        return QObject::tr("This account cannot pay to this address.");
    }
    if (HasAny(lower, {"utxos amount", "after tx fee subtraction", "insufficient", "not enough"})) {
        return QObject::tr("The amount and the network fee together are more than the balance.");
    }
    if (HasAny(lower, {"zero amount", "amount is zero"})) {
        return QObject::tr("Enter an amount above zero.");
    }
    if (HasAny(lower, {"missingorspent", "missing inputs", "already spent", "double spend"})) {
        return QObject::tr("Coins this payment spends were spent meanwhile. Go back and prepare it again.");
    }
    // The task's own prefix says nothing to the user; the server's reason does.
    std::string reason = error;
    for (const char* prefix : {"Got exception in send transaction: ", "Got error in send transaction: ",
                               "Failed in send transaction: ", "Failed request tx fee: "}) {
        if (reason.rfind(prefix, 0) == 0) {
            reason.erase(0, std::string(prefix).size());
        }
    }
    return QObject::tr("The %1 network refused the payment: %2").arg(code, QString::fromStdString(reason));
}

}  // namespace velkor::widgets::send_error
