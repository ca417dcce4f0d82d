// The send dialog's pieces that need no chain: which destinations a BTC-like account accepts,
// how amounts are read and shown, how failures are told, the step line's painting and the
// confirmation box.

#include "chains/TestKey.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/ethereum/aleth/Address.h"
#include "ui/send/SendAmountText.h"
#include "ui/send/SendConfirmationDialog.h"
#include "ui/send/SendDestination.h"
#include "ui/send/SendErrorText.h"
#include "ui/widgets/StateLine.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace chain = velkor::core::bitcoin::chain;
using velkor::widgets::send_destination::Verdict;

// Copies by iterators, not as a C string, so a zero byte inside a random hash does not cut it
// short.
chain::Bytes Bytes(const QByteArray& data) {
    return chain::Bytes(data.begin(), data.end());
}

// The key is random, so the addresses are built at run time. Each row runs against both networks:
// once with its written verdict and once with the mirrored one.
TEST(SendDestination, OnlyTheAccountsOwnNetworkIsPaidAndEveryFormIsDecodedInFull) {
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    // One filler program serves several rows, since the witness version and the length decide the
    // form: 32 bytes under version 0 are a script hash, under version 1 a taproot output.
    const chain::Bytes program32(32, 7);
    chain::PaymentAddress legacy;
    // std::copy checks no bounds, so the array in PaymentAddress must have room for the whole key
    // hash.
    std::copy(hash.begin(), hash.end(), legacy.hash.begin());
    // Works on a copy of the shared legacy address, so the base58 rows carry the same hash and
    // differ in nothing but the version byte.
    const auto base58 = [&](uint8_t version) {
        chain::PaymentAddress address = legacy;
        address.version = version;
        return address.ToString();
    };
    std::string mistyped = chain::EncodeSegwitAddress("tb", 0, Bytes(hash));
    // The last character belongs to the checksum. Swapping it for q, or for p where it already is
    // q, gives a different character that is still in the bech32 alphabet, so the text looks well
    // formed and just the checksum can give it away.
    mistyped.back() = mistyped.back() == 'q' ? 'p' : 'q';
    // OtherNetwork is kept for Bitcoin's own addresses on the wrong network. A foreign prefix, an
    // unknown version byte, a broken checksum, an unsupported witness version and empty text are
    // Invalid on both networks.
    const struct {
        const char* name;
        std::string address;
        Verdict testnet;  // the verdict of a test-network BTC account; a main-network one mirrors it
    } cases[] = {
        {"key hash", chain::EncodeSegwitAddress("tb", 0, Bytes(hash)), Verdict::Valid},
        {"script hash", chain::EncodeSegwitAddress("tb", 0, program32), Verdict::Valid},
        {"taproot", chain::EncodeSegwitAddress("tb", 1, program32), Verdict::Valid},
        {"future witness version", chain::EncodeSegwitAddress("tb", 2, program32), Verdict::Invalid},
        {"main network key hash", chain::EncodeSegwitAddress("bc", 0, Bytes(hash)), Verdict::OtherNetwork},
        {"another coin's", chain::EncodeSegwitAddress("torv", 0, Bytes(hash)), Verdict::Invalid},
        {"mistyped", mistyped, Verdict::Invalid},
        {"legacy key hash", base58(chain::PaymentAddress::kTestnetKeyHash), Verdict::Valid},
        {"legacy script hash", base58(chain::PaymentAddress::kTestnetScriptHash), Verdict::Valid},
        {"main network legacy", base58(chain::PaymentAddress::kMainnetKeyHash), Verdict::OtherNetwork},
        {"legacy of another version", base58(0x30), Verdict::Invalid},
        {"upper case", [&] {
             // The whole address is raised to upper case, so this is not the mixed-case form; the
             // expected verdict is a refusal all the same.
             std::string upper = chain::EncodeSegwitAddress("tb", 0, Bytes(hash));
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             return upper;
         }(), Verdict::Invalid},
        {"empty", "", Verdict::Invalid},
    };
    // Main-network prefix first, test-network prefix second. The order matters: with the two
    // swapped, Valid and OtherNetwork would trade places in the segwit rows, while the base58 rows
    // would stay as they are.
    const velkor::widgets::send_destination::Bech32Parts bitcoin{"bc", "tb"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velkor::widgets::send_destination::CheckBitcoinAddress(c.address, bitcoin, true), c.testnet)
            << c.address;
        // Valid and OtherNetwork change places and Invalid stays. The main network legacy row, for
        // example, is OtherNetwork for the test-network account and so Valid for this one.
        const Verdict mainnet = c.testnet == Verdict::Valid          ? Verdict::OtherNetwork
                                : c.testnet == Verdict::OtherNetwork ? Verdict::Valid
                                                                     : Verdict::Invalid;
        EXPECT_EQ(velkor::widgets::send_destination::CheckBitcoinAddress(c.address, bitcoin, false), mainnet)
            << c.address;
    }
}

