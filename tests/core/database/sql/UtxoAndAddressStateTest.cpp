/*
 * Checks how the store keeps unspent outputs and address lock states, by writing through its calls
 * and then looking at the result both through its getters and through raw SQL. The raw text pins
 * the stored JSON, so a renamed field fails here even if writing and reading still agree with each
 * other. A getter reports two things apart: its return value says whether the read worked, and the
 * optional stays empty when nothing is stored. Both helpers build records from a derivation path,
 * which together with the coin picks the row.
 */
#include "StoreFixture.h"

#include "core/bitcoin/UtxoData.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/KeyDataBuilder.h"

#include <nlohmann/json.hpp>

namespace velkor::test {
namespace {

using core::bitcoin::BtcUtxo;
using core::bitcoin::KeyUtxos;
using core::bitcoin::UtxoData;
using core::bitcoin::UtxoType;
using core::hdwallet::AddressState;
using core::hdwallet::DerivationPath;
using core::hdwallet::KeyDataBuilder;

// The public key {2, 3} differs from the one-byte placeholder {0}, so a read that brought back the
// real key would be noticed.
KeyUtxos Entry(const std::string& path, int64_t value) {
    KeyUtxos entry;
    entry.key = KeyDataBuilder().SetPath(DerivationPath::FromString(path)).SetPublicKey({2, 3}).Build();
    BtcUtxo utxo;
    utxo.tx_pos = 1;
    utxo.value = value;
    utxo.tx_hash = "ab";
    utxo.height = 800000;
    utxo.utxo_type = UtxoType::WITNESS_V0_KEYHASH;
    entry.utxos = {utxo};
    return entry;
}

AddressState State(const std::string& path, bool guard, bool swap) {
    AddressState state;
    state.path = DerivationPath::FromString(path);
    state.is_guard_locked = guard;
    state.is_swap_locked = swap;
    return state;
}

using UtxoTableTest = StoreTest;
using AddressStateTableTest = StoreTest;

TEST_F(UtxoTableTest, EntriesWithKeysAreStoredAndReadWithPlaceholderKeys) {
    KeyUtxos withoutKey = Entry("m/84'/0'/0'/0/1", 7);
    // Without a key there is no path to file the entry under. It is skipped while the call still
    // succeeds, which leaves two rows from three entries.
    withoutKey.key.reset();
    const UtxoData data = {Entry("m/84'/0'/0'/0/0", 15000), withoutKey, Entry("m/84'/0'/0'/1/0", 20)};
    ASSERT_TRUE(store.AddOrUpdateBtcUtxos("btc", data));
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT deriv_path, data FROM btc_like_utxos ORDER BY deriv_path;")),
        "m/84'/0'/0'/0/0|"
        R"({"utxos":[{"height":800000,"tx_hash":"ab","tx_pos":1,"utxo_type":"WITNESS_V0_KEYHASH","value":15000}]})"
        "\nm/84'/0'/0'/1/0|"
        R"({"utxos":[{"height":800000,"tx_hash":"ab","tx_pos":1,"utxo_type":"WITNESS_V0_KEYHASH","value":20}]})");

    std::optional<UtxoData> one;
    ASSERT_TRUE(store.GetBtcUtxos("btc", DerivationPath::FromString("m/84'/0'/0'/0/0"), one));
    ASSERT_TRUE(one && one->size() == 1);
    EXPECT_EQ((*one)[0].utxos, data[0].utxos);
    ASSERT_TRUE((*one)[0].key);
    EXPECT_EQ((*one)[0].key->path.ToString(), "m/84'/0'/0'/0/0");
    EXPECT_EQ((*one)[0].key->private_key, std::vector<uint8_t>{0});
    EXPECT_EQ((*one)[0].key->public_key, std::vector<uint8_t>{0});
    EXPECT_FALSE((*one)[0].key->locked.load());

