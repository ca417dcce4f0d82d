/*
 * Checks how outputs and their kinds pass between text, JSON and structs, and how entries without
 * outputs are dropped from a list. Kinds are read from two spellings, lower-case server names and
 * upper-case stored names, and each reader has its own fallback.
 */
#include "core/bitcoin/UtxoData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin {
namespace {

using nlohmann::json;

TEST(UtxoDataTest, KindsMapFromServerTextAndStoredText) {
    EXPECT_EQ(ParseUtxoType("witness_v1_taproot"), UtxoType::WITNESS_V1_TAPROOT);
    EXPECT_EQ(ParseUtxoType("witness_v0_keyhash"), UtxoType::WITNESS_V0_KEYHASH);
    EXPECT_EQ(ParseUtxoType("nulldata"), UtxoType::WITNESS_UNKNOWN);
    EXPECT_EQ(json(UtxoType::SCRIPTHASH), "SCRIPTHASH");
    EXPECT_EQ(json(static_cast<UtxoType>(42)), "NONSTANDARD");
    // A missing field and an unknown one differ: no utxo_type gives NULL_DATA, while unrecognised
    // text gives NONSTANDARD.
    EXPECT_EQ(json::parse(R"({})").get<BtcUtxo>().utxo_type, UtxoType::NULL_DATA);
    EXPECT_EQ(json::parse(R"({"utxo_type":"OTHER"})").get<BtcUtxo>().utxo_type, UtxoType::NONSTANDARD);
}

TEST(UtxoDataTest, KeyOutputsRoundTripWithoutTheKey) {
    KeyUtxos entry;
    entry.key = hdwallet::KeyData();
    BtcUtxo utxo;
    utxo.tx_pos = 1;
    utxo.value = 15000;
    utxo.tx_hash = "ab";
    utxo.utxo_type = UtxoType::WITNESS_V0_KEYHASH;
    entry.utxos = {utxo, BtcUtxo{}};
    const json written = entry;
    // The key is set on the entry, so a single member in the JSON shows that it was left out.
    EXPECT_EQ(written.size(), 1u);
    KeyUtxos read;
    from_json(written, read);
    EXPECT_EQ(read.utxos, entry.utxos);
    EXPECT_FALSE(read.key);

    KeyUtxos untouched;
    untouched.utxos = {utxo};
    // An object without utxos leaves the list already held as it was.
    from_json(json::object(), untouched);
    EXPECT_EQ(untouched.utxos.size(), 1u);
    EXPECT_THROW(from_json(json::parse(R"({"utxos":5})"), untouched), json::type_error);

    UtxoData data = {KeyUtxos{}, entry, KeyUtxos{}};
    RemoveEmptyKeyUtxos(data);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].utxos, entry.utxos);
}

}  // namespace
}  // namespace velkor::core::bitcoin