// Whose address a text is, among the wallet's coins: decoded in full for segwit forms, by form for
// the others; legacy BTC-like forms belong to both BTC-like coins and name neither.
TEST(SendDestination, AnotherCoinsAddressIsNamedByItsCoin) {
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    // The prefix still says ORV after the swap below, so the empty name expected for this text
    // shows that the checksum is decoded before a coin is named.
    std::string mistyped = chain::EncodeSegwitAddress("orv", 0, Bytes(hash));
    mistyped.back() = mistyped.back() == 'q' ? 'p' : 'q';
    chain::PaymentAddress legacy;
    std::copy(hash.begin(), hash.end(), legacy.hash.begin());
    // Near misses stand next to the good forms: 40 hex digits after 0x are ETH and 39 are nothing;
    // a 4 with 94 more characters is XMR and with 93 is nothing. For the taproot row the 20-byte
    // hash is doubled to 40 bytes and cut to the 32 that version 1 needs.
    const struct {
        std::string address;
        std::string coin;
    } cases[] = {
        {chain::EncodeSegwitAddress("bc", 0, Bytes(hash)), "BTC"},
        {chain::EncodeSegwitAddress("tb", 1, Bytes(hash.repeated(2).left(32))), "BTC"},
        {chain::EncodeSegwitAddress("orv", 0, Bytes(hash)), "ORV"},
        {chain::EncodeSegwitAddress("torv", 0, Bytes(hash)), "ORV"},
        {mistyped, ""},
        {legacy.ToString(), ""},
        {"0x52908400098527886E0F7030069857D2E4169EE7", "ETH"},
        {"0x52908400098527886E0F7030069857D2E4169EE", ""},
        {"4" + std::string(94, 'A'), "XMR"},
        {"4" + std::string(93, 'A'), ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velkor::widgets::send_destination::AddressCoin(c.address), c.coin) << c.address;
    }
}