    // The data of this third row does not parse. Reading the whole coin passes over it and still
    // returns the two good entries.
    Sql(QStringLiteral("INSERT INTO btc_like_utxos VALUES ('btc', 'm/0', 0, 'not json');"));
    std::optional<UtxoData> all;
    ASSERT_TRUE(store.GetBtcUtxos("btc", all));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2u);
    std::optional<UtxoData> none;
    ASSERT_TRUE(store.GetBtcUtxos("orv", none));
    EXPECT_FALSE(none);
    // An empty path names no row, so this read fails instead of reporting an absence.
    EXPECT_FALSE(store.GetBtcUtxos("btc", DerivationPath(), none));

    EXPECT_TRUE(store.RemoveBtcUtxos("btc"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM btc_like_utxos;")), "0");
}

TEST_F(UtxoTableTest, ListThatFailsOnItsSecondEntryStoresNothing) {
    // Doubled quotes are SQL's escape for a quote inside a string, so the trigger matches
    // m/84'/0'/0'/0/1 alone.
    Sql(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON btc_like_utxos WHEN NEW.deriv_path = 'm/84''/0''/0''/0/1' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const UtxoData data = {Entry("m/84'/0'/0'/0/0", 1), Entry("m/84'/0'/0'/0/1", 2),
                           Entry("m/84'/0'/0'/0/2", 3)};
    // The first entry passes before the trigger aborts the second, so a count of 0 shows that a
    // list is written as a whole or not at all.
    EXPECT_FALSE(store.AddOrUpdateBtcUtxos("btc", data));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM btc_like_utxos;")), "0");
    EXPECT_TRUE(store.AddOrUpdateBtcUtxos("btc", {}));
}

TEST_F(AddressStateTableTest, StatesAreKeptPerCoinAndPath) {
    ASSERT_TRUE(store.AddOrUpdateAddressState("btc", State("m/84'/0'/0'/0/0", true, false)));
    // Same coin and path: this write replaces the one before, and is_swap_locked turns from false
    // to true. The orv state on the same path stays a row of its own.
    ASSERT_TRUE(store.AddOrUpdateAddressState("btc", State("m/84'/0'/0'/0/0", true, true)));
    ASSERT_TRUE(store.AddOrUpdateAddressState("orv", State("m/84'/0'/0'/0/0", false, false)));
    EXPECT_EQ(
        Sql(QStringLiteral(
            "SELECT coin_uid, deriv_path, data FROM hdwallet_address_state ORDER BY coin_uid;")),
        R"(btc|m/84'/0'/0'/0/0|{"is_guard_locked":true,"is_swap_locked":true,"path":"m/84'/0'/0'/0/0"})"
        "\n"
        R"(orv|m/84'/0'/0'/0/0|{"is_guard_locked":false,"is_swap_locked":false,"path":"m/84'/0'/0'/0/0"})");

    std::optional<AddressState> one;
    ASSERT_TRUE(store.GetAddressState("btc", DerivationPath::FromString("m/84'/0'/0'/0/0"), one));
    EXPECT_EQ(one, State("m/84'/0'/0'/0/0", true, true));
    std::optional<AddressState> absent;
    ASSERT_TRUE(store.GetAddressState("btc", DerivationPath::FromString("m/84'/0'/0'/0/9"), absent));
    EXPECT_FALSE(absent);
    std::optional<std::vector<AddressState>> list;
    ASSERT_TRUE(store.GetAddressState("eth", list));
    EXPECT_FALSE(list);

    // A default state has no path to be stored under. Removal by an empty path is refused as well,
    // rather than read as a removal of the coin's whole set.
    EXPECT_FALSE(store.AddOrUpdateAddressState("btc", AddressState{}));
    EXPECT_FALSE(store.RemoveAddressState("btc", DerivationPath()));
    EXPECT_TRUE(store.RemoveAddressState("btc", DerivationPath::FromString("m/84'/0'/0'/0/0")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT coin_uid FROM hdwallet_address_state;")), "orv");
    // The eth read above left this list empty, so what it holds now comes from this call.
    ASSERT_TRUE(store.GetAddressState("orv", list));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<AddressState>{State("m/84'/0'/0'/0/0", false, false)});
    EXPECT_TRUE(store.RemoveAddressState("orv"));
    // The table is already empty here, and removing from it still counts as success.
    EXPECT_TRUE(store.RemoveAddressState());
}

}  // namespace
}  // namespace velkor::test
