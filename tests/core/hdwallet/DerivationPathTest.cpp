/*
 * Checks how text becomes path components and is printed back, which paths count as valid, and how
 * the setters change a parsed path. Reading and validity are separate outcomes: text can be read
 * into components and still give an invalid path, while text that cannot be read leaves no
 * components at all.
 */
#include "core/hdwallet/DerivationPath.h"

#include <gtest/gtest.h>

using velkor::core::hdwallet::DerivationPath;
using Component = DerivationPath::Component;

TEST(DerivationPath, ParsesAndPrintsStandardPath) {
    const DerivationPath path = DerivationPath::FromString("m/44'/0'/0'/0/5");
    ASSERT_TRUE(path.IsValid());
    // Each component is {index, root, hardened}. The root "m" takes a place of its own and is
    // marked hardened, so five written indices give six components.
    const std::vector<Component> expected = {{0, true, true},  {44, false, true}, {0, false, true},
                                             {0, false, true}, {0, false, false}, {5, false, false}};
    EXPECT_EQ(path.GetComponents(), expected);
    EXPECT_EQ(path.ToString(), "m/44'/0'/0'/0/5");
    EXPECT_EQ(DerivationPath::FromString(path.ToString()), path);
}

TEST(DerivationPath, ValidityOfParsedTexts) {
    struct Case {
        const char* text;
        bool valid;
        // Tells the two kinds of invalid path apart: "m/44'" is read into 2 components but may not
        // end hardened, while "m//0" cannot be read and gives 0.
        size_t components;
    };
    const Case cases[] = {
        {"m", false, 1},            // last component hardened (the root)
        {"m/44'", false, 2},        // last component hardened
        {"m/0/1'", false, 3},       // hardened after plain
        {"m/0", true, 2},           //
        {"m/2147483647", true, 2},  // largest index
        {"44'/0", false, 2},        // no root
        {"", false, 0},
        {"m/", false, 0},
        {"m//0", false, 0},
        {"m/2147483648", false, 0},
        {"m/44'x", false, 0},
        {"m/1a", false, 0},
        {"m/4294967296", false, 0},  // would wrap to index 0 in 32 bits
        {"m/5m/1", false, 0},        // a root after components
        {"7", false, 1},             // a leading component without root or slash
    };
    for (const Case& c : cases) {
        const DerivationPath path = DerivationPath::FromString(c.text);
        EXPECT_EQ(path.IsValid(), c.valid) << c.text;
        EXPECT_EQ(path.GetComponents().size(), c.components) << c.text;
    }
}

TEST(DerivationPath, PrintedTextReadsBackToTheSamePath) {
    for (const char* text : {"m/44'/0'/0'/0/5", "44'/0", "/44'/0", "7", "m", "m/0/1'", "m/007"}) {
        const DerivationPath path = DerivationPath::FromString(text);
        ASSERT_FALSE(path.GetComponents().empty()) << text;
        // The second reading is compared with the first path, not with the input text, so "m/007"
        // need not keep its leading zeros.
        const DerivationPath back = DerivationPath::FromString(path.ToString());
        EXPECT_EQ(back, path) << text << " printed as " << path.ToString();
        EXPECT_EQ(back.ToString(), path.ToString()) << text;
    }
}

TEST(DerivationPath, SettersAndGetters) {
    DerivationPath path = DerivationPath::FromString("m/44'/0'/0'/0/0");
    EXPECT_TRUE(path.SetChange(1));
    EXPECT_EQ(path.ToString(), "m/44'/0'/0'/1/0");
    // A refused value must leave the old one in place, so the account is still 0 afterwards.
    EXPECT_FALSE(path.SetAccount(-1));
    EXPECT_EQ(path.GetAccount(), 0u);
    EXPECT_TRUE(path.SetAddressIndex(9));
    EXPECT_EQ(path.GetAddressIndex(), 9u);

    DerivationPath shorter = DerivationPath::FromString("m/44'/0'/0'/0");
    // This path ends at the change component. The setter fails instead of appending an address
    // index, and the printed text stays as it was.
    EXPECT_FALSE(shorter.SetAddressIndex(3));
    EXPECT_FALSE(shorter.GetAddressIndex().has_value());
    EXPECT_EQ(shorter.GetChange(), 0u);
    EXPECT_EQ(shorter.ToString(), "m/44'/0'/0'/0");
}

TEST(DerivationPath, EqualityIgnoresValidFlagButNotHardenedMarks) {
    EXPECT_NE(DerivationPath::FromString("m/44'/0"), DerivationPath::FromString("m/44/0"));
    DerivationPath built;
    built.Add({0, true, true}).Add({44, false, true});
    // Validity follows the components added so far: a path ending in 44' is not valid, and adding
    // the plain index 3 makes it so.
    EXPECT_FALSE(built.IsValid());
    built.Add({3, false, false});
    EXPECT_TRUE(built.IsValid());
    EXPECT_EQ(built, DerivationPath::FromString("m/44'/3"));
    EXPECT_EQ(DerivationPath().ToString(), "");
}
