/*
 * Defines the sizes and gas limits as accessors, one macro line each. The references they return
 * stay valid until the program ends, so callers may keep them. The macro is undefined at the end
 * so that it does not reach other code.
 */
#include "core/swaps/SwapTxConstants.h"

// Function-local statics: built from their text on first use, once, also under concurrent first use.
#define VELKOR_SWAP_CONSTANT(name, text)                   \
    const uint256_t& name() {                              \
        static const uint256_t value(text);                \
        return value;                                      \
    }

namespace velkor::core::swaps {

namespace bitcoin {
// Virtual bytes in decimal text. A leading 0 would make the number octal, and a stray character
// would throw at first use instead of failing the build.
VELKOR_SWAP_CONSTANT(BtcBtcFundTxVsize, "200")
VELKOR_SWAP_CONSTANT(BtcBtcRedeemTxVsize, "143")
VELKOR_SWAP_CONSTANT(BtcBtcRefundTxVsize, "135")
VELKOR_SWAP_CONSTANT(BtcEthFundTxVsize, "200")
VELKOR_SWAP_CONSTANT(BtcEthRedeemTxVsize, "143")
VELKOR_SWAP_CONSTANT(BtcEthRefundTxVsize, "135")
VELKOR_SWAP_CONSTANT(XmrBtcFundTxVsize, "200")
VELKOR_SWAP_CONSTANT(XmrBtcRedeemTxVsize, "176")
VELKOR_SWAP_CONSTANT(XmrBtcCancelTxVsize, "179")
VELKOR_SWAP_CONSTANT(XmrBtcRefundTxVsize, "150")
VELKOR_SWAP_CONSTANT(XmrBtcPunishTxVsize, "131")
}  // namespace bitcoin

namespace orvelle {
// The names repeat those of the Bitcoin block and only the namespace tells them apart. Nothing
// ties the values together, so a change meant for both chains has to be made twice.
VELKOR_SWAP_CONSTANT(BtcBtcFundTxVsize, "200")
VELKOR_SWAP_CONSTANT(BtcBtcRedeemTxVsize, "143")
VELKOR_SWAP_CONSTANT(BtcBtcRefundTxVsize, "135")
VELKOR_SWAP_CONSTANT(BtcEthFundTxVsize, "200")
VELKOR_SWAP_CONSTANT(BtcEthRedeemTxVsize, "143")
VELKOR_SWAP_CONSTANT(BtcEthRefundTxVsize, "135")
VELKOR_SWAP_CONSTANT(XmrBtcFundTxVsize, "200")
VELKOR_SWAP_CONSTANT(XmrBtcRedeemTxVsize, "176")
VELKOR_SWAP_CONSTANT(XmrBtcCancelTxVsize, "179")
VELKOR_SWAP_CONSTANT(XmrBtcRefundTxVsize, "150")
VELKOR_SWAP_CONSTANT(XmrBtcPunishTxVsize, "131")
}  // namespace orvelle

namespace ethereum {
// Units of gas, to be multiplied by a gas price. A pooled asset lowers the get-asset step from
// 380000 to 75000, a difference of 305000.
VELKOR_SWAP_CONSTANT(BtcEthDeployGas, "200000")
VELKOR_SWAP_CONSTANT(BtcEthFundErc20Gas, "200000")
VELKOR_SWAP_CONSTANT(BtcEthFundGas, "150000")
VELKOR_SWAP_CONSTANT(BtcEthRedeemGas, "200000")
VELKOR_SWAP_CONSTANT(BtcEthRefundGas, "200000")
VELKOR_SWAP_CONSTANT(EthEthDeployGas, "200000")
VELKOR_SWAP_CONSTANT(EthEthFundErc20Gas, "200000")
VELKOR_SWAP_CONSTANT(EthEthFundGas, "150000")
VELKOR_SWAP_CONSTANT(EthEthRedeemGas, "200000")
VELKOR_SWAP_CONSTANT(EthEthRefundGas, "200000")
VELKOR_SWAP_CONSTANT(XmrEthFundCreateGas, "100000")
VELKOR_SWAP_CONSTANT(XmrEthFundErc20Gas, "200000")
VELKOR_SWAP_CONSTANT(XmrEthFundGetAssetGas, "380000")
VELKOR_SWAP_CONSTANT(XmrEthFundGetAssetPooledGas, "75000")
VELKOR_SWAP_CONSTANT(XmrEthRedeemGas, "200000")
VELKOR_SWAP_CONSTANT(XmrEthRefundGas, "200000")
VELKOR_SWAP_CONSTANT(XmrEthSetReadyGas, "100000")
}  // namespace ethereum

}  // namespace velkor::core::swaps

#undef VELKOR_SWAP_CONSTANT
