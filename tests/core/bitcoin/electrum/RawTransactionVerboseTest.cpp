/*
 * Builds transactions in memory, serialises them to hex and checks what VerboseFromRaw makes of
 * that hex for a given id. Expected values come either from the same transaction object, such as
 * its ids and size, or from amounts and scripts worked out by hand. One test reads a segwit
 * payment in full and then tries ids and bytes that do not belong together. The other reads a
 * coinbase, whose input has no earlier transaction to name.
 */
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/RawTransactionVerbose.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>

namespace velkor::core::bitcoin::electrum {
namespace {

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

chain::Transaction SegwitPayment() {
    chain::Transaction tx;
    chain::Input input;
    // All bytes are equal, so the hash reads as 64 ones whichever byte order the hex is printed
    // in.
    input.previous.hash.fill(0x11);
    input.previous.index = 3;
    input.sequence = 0xFFFFFFFD;
    input.witness = {chain::Bytes(71, 0x30), chain::Bytes(33, 0x02)};
    tx.inputs.push_back(input);
    // At 100,000,000 units to the coin, 50,000,000 reads back as 0.5 and the change of 123 as
    // 0.00000123.
    chain::Output paid{50'000'000, chain::Script::PayToWitness(0, chain::Bytes(20, 0xAB))};
    chain::Output change{123, chain::Script::PayToWitness(0, chain::Bytes(32, 0xCD))};
    tx.outputs = {paid, change};
    tx.lock_time = 812;
    return tx;
}

// What the wallet reads of a transaction comes from its bytes alone, and only when they are the
// transaction of the id asked for: a server naming a payment cannot make one up.
TEST(RawTransactionVerbose, TheBytesOfTheIdAskedForAreReadAndAnyOtherBytesAreRefused) {
    const chain::Transaction tx = SegwitPayment();
    const std::string txid = chain::HashToHex(tx.Txid());
    const auto read = VerboseFromRaw(txid, tx.ToHex(true), AddressFormat{"bcrt"});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->txid, txid);
    // The witness counts towards this hash but not towards the txid, so the two differ for this
    // transaction.
    EXPECT_EQ(read->hash, chain::HashToHex(tx.Wtxid()));
    EXPECT_EQ(read->locktime, 812);
    EXPECT_EQ(read->vsize, int64_t(tx.VirtualSize()));
    // Raw bytes do not say which block holds the transaction, so both block fields stay unset.
    EXPECT_FALSE(read->confirmations);
    EXPECT_FALSE(read->blockhash);
    ASSERT_EQ(read->vin.size(), 1u);
    EXPECT_EQ(read->vin[0].txid, std::string(64, '1'));
    EXPECT_EQ(read->vin[0].vout, 3);
    EXPECT_EQ(read->vin[0].sequence, 0xFFFFFFFD);
    ASSERT_TRUE(read->vin[0].txinwitness);
    EXPECT_EQ(read->vin[0].txinwitness->at(1), Repeat("02", 33));
    ASSERT_EQ(read->vout.size(), 2u);
    EXPECT_EQ(read->vout[0].value, velkor::utils::ParseFloat100("0.5"));
    EXPECT_EQ(read->vout[1].value, velkor::utils::ParseFloat100("0.00000123"));
    EXPECT_EQ(read->vout[0].scriptPubKey.type, "witness_v0_keyhash");
    EXPECT_EQ(read->vout[1].scriptPubKey.type, "witness_v0_scripthash");
    // 00 is the witness version and 14 the push of 20 bytes (0x14) that follows.
    EXPECT_EQ(read->vout[0].scriptPubKey.hex, "0014" + Repeat("ab", 20));
    ASSERT_EQ(read->vout[0].scriptPubKey.addresses.size(), 1u);
    EXPECT_EQ(read->vout[0].scriptPubKey.addresses[0].substr(0, 5), "bcrt1");

    // Upper-case ids name the same transaction; bytes of another transaction, or no transaction
    // at all, are refused whatever id they come under.
    chain::Transaction other = tx;
    // One unit less still serialises to a well-formed transaction, so only the comparison of ids
    // can refuse it.
    other.outputs[0].value -= 1;
    std::string upper = txid;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(VerboseFromRaw(upper, tx.ToHex(true)));
    EXPECT_FALSE(VerboseFromRaw(txid, other.ToHex(true)));
    // Dropping two hex digits removes the first byte and shifts every field after it.
    EXPECT_FALSE(VerboseFromRaw(txid, tx.ToHex(true).substr(2)));
    EXPECT_FALSE(VerboseFromRaw(txid, ""));
    EXPECT_FALSE(VerboseFromRaw(txid, "zz"));
}

TEST(RawTransactionVerbose, ACoinbaseInputNamesNoTransaction) {
    chain::Transaction tx;
    chain::Input input;
    // An index of all ones, with the previous hash left at its default, marks the input as a
    // coinbase.
    input.previous.index = 0xFFFFFFFF;
    input.script = chain::Script(chain::Bytes{0x01, 0x65});
    tx.inputs.push_back(input);
    tx.outputs.push_back(chain::Output{5'000'000'000, chain::Script::PayToWitness(0, chain::Bytes(20, 0x01))});
    const auto read = VerboseFromRaw(chain::HashToHex(tx.Txid()), tx.ToHex(true));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->vin.size(), 1u);
    EXPECT_TRUE(read->vin[0].txid.empty());
    EXPECT_FALSE(read->vin[0].txinwitness);
    EXPECT_EQ(read->vout[0].value, velkor::utils::ParseFloat100("50"));
    // No address format was passed to this call, so the output keeps its amount but gets no
    // address.
    EXPECT_TRUE(read->vout[0].scriptPubKey.addresses.empty());
}

}  // namespace
}  // namespace velkor::core::bitcoin::electrum
