// The send dialog's pieces that need no chain: which destinations a BTC-like account accepts,
// the step line's painting and the confirmation box.

#include "chains/TestKey.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "ui/send/SendConfirmationDialog.h"
#include "ui/send/SendDestination.h"
#include "ui/widgets/StateLine.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace chain = velkor::core::bitcoin::chain;
using velkor::widgets::send_destination::Verdict;

chain::Bytes Bytes(const QByteArray& data) {
    return chain::Bytes(data.begin(), data.end());
}

TEST(SendDestination, OnlyTheAccountsOwnNetworkIsPaidAndEveryFormIsDecodedInFull) {
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    const chain::Bytes program32(32, 7);
    chain::PaymentAddress legacy;
    std::copy(hash.begin(), hash.end(), legacy.hash.begin());
    const auto base58 = [&](uint8_t version) {
        chain::PaymentAddress address = legacy;
        address.version = version;
        return address.ToString();
    };
    std::string mistyped = chain::EncodeSegwitAddress("tb", 0, Bytes(hash));
    mistyped.back() = mistyped.back() == 'q' ? 'p' : 'q';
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
             std::string upper = chain::EncodeSegwitAddress("tb", 0, Bytes(hash));
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             return upper;
         }(), Verdict::Invalid},
        {"empty", "", Verdict::Invalid},
    };
    const velkor::widgets::send_destination::Bech32Parts bitcoin{"bc", "tb"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velkor::widgets::send_destination::CheckBitcoinAddress(c.address, bitcoin, true), c.testnet)
            << c.address;
        const Verdict mainnet = c.testnet == Verdict::Valid          ? Verdict::OtherNetwork
                                : c.testnet == Verdict::OtherNetwork ? Verdict::Valid
                                                                     : Verdict::Invalid;
        EXPECT_EQ(velkor::widgets::send_destination::CheckBitcoinAddress(c.address, bitcoin, false), mainnet)
            << c.address;
    }
}

TEST(StateLine, PaintsEachDotInItsColourAndTheSegmentsInTheColourOfTheirTarget) {
    velkor::widgets::StateLine line;
    line.resize(214, 50);
    const QColor yellow(236, 195, 14), grey(178, 178, 192), red(200, 0, 0);
    line.SetPoints({{"Amount", yellow, yellow, red}, {"Summary", grey, grey, red}, {"Done", yellow, grey, yellow}});
    const QImage image = line.grab().toImage();
    // Width 214: step (214 - 14) / 2 = 100, so the dots sit at x 5, 105 and 205 on y 5.
    EXPECT_EQ(image.pixelColor(5, 5), yellow);
    EXPECT_EQ(image.pixelColor(105, 5), grey);
    EXPECT_EQ(image.pixelColor(205, 5), grey);
    EXPECT_EQ(image.pixelColor(55, 5), red);
    EXPECT_EQ(image.pixelColor(155, 5), yellow);
    // Nothing is painted between the axis and the labels.
    EXPECT_EQ(image.pixelColor(55, 12).alpha(), 0);
    EXPECT_GE(line.minimumSizeHint().width(), 30);
    // Right to left, the first point sits at the right edge.
    line.setLayoutDirection(Qt::RightToLeft);
    const QImage mirrored = line.grab().toImage();
    EXPECT_EQ(mirrored.pixelColor(208, 5), yellow);
    EXPECT_EQ(mirrored.pixelColor(8, 5), grey);
    EXPECT_EQ(mirrored.pixelColor(158, 5), red);
}

TEST(SendConfirmationDialog, CancelHoldsTheFocusAndEachButtonGivesItsAnswer) {
    for (const char* button : {"buttonSend", "buttonCancel"}) {
        SCOPED_TRACE(button);
        velkor::widgets::SendConfirmationDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QPushButton*>("buttonCancel"));
        EXPECT_EQ(dialog.size(), QSize(720, 210));
        dialog.findChild<QPushButton*>(button)->click();
        EXPECT_EQ(dialog.result(), std::string(button) == "buttonSend" ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