// What the amount field takes as it stands, and why it refuses the rest, for BTC (8 decimals),
// ETH (18) and XMR (12).
TEST(SendAmountText, AnAmountIsReadAsTypedOrRefusedWithItsReason) {
    namespace send_amount = velkor::widgets::send_amount;
    const struct {
        QString text;
        int decimals;
        QString said;  // empty: read as it stands
    } cases[] = {
        {"", 8, ""},
        {"1", 8, ""},
        {"0.5", 8, ""},
        {".5", 8, ""},
        {"5.", 8, ""},
        {"0.12345678", 8, ""},
        {"0.000000001", 18, ""},
        {"0.000000000001", 12, ""},
        {"0.123456789", 8, "BTC has at most 8 digits after the decimal point."},
        {"0.0000000000001", 12, "BTC has at most 12 digits after the decimal point."},
        {"-1", 8, "Enter the amount without a sign, such as 0.5."},
        {"+1", 8, "Enter the amount without a sign, such as 0.5."},
        {"1-", 8, "Enter the amount without a sign, such as 0.5."},
        {"1e5", 8, "Enter the amount in plain digits, such as 0.5, without an exponent."},
        {"1E-5", 8, "Enter the amount in plain digits, such as 0.5, without an exponent."},
        {"-.5e3", 8, "Enter the amount in plain digits, such as 0.5, without an exponent."},
        {"hello", 8, "Enter the amount as a number, such as 0.5."},
        {"1e", 8, "Enter the amount as a number, such as 0.5."},
        {"abc", 8, "Enter the amount as a number, such as 0.5."},
        {".", 8, "Enter the amount as a number, such as 0.5."},
        {"1.2.3", 8, "Enter the amount as a number, such as 0.5."},
        {"1,5", 8, "Enter the amount as a number, such as 0.5."},
        {" 1", 8, "Enter the amount as a number, such as 0.5."},
        {"0x10", 8, "Enter the amount as a number, such as 0.5."},
        {"\u0661", 8, "Enter the amount as a number, such as 0.5."},
        {"12345678", 8, ""},
        {"00012345678.5", 8, ""},
        {"123456789", 8, "The amount is too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The fixed 8 limits the digits before the point: 12345678 passes and 123456789 is too
        // large, while 00012345678.5 passes because leading zeros do not count. The code passed in
        // is BTC in every row, which is why the 12-decimal refusal names BTC as well.
        EXPECT_EQ(send_amount::Refusal(c.text, 8, c.decimals, "BTC").toStdString(), c.said.toStdString());
    }
}

// The text must keep digits that a double would round away, since this is the amount the user
// confirms.
TEST(SendAmountText, TheSummaryShowsEveryDigitOfTheSmallestUnits) {
    namespace send_amount = velkor::widgets::send_amount;
    // The point goes in `decimals` places from the right and trailing zeros are dropped, with the
    // point itself if nothing follows it. The last row has 30 digits: 18 of them go after the
    // point, 12 stay before it, and the final 0 disappears. That value does not fit 64 bits, so it
    // is given as a string.
    const struct {
        uint256_t units;
        int decimals;
        const char* shown;
    } cases[] = {
        {uint256_t(1000000000), 18, "0.000000001"},
        {uint256_t("1000000000000000001"), 18, "1.000000000000000001"},
        {uint256_t("1000000000000000000"), 18, "1"},
        {uint256_t(1), 18, "0.000000000000000001"},
        {uint256_t(0), 18, "0"},
        {uint256_t(150000000), 8, "1.5"},
        {uint256_t(1), 8, "0.00000001"},
        {uint256_t(1500000000123ULL), 12, "1.500000000123"},
        {uint256_t(1500000), 6, "1.5"},
        {uint256_t(42), 0, "42"},
        {uint256_t("123456789012345678901234567890"), 18, "123456789012.34567890123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(send_amount::ExactText(c.units, c.decimals).toStdString(), c.shown);
    }
}

// Failures as the accounts and their servers word them, each told as a sentence next to the field
// it concerns: no source path, exception type or RPC error code reaches the user.
TEST(SendErrorText, EveryFailureIsASentenceOnItsFieldWithoutInternals) {
    namespace send_error = velkor::widgets::send_error;
    // The Ethereum account's own refusal of a mistyped recipient, as its build throws it.
    std::string invalidAddress;
    // Takes the text from the real exception instead of a copied literal, so a change in its
    // wording shows up here. The address breaks the EIP-55 checksum by the case of its last letter
    // alone.
    try {
        (void)dev::toRecipientAddress("0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD");
    } catch (const std::exception& e) {
        // Adds the prefix that the other fee-request rows carry, so the text has the shape
        // UserText has to cope with.
        invalidAddress = std::string("Failed request tx fee: ") + e.what();
    }
    // Had nothing been thrown, the text would be empty and the first row would test the general
    // refusal instead. Stopping here keeps the cause visible.
    ASSERT_NE(invalidAddress.find("InvalidAddress"), std::string::npos) << invalidAddress;
    using Field = send_error::Field;
    // The prefix alone does not settle the field: fee-request failures land on Address or on
    // Amount depending on what follows. Two wordings that both begin with "not enough" must also
    // stay apart, as dust outputs need other advice than a short balance. Unrecognised and empty
    // errors fall back to the general refusal on Amount.
    const struct {
        std::string error;
        QString code;
        Field field;
        QString said;
    } cases[] = {
        {invalidAddress, "ETH", Field::Address, "This is not a valid ETH address for this network."},
        {"Failed request tx fee: WALLET_RPC_ERROR_CODE_WRONG_ADDRESS: "
         "9zK2gLjqDa88bGCsFjpd2XXfSKMnK2EC12rsuLJQLbWPCsRAygU9d2LbfDUpgHNAyhAQjx25PcRmce7FFAzz1ouiPGf1AY6",
         "XMR", Field::Address, "This is not a valid XMR address for this network."},
        {"Failed request tx fee: not enough outputs to use Please use sweep_dust.", "XMR", Field::Amount,
         "The XMR balance is held in outputs too small to pay this amount in one transaction. Send a smaller "
         "amount, or first send the whole balance to your own address with 100% to join them, then try again."},
        {"Failed request tx fee: not enough money", "XMR", Field::Amount,
         "The amount and the network fee together are more than the balance."},
        {"Failed request tx fee: Transaction not possible. Available only 1.000000000000, transaction amount "
         "1.000000000000 = 1.000000000000 + 0.000030620000 (fee)",
         "XMR", Field::Amount, "The amount and the network fee together are more than the balance."},
        {"Failed request tx fee: insufficient funds for gas * price + value", "ETH", Field::Amount,
         "The amount and the network fee together are more than the balance."},
        {"Got exception in send transaction: timeout", "BTC", Field::Amount,
         "The BTC server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never "
         "a second one."},
        {"Failed request tx fee: invalid destination address", "BTC", Field::Address,
         "This account cannot pay to this address."},
        {"Got exception in send transaction: /home/build/src/core/ethereum/Rlp.cpp(91): Throw in function "
         "dev::RLP::toInt: boost::wrapexcept<dev::BadCast>",
         "ETH", Field::Amount, "The ETH network refused the payment. Check the address and the amount, and try again."},
        // Handed to the wallet-rpc, then no answer: it may be out, and is never told as refused.
        {"Got exception in send transaction: outcome unknown: Connection closed", "XMR", Field::Amount,
         "The payment may not have gone out: the XMR wallet got no answer to its broadcast. Look for it in the "
         "history before sending it again; SEND here repeats the same transaction, never a second one."},
        {"Got error in send transaction: WALLET_RPC_ERROR_CODE_UNKNOWN_ERROR: -1", "XMR", Field::Amount,
         "The XMR network refused the payment. Check the address and the amount, and try again."},
        {"", "BTC", Field::Amount,
         "The BTC network refused the payment. Check the address and the amount, and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // FieldOf works from the error alone, while UserText also takes the coin code that its
        // sentences name. Both read the same raw text, so a new error wording has to be taught to
        // both.
        EXPECT_EQ(send_error::FieldOf(c.error), c.field);
        const QString said = send_error::UserText(c.error, c.code);
        EXPECT_EQ(said.toStdString(), c.said.toStdString());
        // Checked on top of the exact text, so a newly added row cannot bless a leak. It also
        // means that no sentence in the table may hold a slash or an opening bracket.
        for (const char* internal : {"/", "::", "(", "WALLET_RPC", "Throw", "exception", "wrapexcept", "sweep_dust"}) {
            EXPECT_FALSE(said.contains(internal)) << internal;
        }
    }
}

TEST(StateLine, PaintsEachDotInItsColourAndTheSegmentsInTheColourOfTheirTarget) {
    velkor::widgets::StateLine line;
    line.resize(214, 50);
    const QColor yellow(236, 195, 14), grey(178, 178, 192), red(200, 0, 0);
    // Done has a different second and third colour to tell their roles apart: its dot takes the
    // second (grey), and the segment leading to it takes the third (yellow). The first colour is
    // not sampled below.
    line.SetPoints({{"Amount", yellow, yellow, red}, {"Summary", grey, grey, red}, {"Done", yellow, grey, yellow}});
    // grab() renders the widget without showing it. The coordinates below are image pixels and
    // match widget coordinates at a device pixel ratio of 1.
    const QImage image = line.grab().toImage();
    // Width 214: step (214 - 14) / 2 = 100, so the dots sit at x 5, 105 and 205 on y 5.
    EXPECT_EQ(image.pixelColor(5, 5), yellow);
    EXPECT_EQ(image.pixelColor(105, 5), grey);
    EXPECT_EQ(image.pixelColor(205, 5), grey);
    // Halfway between two dots: (5 + 105) / 2 = 55 and (105 + 205) / 2 = 155.
    EXPECT_EQ(image.pixelColor(55, 5), red);
    EXPECT_EQ(image.pixelColor(155, 5), yellow);
    // Nothing is painted between the axis and the labels.
    EXPECT_EQ(image.pixelColor(55, 12).alpha(), 0);
    EXPECT_GE(line.minimumSizeHint().width(), 30);
    // Right to left, the first point sits at the right edge.
    line.setLayoutDirection(Qt::RightToLeft);
    // Pixels run from 0 to 213, so mirroring turns x into 213 - x: the dots at 5 and 205 move to
    // 208 and 8, and the segment sample at 55 moves to 158.
    const QImage mirrored = line.grab().toImage();
    EXPECT_EQ(mirrored.pixelColor(208, 5), yellow);
    EXPECT_EQ(mirrored.pixelColor(8, 5), grey);
    EXPECT_EQ(mirrored.pixelColor(158, 5), red);
}

TEST(SendConfirmationDialog, CancelHoldsTheFocusAndEachButtonGivesItsAnswer) {
    // A click ends the dialog, so each button gets a fresh one.
    for (const char* button : {"buttonSend", "buttonCancel"}) {
        SCOPED_TRACE(button);
        velkor::widgets::SendConfirmationDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // The focus must rest on cancel when the box opens, so a key pressed too early does not
        // send the payment.
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QPushButton*>("buttonCancel"));
        EXPECT_EQ(dialog.size(), QSize(720, 210));
        // click() runs the connected slots before it returns, so the answer can be read at once
        // and no modal loop is needed.
        dialog.findChild<QPushButton*>(button)->click();
        EXPECT_EQ(dialog.result(), std::string(button) == "buttonSend" ? QDialog::Accepted : QDialog::Rejected);
        // Rejected is also the result a dialog starts with, so in the cancel round it is this
        // check that proves the click did something.
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
