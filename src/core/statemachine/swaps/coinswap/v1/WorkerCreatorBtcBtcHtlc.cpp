/*
 * Builds the HTLC script of a swap between BTC-like coins and the three transactions around it:
 * the payment into the contract, the redeem with the secret and the refund after the lock time.
 * GetBuildParams turns the swap's stored messages and chain data into parameters, and
 * BuildSwapTransaction picks a builder by their type and turns exceptions into an error result.
 * The script comes from data both sides share, so funder and redeemer arrive at the same contract.
 * Redeem and refund use one builder and differ only in their parameters. GetBuildParams itself can
 * throw or return null, so a caller has to be ready for both.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/Error.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/OrderAsset.h"
#include "core/bitcoin/chain/Dust.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/ScriptNumber.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::DustThreshold;
using velkor::core::bitcoin::chain::Opcode;
using velkor::core::bitcoin::chain::Operation;
using velkor::core::bitcoin::chain::Script;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::transaction::BtcBuildParams;
using velkor::core::transaction::BtcBuildResult;

// Signs all inputs and outputs, so nothing about them can change after signing.
constexpr uint8_t kSighashAll = 1;
// Contract spends signal that they may be replaced (below 0xFFFFFFFE), so that one stuck at a low
// fee can be sent again with a higher one before the lock that matters passes; the value is also
// below 0xFFFFFFFF, which lets the refund's lock time take effect.
constexpr uint32_t kReplaceableSequence = 0xFFFFFFFD;
// Length of the zero filler that holds slot 0 of a contract spend's witness until the signed copy
// gets the real signature there.
constexpr size_t kSignatureRoom = 73;
// Upper bound on the rounds of the fee search in BuildFundTransactionXxx. The estimate rises in
// every round that does not finish, so this only stops a search that climbs in very small steps.
constexpr int kFundAttempts = 1000;

[[noreturn]] void Fail(const std::string& text) {
    throw std::runtime_error(text);
}

// Being noreturn lets a function that has to return a result end with this call, as
// BuildFundTransactionXxx does after its loop.
[[noreturn]] void FailLogged(const std::string& text) {
    VLOG_ERROR(velkor::log::Main) << text;
    throw std::runtime_error(text);
}

BitcoinAccount& RequireBitcoinAccount(IState& state, const WorkerCreatorBtcBtc::CoinPtr& coin) {
    BitcoinAccount* account = nullptr;
    if (!coin || !FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account)) {
        Fail("invalid account");
    }
    return *account;
}

// The 32 bytes of a text of exactly 64 hex digits: a secret or its hash that came from the peer or
// the store must never turn into other bytes silently.
Bytes Decode32(const nlohmann::json& value, const char* what) {
    // A JSON null or number makes get throw a type error, so a value that is absent or of the
    // wrong kind also ends as an exception and not as empty bytes.
    const std::string text = value.get<std::string>();
    if (text.size() != 64 || !velkor::utils::IsHex(text)) {
        Fail(std::string("invalid ") + what);
    }
    return velkor::utils::FromHex(text);
}

uint64_t Low64(const WorkerCreatorBtcBtc::uint256_t& value) {
    return static_cast<uint64_t>(value & WorkerCreatorBtcBtc::uint256_t(UINT64_MAX));
}

// Funding, redeem and refund all take their amount from this one conversion. They have to agree to
// the last unit, because the signature of a version 0 witness spend commits to the value of the
// output it spends.
WorkerCreatorBtcBtc::uint256_t SmallestUnits(const WorkerCreatorBtcBtc& creator, IState& state,
                                             const WorkerCreatorBtcBtc::CoinPtr& coin) {
    if (!coin) {
        Fail("invalid coin");
    }
    return coin->coin_value.ToSmallestUnits(creator.GetTradeAmount(state, coin).total_amount);
}

BtcBuildParams::KeyEntry SigningKey(const velkor::core::swaps::coinswap::SwapKeys::GuardPtr& guard) {
    if (!guard || !guard->GetKeyData()) {
        Fail("invalid keys");
    }
    // The other two members stay empty; the contract spend reads only the private key.
    return {guard->GetKeyData()->private_key, {}, {}};
}

// The reference points into the guard's key data, so the guard must outlive its use;
// GetBuildParams copies the bytes into the data stack at once.
const Bytes& PublicKey(const velkor::core::swaps::coinswap::SwapKeys::GuardPtr& guard) {
    if (!guard || !guard->GetKeyData()) {
        Fail("invalid keys");
    }
    return guard->GetKeyData()->public_key;
}

}  // namespace

std::optional<WorkerCreatorBtcBtc::Bytes> WorkerCreatorBtcBtc::GetAddressWitnessProgram(IState& state,
                                                                                        const CoinPtr& coin,
                                                                                        const std::string& address,
                                                                                        bool testnet) const {
    // Each failure gives nullopt rather than an exception, so the caller picks its own error text.
    // The length is not limited here: funding passes the 32-byte script hash of the contract,
    // while GetHtlcScript itself insists on 20 bytes.
    BitcoinAccount* account = nullptr;
    if (!coin || !FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account)) {
        return std::nullopt;
    }
    const auto program = velkor::core::bitcoin::chain::DecodeSegwitAddress(account->GetBech32Hrp(testnet), address);
    // Outputs built from the program are always version 0: a program of another version would
    // make an output that its owner's key cannot spend.
    if (!program || program->version != 0) {
        return std::nullopt;
    }
    return program->program;
}

std::optional<uint32_t> WorkerCreatorBtcBtc::GetFundVout(IState& state, bool counterparty) const {
    // A vout that was not recorded becomes a JSON null, which ReadFundVout answers with nullopt
    // like any other value that is not an integer.
    return ReadFundVout(LegTransaction::Read(SwapOf(state).GetBlockchainState().data,
                                             GetSwapRoleName(state, counterparty), LegTransaction::kFund)
                            .vout.value_or(nlohmann::json()));
}

std::optional<uint32_t> WorkerCreatorBtcBtc::ReadFundVout(const nlohmann::json& value) {
    // The unsigned case comes first because is_number_integer is also true for unsigned values,
    // and a very large one read as int64_t would turn negative. The result must fit 32 bits:
    // 4294967295 is accepted, while 4294967296, -1, 1.0 and the text "1" all give nullopt.
    if (value.is_number_unsigned()) {
        const uint64_t index = value.get<uint64_t>();
        return index <= UINT32_MAX ? std::optional<uint32_t>(static_cast<uint32_t>(index)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t index = value.get<int64_t>();
        return index >= 0 && index <= UINT32_MAX ? std::optional<uint32_t>(static_cast<uint32_t>(index)) : std::nullopt;
    }
    return std::nullopt;
}

Script WorkerCreatorBtcBtc::GetHtlcScript(IState& state, bool counterparty) const {
    // Roles are relative to the caller: Alice asking for her own contract and Bob asking for the
    // counterparty's both get Alice as funder and Bob as redeemer, and so the same script.
    const std::string funder = GetSwapRoleName(state, counterparty);
    const std::string redeemer = GetSwapRoleName(state, !counterparty);
    const nlohmann::json& communication = SwapOf(state).GetCommunication().data;
    const nlohmann::json redeemIdentity = GetJsonValue(communication, redeemer, "wallet-redeem-identity");
    const nlohmann::json refundIdentity = GetJsonValue(communication, funder, "wallet-refund-identity");
    // Both contracts use Alice's hash, whoever funds them. That ties the two legs together: the
    // secret that opens one contract opens the other.
    const Bytes secretHash = Decode32(GetJsonValue(communication, "alice", "secret-hash"), "secret hash");
    // The lock is the funder's own, since it is the funder who takes the refund once it has
    // passed.
    const uint32_t locktime = GetJsonUInt32(communication, funder, "locktime-expiration");
    // The addresses have to be read with the coin the contract lives on: the coin this side sends
    // for its own contract, the coin it receives for the counterparty's.
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    const bool testnet = IsFromAccountTestnet(state);
    // Both identities are key hashes of the coin's own network: 20-byte version-0 programs.
    const auto programOf = [&](const nlohmann::json& identity) {
        const auto program = GetAddressWitnessProgram(state, coin, identity.get<std::string>(), testnet);
        if (!program || program->size() != 20) {
            Fail("invalid htlc address");
        }
        return *program;
    };
    const Bytes redeemProgram = programOf(redeemIdentity);
    const Bytes refundProgram = programOf(refundIdentity);
    // The IF branch wants a 32-byte secret that matches the hash, the ELSE branch a lock time that
    // has passed. Each branch ends with the signature, the key, the key's hash and the expected
    // hash on the stack, so the key check after ENDIF serves both. The order of operations is part
    // of the contract's address: any change here makes a different contract from the one the peer
    // computes.
    return Script(std::vector<Operation>{
        Operation(Opcode::OP_IF),
        Operation(Opcode::OP_SIZE),
        Operation::Push(Bytes{0x20}),
        Operation(Opcode::OP_EQUALVERIFY),
        Operation(Opcode::OP_SHA256),
        Operation::Push(secretHash),
        Operation(Opcode::OP_EQUALVERIFY),
        Operation(Opcode::OP_DUP),
        Operation(Opcode::OP_HASH160),
        Operation::Push(redeemProgram),
        Operation(Opcode::OP_ELSE),
        // Below 2^31 the four little-endian bytes both sides have always built (each compares the
        // other's contract byte for byte); from 2^31 on those four bytes read as a negative number
        // that no refund can ever satisfy, so the lock time takes its five-byte script number.
        Operation::Push(locktime < 0x80000000u ? Uint32ToByteVector(locktime, false)
                                               : velkor::core::bitcoin::chain::EncodeScriptNumber(locktime)),
        Operation(Opcode::OP_CHECKLOCKTIMEVERIFY),
        Operation(Opcode::OP_DROP),
        Operation(Opcode::OP_DUP),
        Operation(Opcode::OP_HASH160),
        Operation::Push(refundProgram),
        Operation(Opcode::OP_ENDIF),
        Operation(Opcode::OP_EQUALVERIFY),
        Operation(Opcode::OP_CHECKSIG),
    });
}

WorkerCreatorBtcBtc::uint256_t WorkerCreatorBtcBtc::GetRedeemTxVsize(IState& state) const {
    // A redeem spends the counterparty's contract, so the size follows the coin being received. A
    // missing coin takes the second figure, like any type other than Bitcoin.
    const CoinPtr coin = GetToCoin(state);
    return coin && coin->coin_type == velkor::core::coins::CoinType::Bitcoin ? velkor::core::swaps::bitcoin::BtcBtcRedeemTxVsize()
                                                               : velkor::core::swaps::orvelle::BtcBtcRedeemTxVsize();
}

WorkerCreatorBtcBtc::uint256_t WorkerCreatorBtcBtc::GetRefundTxVsize(IState& state) const {
    // A refund spends this side's own contract, so here the size follows the coin being sent.
    const CoinPtr coin = GetFromCoin(state);
    return coin && coin->coin_type == velkor::core::coins::CoinType::Bitcoin ? velkor::core::swaps::bitcoin::BtcBtcRefundTxVsize()
                                                               : velkor::core::swaps::orvelle::BtcBtcRefundTxVsize();
}

WorkerCreatorBtcBtc::BuildParamsPtr WorkerCreatorBtcBtc::GetBuildParams(const std::string& name, IState& state) const {
    auto& swap = SwapOf(state);
    const nlohmann::json& communication = swap.GetCommunication().data;
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string own = GetSwapRoleName(state, false);
    const std::string counterparty = GetSwapRoleName(state, true);

    // The funding parameters return early because they need neither swap keys nor a recorded
    // output: at this point the contract does not exist on the chain yet.
    if (name == "fund-tx") {
        const CoinPtr from = GetFromCoin(state);
        BitcoinAccount* account = nullptr;
        if (!from || !FindBitcoinAccount(ContextOf(state).wallet, from->coin_uid, account)) {
            return nullptr;
        }
        const uint256_t amount = SmallestUnits(*this, state, from);
        const Script script = GetHtlcScript(state, false);
        // The address commits to the hash of the whole script, so the coins can be spent only by
        // showing that script again, which is why it is the last item of both data stacks below.
        const auto program = Script::PayToWitnessScriptHash(script).GetWitnessProgram();
        const std::string address =
            program ? velkor::core::bitcoin::chain::EncodeSegwitAddress(account->GetNetworkBech32Hrp(), 0, program->program)
                    : std::string();
        // A null result is not lost: BuildSwapTransaction reports it as "invalid params".
        if (address.empty()) {
            return nullptr;
        }
        auto params = std::make_shared<BtcBuildParams>("fund-tx");
        params->address = address;
        params->amount = amount;
        return params;
    }

    const auto& keys = swap.GetSwapKeys();
    auto params = std::make_shared<BtcBuildParams>(name == "redeem-tx" ? "redeem-tx" : name);
    // The contract output is the one recorded for the funding: for the counterparty's, the index
    // its announcement named and this side verified, never an assumed first output.
    const auto vout = GetFundVout(state, name == "redeem-tx");
    if (!vout) {
        Fail("invalid vout");
    }
    params->vout = *vout;
    if (name == "redeem-tx") {
        params->amount = SmallestUnits(*this, state, GetToCoin(state));
        // Throws when no funding transaction id has been recorded for the counterparty, so no
        // redeem can be prepared before its contract is known.
        params->txid = LegTransaction::Read(chain, counterparty, LegTransaction::kFund).txid.value();
        const Script script = GetHtlcScript(state, true);
        params->tx_size_vbytes = GetRedeemTxVsize(state);
        // The redeem identity has two uses: its key hash stands in the script as the one allowed
        // to redeem, and the redeemed coins are paid to the same address.
        params->address = GetJsonString(communication, own, "wallet-redeem-identity");
        const Bytes secret = Decode32(GetJsonValue(communication, "alice", "secret-plain"), "secret");
        // Bottom to top the script finds the signature, the public key, the secret and 0x01, which
        // makes OP_IF take the redeem branch. The script itself comes last, as a
        // pay-to-witness-script-hash spend requires.
        params->data_stack = std::vector<Bytes>{Bytes(kSignatureRoom, 0), PublicKey(keys.redeem_key), secret,
                                                Bytes{0x01}, script.GetBytes()};
        params->script = script;
        params->keys = std::map<uint32_t, BtcBuildParams::KeyEntry>{{0, SigningKey(keys.redeem_key)}};
        // The redeem branch does not check a lock time, so the transaction may be mined at once.
        params->lock_time = 0;
        params->sequence = kReplaceableSequence;
        return params;
    }
    // Every name other than the two handled above ends here as a refund, the same rule that
    // BuildSwapTransaction follows.
    params->amount = SmallestUnits(*this, state, GetFromCoin(state));
    params->txid = LegTransaction::Read(chain, own, LegTransaction::kFund).txid.value();
    const Script script = GetHtlcScript(state, false);
    params->tx_size_vbytes = GetRefundTxVsize(state);
    params->address = GetJsonString(communication, own, "wallet-refund-identity");
    // OP_CHECKLOCKTIMEVERIFY compares the script's lock with this field, so it has to be at least
    // that value; taking both from the same stored entry makes them equal. It also keeps the
    // transaction out of blocks until the lock has passed.
    params->lock_time = GetJsonUInt32(communication, own, "locktime-expiration");
    params->sequence = kReplaceableSequence;
    // The empty item is false for OP_IF and selects the refund branch, so there is one item fewer
    // than in a redeem and no secret.
    params->data_stack = std::vector<Bytes>{Bytes(kSignatureRoom, 0), PublicKey(keys.refund_key), Bytes{}, script.GetBytes()};
    params->script = script;
    params->keys = std::map<uint32_t, BtcBuildParams::KeyEntry>{{0, SigningKey(keys.refund_key)}};
    return params;
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildSwapTransaction(const BuildParamsPtr& params,
                                                                              IState& state) const {
    // Callers get a result object whatever happens in the builders and must look at its error flag
    // before using the transaction.
    try {
        if (!params) {
            Fail("invalid params");
        }
        if (params->GetType() == "fund-tx") {
            return BuildFundTransactionXxx(params, state);
        }
        if (params->GetType() == "redeem-tx") {
            return BuildRedeemTransactionXxx(params, state, GetToCoin(state));
        }
        return BuildRefundTransactionXxx(params, state, GetFromCoin(state));
    } catch (const velkor::core::Error& e) {
        // Handled apart from standard exceptions because its text is in the message field and not
        // behind what().
        auto result = std::make_shared<BtcBuildResult>();
        result->SetHasError(true);
        result->SetError(e.message);
        return result;
    } catch (const std::exception& e) {
        auto result = std::make_shared<BtcBuildResult>();
        result->SetHasError(true);
        result->SetError(e.what());
        return result;
    } catch (...) {
        auto result = std::make_shared<BtcBuildResult>();
        result->SetHasError(true);
        result->SetError("unknown exception");
        return result;
    }
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildFundTransactionXxx(const BuildParamsPtr& params,
                                                                                 IState& state) const {
    const CoinPtr from = GetFromCoin(state);
    BitcoinAccount& account = RequireBitcoinAccount(state, from);
    if (!params) {
        Fail("invalid params");
    }
    if (!params->address) {
        Fail("invalid address");
    }
    if (!params->amount) {
        Fail("invalid amount");
    }
    // The change key is fetched once before the loop, so every round pays the same change script,
    // and its guard is passed on with the result.
    const auto change = account.GetKeyDataGuard(velkor::core::coins::CategoryIndexType::Change);
    if (!change || !change->GetKeyData()) {
        Fail("invalid change key");
    }
    const uint64_t amount = Low64(*params->amount);
    if (amount == 0) {
        Fail("amount is zero");
    }
    // Decoding the address again gives back the script hash that GetBuildParams encoded, and turns
    // away an address that does not belong to this account's network.
    const auto program = GetAddressWitnessProgram(state, from, *params->address, account.IsTestnet());
    if (!program) {
        Fail("invalid address");
    }
    const Script contractOutput = Script::PayToWitness(0, *program);
    // Checked before any output is chosen, since nodes do not relay a payment below this limit and
    // the contract would not reach the chain.
    if (amount < DustThreshold(contractOutput)) {
        Fail("amount is below the dust limit");
    }
    const Script changeOutput = Script::PayToWitnessPublicKeyHash(change->GetKeyData()->public_key);
    const uint64_t changeDust = DustThreshold(changeOutput);
    // The fee rate, the ceiling and the wallet's outputs are read once, so all rounds below work
    // on the same figures and the estimate can settle.
    const uint64_t rate = Low64(account.UpdateNetworkFee().get().value);
    const uint64_t maxFee = btcbtc::MaxFee(state, amount);
    const velkor::core::bitcoin::UtxoData utxos = account.GetUtxo().get();

    // Starts at zero because the size is unknown until a transaction has been signed; the first
    // round mostly serves to measure it.
    uint64_t estimate = 0;
    for (int attempt = 0; attempt < kFundAttempts; ++attempt) {
        // Walk the outputs in the account's order until they cover the amount and the estimate,
        // and where the wallet has them, a change that could pay a child all the fee the ceiling
        // still allows: a fund left unconfirmed can be lifted only through its change, since the
        // counterparty knows its id and output and it cannot be replaced. A wallet whose outputs
        // fall short of that funds without the reserve.
        const uint64_t target = amount + estimate;
        // The estimate cannot pass maxFee, so it cancels out here and wanted is the same in every
        // round: for an amount of 100000, a change limit of 300 and a ceiling of 2000 it is 102300
        // whether the estimate is 0 or 1410. The choice of outputs therefore does not shift while
        // the fee is being settled.
        const uint64_t wanted = target + changeDust + (maxFee > estimate ? maxFee - estimate : 0);
        uint64_t sum = 0;
        velkor::core::bitcoin::UtxoData chosen;
        for (const auto& group : utxos) {
            if (sum >= wanted) {
                break;
            }
            // Outputs stay grouped under their key, so a group that is only partly used still
            // carries the key along with the outputs taken from it.
            velkor::core::bitcoin::KeyUtxos taken{group.key, {}};
            for (const auto& utxo : group.utxos) {
                if (sum >= wanted) {
                    break;
                }
                // A negative value counts as zero; cast directly it would become a huge sum and
                // end the search too early.
                sum += static_cast<uint64_t>(std::max<int64_t>(utxo.value, 0));
                taken.utxos.push_back(utxo);
            }
            chosen.push_back(std::move(taken));
        }
        if (sum < target) {
            Fail("not enought utxos amount");
        }
        // Change too small to be worth an output is left to the fee rather than made unspendable.
        const uint64_t rest = sum - target;
        // With a limit of 300, a rest of 300 becomes a change output, while a rest of 299 gives
        // none and is added to the fee below.
        const uint64_t changeValue = rest >= changeDust ? rest : 0;
        Transaction tx;
        tx.version = 2;
        tx.lock_time = 0;
        // The contract output comes first and the change, if there is any, second.
        tx.outputs.push_back({amount, contractOutput});
        if (changeValue > 0) {
            tx.outputs.push_back({changeValue, changeOutput});
        }
        BitcoinAccount::Endorsements endorsements;
        if (!account.FillInputs(chosen, tx, endorsements)) {
            Fail("failed fill tx inputs");
        }
        // The unsigned transaction is kept for the result, and a copy is signed in each round
        // because the size that sets the fee includes the signatures.
        Transaction signedTx = tx;
        if (!account.SignInputs(chosen, signedTx, endorsements)) {
            Fail("failed fill tx inputs");
        }
        // Say one output of 150000 pays an amount of 100000 and needed comes to 1410. The first
        // round has an estimate of 0 and is dropped; the second leaves 48590 as change, finds 1410
        // enough and returns. Capping by maxFee also guarantees an end, since an estimate that has
        // reached the ceiling is always enough.
        const uint64_t needed =
            std::min(velkor::core::accounts::CalculateTxFee(rate, signedTx.VirtualSize()), maxFee);
        if (estimate >= needed) {
            // What the inputs hold beyond the amount and the change is what the network really
            // takes, so a rest too small for change has to be counted in. The reported total is
            // the amount plus this fee.
            const uint64_t fee = estimate + (rest - changeValue);
            BtcBuildResult::Signatures signatures;
            for (const auto& [index, signature] : endorsements) {
                signatures.emplace(index, signature);
            }
            auto result = std::make_shared<BtcBuildResult>();
            result->SetBuildParams(params)
                .SetTransaction(tx)
                .SetSignedTransaction(signedTx)
                .SetSendTxFee(fee)
                .SetSendAmount(amount)
                .SetSendTotalAmount(uint256_t(amount) + fee)
                .SetUtxos(chosen)
                .SetSignatures(signatures)
                .SetKeyDataGuards({change});
            return result;
        }
        // Reached only when needed is higher than the estimate, so the value goes up each time and
        // the search cannot swing between two sizes.
        estimate = needed;
    }
    FailLogged("failed to build fund transaction");
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildRedeemTransactionXxx(const BuildParamsPtr& params,
                                                                                   IState& state,
                                                                                   const CoinPtr& coin) const {
    BitcoinAccount& account = RequireBitcoinAccount(state, coin);
    if (!params) {
        Fail("invalid params");
    }
    const BtcBuildParams& p = *params;
    // These fields have no fallback, and the first one absent names the error. The sequence and
    // min_fee are not listed because the code below copes without them.
    const std::pair<bool, const char*> checks[] = {
        {p.keys.has_value(), "invalid keys"},           {p.amount.has_value(), "invalid amount"},
        {p.address.has_value(), "invalid address"},     {p.txid.has_value(), "invalid txid"},
        {p.vout.has_value(), "invalid vout"},           {p.tx_size_vbytes.has_value(), "invalid tx size vbytes"},
        {p.script.has_value(), "invalid script"},       {p.data_stack.has_value(), "invalid data stack"},
        {p.lock_time.has_value(), "invalid lock time"},
    };
    for (const auto& [present, text] : checks) {
        if (!present) {
            Fail(text);
        }
    }
    const uint64_t amount = Low64(*p.amount);
    if (amount == 0) {
        FailLogged("amount is zero");
    }
    const uint64_t rate = Low64(account.UpdateNetworkFee().get().value);
    // The fee comes from the fixed size in the parameters, not from the built transaction, so one
    // pass is enough and no fee search is needed as in funding.
    uint64_t fee = velkor::core::accounts::CalculateTxFee(rate, Low64(*p.tx_size_vbytes));
    if (p.min_fee) {
        // The floor is applied before the ceiling, so the ceiling wins: with 500 from the rate, a
        // min_fee of 800 and a ceiling of 700, asked is 800, the fee is 700 and the notice below
        // is logged.
        fee = std::max(fee, Low64(*p.min_fee));
    }
    const uint64_t asked = fee;
    // The wallet's ceiling holds even here: the rate comes from a server, and one that lies must
    // not make a spend burn the coins. The swap's log says when it holds a spend below the rate.
    fee = std::min(fee, btcbtc::MaxFee(state, amount));
    if (fee < asked) {
        // The part of the type before the dash names the transaction in the notice, so "redeem-tx"
        // reads as "redeem".
        SwapOf(state).AddSwapLog(velkor::core::swaps::coinswap::SwapLog(
            velkor::core::swaps::coinswap::SwapLog::kNotice,
            "Fee held at the cap of " + std::to_string(fee) + " sat, below the " + std::to_string(asked) +
                " sat the chain asks: the " + params->GetType().substr(0, params->GetType().find('-')) +
                " transaction may wait",
            {}, velkor::core::swaps::coinswap::SwapClock::NowMs()));
    }
    // Must come before amount - fee is computed: the values are unsigned, and a fee above the
    // amount would wrap to an enormous output.
    if (fee >= amount) {
        FailLogged("commission fee exceeds amount");
    }
    const auto program = GetAddressWitnessProgram(state, coin, *p.address, account.IsTestnet());
    if (!program) {
        Fail("invalid address");
    }
    const Script destination = Script::PayToWitness(0, *program);
    if (amount - fee < DustThreshold(destination)) {
        FailLogged("amount after the fee is below the dust limit");
    }
    // The index is compared with the 32-bit limit before the cast below, which would otherwise cut
    // it down to a different output.
    const auto hash = velkor::core::bitcoin::chain::HashFromHex(*p.txid);
    if (!hash || *p.vout > UINT32_MAX) {
        Fail("invalid txid");
    }
    // The signature is written into item 0 of this stack at the end, so the stack needs at least
    // that item.
    if (p.data_stack->empty()) {
        Fail("invalid data stack");
    }
    Transaction tx;
    tx.version = 2;
    tx.lock_time = *p.lock_time;
    // One input and one output without change: whatever the output leaves of the contract's amount
    // is the fee.
    tx.outputs.push_back({amount - fee, destination});
    velkor::core::bitcoin::chain::Input input;
    input.previous = {*hash, static_cast<uint32_t>(*p.vout)};
    // The fallback is the final sequence, which switches the lock time off. A refund therefore
    // depends on its parameters naming a lower one, as GetBuildParams does.
    input.sequence = p.sequence.value_or(velkor::core::bitcoin::chain::Input::kFinalSequence);
    input.witness = *p.data_stack;
    tx.inputs.push_back(input);

    // Keys are stored by input index, and the only input is 0; at throws if the map has no such
    // entry.
    const Bytes& secret = p.keys->at(0).private_key;
    Bytes signature;
    // The lock time, sequence and output must be in place by now, because the signature covers
    // them, and so must the full contract amount being spent. Changing one of them later makes the
    // signature invalid.
    if (!account.CreateEndorsement(signature, secret, *p.script, tx, 0, kSighashAll,
                                   velkor::core::bitcoin::chain::ScriptVersion::WitnessV0, amount)) {
        FailLogged("failed to create tx endorsement");
    }
    Transaction signedTx = tx;
    // Only the signed copy gets the signature. Witness data is not part of what was signed, so
    // replacing the filler does not disturb it.
    signedTx.inputs[0].witness[0] = signature;
    // The amounts read differently from funding: the total is what the contract held and the send
    // amount is what arrives after the fee, whereas funding adds its fee on top of the amount.
    auto result = std::make_shared<BtcBuildResult>();
    result->SetBuildParams(params)
        .SetTransaction(tx)
        .SetSignedTransaction(signedTx)
        .SetSendTxFee(fee)
        .SetSendAmount(amount - fee)
        .SetSendTotalAmount(amount)
        .SetSignatures({{0, signature}});
    return result;
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildRefundTransactionXxx(const BuildParamsPtr& params,
                                                                                   IState& state,
                                                                                   const CoinPtr& coin) const {
    // What makes this a refund is all in the parameters: the lock time, the refund key and the
    // empty item that selects the ELSE branch. A change to the shared builder affects both kinds
    // of spend.
    return BuildRedeemTransactionXxx(params, state, coin);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
