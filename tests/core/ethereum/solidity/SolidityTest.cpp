/*
 * Pins the byte layout of ABI values: single values are encoded in either byte order, padded to
 * 32-byte words and joined into call data behind a four-byte selector. Expected results are hex
 * text, so two characters stand for one byte and padding shows as runs of zeros.
 */
#include "core/ethereum/solidity/Address.h"
#include "core/ethereum/solidity/Bytes.h"
#include "core/ethereum/solidity/Integer.h"
#include "core/ethereum/solidity/Selector.h"
#include "core/ethereum/solidity/Tuple.h"

#include "app/utils/TextUtils.h"

#include <gtest/gtest.h>

namespace velkor::test::solidity_test {

using namespace velkor::core::ethereum;
using namespace velkor::core::ethereum::solidity;
using velkor::utils::ToHex;

TEST(Solidity, Erc20CallData) {
    const std::string to = "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed";
    const Tuple args(Address(to, true), Integer(uint256_t(1000)));
    const std::string data = ToHex(EncodeCall("transfer", args, "address,uint256"));
    // After the selector comes one word per argument: 24 zeros fill the 40 address digits up to
    // 64, and 61 zeros precede 3e8, which is 1000.
    EXPECT_EQ(data, "a9059cbb" + std::string(24, '0') + to.substr(2) + std::string(61, '0') + "3e8");
    EXPECT_EQ(ToHex(EncodeCall("balanceOf", Tuple(Address(to, true)), "address")),
              "70a08231" + std::string(24, '0') + to.substr(2));
    EXPECT_EQ(ToHex(Selector::FromSignature("approve(address,uint256)").Encode(false)), "095ea7b3");
}

TEST(Solidity, ValuesAndPadding) {
    const std::string text19 = "0x" + std::string(38, 'a') ;
    // Nineteen bytes leave one of the twenty unset: with both flags false the zero byte comes
    // last, with both true it comes first.
    EXPECT_EQ(ToHex(Address(text19, false).Encode(false)).substr(38), "00");
    EXPECT_EQ(ToHex(Address(text19, true).Encode(true)), "00" + std::string(38, 'a'));
    EXPECT_THROW(Address("0x" + std::string(42, '1'), false), std::runtime_error);
    EXPECT_NO_THROW(Address("0x" + std::string(40, '1'), false));

    EXPECT_THROW(Bytes(0, {}), std::runtime_error);
    EXPECT_THROW(Bytes(33, {}), std::runtime_error);
    EXPECT_THROW(Bytes(4, {1, 2, 3, 4, 5}), std::runtime_error);
    const Bytes b32(32, {1, 2, 3});
    EXPECT_EQ(b32.GetType(), "bytes32");
    EXPECT_EQ(ToHex(b32.Encode(false)), "010203" + std::string(58, '0'));

    EXPECT_EQ(ToHex(Selector(0x01020304).EncodePadded(32, true)), std::string(56, '0') + "01020304");
    // The flag turns the byte order and the padding side together.
    EXPECT_EQ(ToHex(Selector(0x01020304).EncodePadded(32, false)), "04030201" + std::string(56, '0'));
    EXPECT_EQ(Integer(uint256_t(5)).EncodePadded(32, true).size(), 32u);
    EXPECT_EQ(EncodeWords(true, Tuple(Address(std::string(40, '1'), true), Integer(uint256_t(1)))).size(), 64u);
    EXPECT_EQ(Integer(0).PaddingSize(32, 64), 0u);
    // 33 bytes need 31 more to reach 64, the next multiple of 32.
    EXPECT_EQ(Integer(0).PaddingSize(32, 33), 31u);
    EXPECT_EQ(ToHex(Address(Integer(uint256_t(0x0102))).Encode(false)).substr(0, 4), "0201");
}

TEST(Solidity, ToHexWidthsAndOrder) {
    EXPECT_EQ(velkor::core::ethereum::ToHex(0, -1, true), "00");
    EXPECT_EQ(velkor::core::ethereum::ToHex(0, 32, true), std::string(64, '0'));
    EXPECT_EQ(velkor::core::ethereum::ToHex(291, -1, true), "0123");
    // The width is a minimum: 291 is 0x123, needs two bytes and is not cut to one.
    EXPECT_EQ(velkor::core::ethereum::ToHex(291, 1, true), "0123");
    EXPECT_EQ(velkor::core::ethereum::ToHex(291, 4, true), "00000123");
    EXPECT_EQ(velkor::core::ethereum::ToHex(291, 4, false), "23010000");
}
}  // namespace velkor::test::solidity_test
