/*
 * Checks random order ids: their length, their 62-symbol alphabet, how evenly the symbols occur,
 * and that ids differ within one thread and between two.
 */
#include "core/orders/OrderId.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <thread>

using velkor::core::orders::GenerateOrderId;

TEST(OrderId, LengthAlphabetAndSpread) {
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(GenerateOrderId(0), "");
    std::array<int, 62> seen{};
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = GenerateOrderId(32);
        ASSERT_EQ(id.size(), 32u);
        for (char c : id) {
            const size_t index = alphabet.find(c);
            ASSERT_NE(index, std::string::npos);
            ++seen[index];
        }
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000u);
    // 64000 symbols: each of the 62 expected about 1032 times.
    for (int count : seen) {
        // With even draws a symbol's count has a standard deviation of about 32, so both limits
        // lie more than seven deviations from the mean and chance will hardly ever cross them.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1300);
    }
}

TEST(OrderId, ThreadsHaveIndependentGenerators) {
    std::string a;
    std::string b;
    std::thread first([&] { a = GenerateOrderId(32); });
    std::thread second([&] { b = GenerateOrderId(32); });
    // Both joins must come before the strings are read, since the threads write them without a
    // lock.
    first.join();
    second.join();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}
