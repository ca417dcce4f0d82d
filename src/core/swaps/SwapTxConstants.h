#pragma once

// The sizes of the BTC-like swap transactions (virtual bytes) and the gas limits of the Ethereum
// side's swap transactions. Fee estimates, balance checks and the transaction builders read the
// same values. Each is built once, on first use, from its decimal text; first uses from several
// threads at once are safe.

#include <boost/multiprecision/cpp_int.hpp>

namespace velkor::core::swaps {

using boost::multiprecision::uint256_t;

// Sizes, once for each BTC-like chain with equal values: the Orvelle set serves a coin whose
// "coin_type" is not 0.
namespace bitcoin {
const uint256_t& BtcBtcFundTxVsize();
const uint256_t& BtcBtcRedeemTxVsize();
const uint256_t& BtcBtcRefundTxVsize();
const uint256_t& BtcEthFundTxVsize();
const uint256_t& BtcEthRedeemTxVsize();
const uint256_t& BtcEthRefundTxVsize();
const uint256_t& XmrBtcFundTxVsize();
const uint256_t& XmrBtcRedeemTxVsize();
const uint256_t& XmrBtcCancelTxVsize();
const uint256_t& XmrBtcRefundTxVsize();
const uint256_t& XmrBtcPunishTxVsize();
}  // namespace bitcoin

namespace orvelle {
const uint256_t& BtcBtcFundTxVsize();
const uint256_t& BtcBtcRedeemTxVsize();
const uint256_t& BtcBtcRefundTxVsize();
const uint256_t& BtcEthFundTxVsize();
const uint256_t& BtcEthRedeemTxVsize();
const uint256_t& BtcEthRefundTxVsize();
const uint256_t& XmrBtcFundTxVsize();
const uint256_t& XmrBtcRedeemTxVsize();
const uint256_t& XmrBtcCancelTxVsize();
const uint256_t& XmrBtcRefundTxVsize();
const uint256_t& XmrBtcPunishTxVsize();
}  // namespace orvelle

// Gas limits, by the key under which a pair keeps the transaction.
namespace ethereum {
const uint256_t& BtcEthDeployGas();
const uint256_t& BtcEthFundErc20Gas();
const uint256_t& BtcEthFundGas();
const uint256_t& BtcEthRedeemGas();
const uint256_t& BtcEthRefundGas();
const uint256_t& EthEthDeployGas();
const uint256_t& EthEthFundErc20Gas();
const uint256_t& EthEthFundGas();
const uint256_t& EthEthRedeemGas();
const uint256_t& EthEthRefundGas();
const uint256_t& XmrEthFundCreateGas();
const uint256_t& XmrEthFundErc20Gas();
const uint256_t& XmrEthFundGetAssetGas();
// An estimate only: the get-asset step when the swap contract's asset pool is not empty.
const uint256_t& XmrEthFundGetAssetPooledGas();
const uint256_t& XmrEthRedeemGas();
const uint256_t& XmrEthRefundGas();
const uint256_t& XmrEthSetReadyGas();
}  // namespace ethereum

}  // namespace velkor::core::swaps
