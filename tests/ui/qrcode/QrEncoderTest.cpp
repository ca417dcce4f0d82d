/*
 * Tests QrEncoder in two ways. Fixed tables pin down segments, bit counts, versions and the choice
 * of mask. The round trips encode a text, write the symbol as an image with WritePgm, have the
 * external program zbarimg read it through Decode, and compare the bytes with the input. Those
 * tests need zbarimg on the search path and fail, not skip, without it.
 */
#include "ui/qrcode/QrEncoder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

namespace {

// Mask -1 leaves the choice to the encoder, version 0 asks for the smallest version that fits, and
// grow permits a larger version than the one requested.
bool Encode(QrEncoder& qr, const std::string& text, int level, int mask = -1, int version = 0, bool grow = true) {
    return qr.Encode(level, version, grow, mask, reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<int>(text.size()));
}

// Writes the symbol as a binary PGM, 3 pixels per module, with a 4-module quiet zone.
void WritePgm(const QrEncoder& qr, const QString& path) {
    constexpr int kScale = 3;
    constexpr int kQuiet = 4;
    // The quiet zone counts on both sides: a version 1 symbol of 21 modules gives (21 + 8) * 3 =
    // 87 pixels a side.
    const int side = (qr.SymbolSize() + 2 * kQuiet) * kScale;
    QByteArray data = QByteArray("P5\n") + QByteArray::number(side) + ' ' + QByteArray::number(side) + "\n255\n";
    // Taken before the resize, this length is the offset of the first pixel.
    const int header = data.size();
    data.resize(header + side * side);
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            // Pixels 0 to 11 map to -4 to -1, the quiet zone, and pixel 12 to module 0. The range
            // checks come before Module() in the condition, so it is asked only for coordinates
            // inside the symbol.
            const int x = px / kScale - kQuiet;
            const int y = py / kScale - kQuiet;
            const bool dark = x >= 0 && y >= 0 && x < qr.SymbolSize() && y < qr.SymbolSize() && qr.Module(x, y);
            data[header + py * side + px] = static_cast<char>(dark ? 0 : 255);
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Decodes every file with zbarimg in binary mode (the data bytes exactly, no charset guessing
// and no line end), one symbol per file; the texts in file order, empty for a file with none.
std::vector<std::string> Decode(const QStringList& files) {
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    if (zbarimg.isEmpty()) {
        ADD_FAILURE() << "zbarimg (zbar-tools) is not installed";
        return {};
    }
    std::vector<std::string> texts;
    for (const QString& file : files) {
        QProcess process;
        process.start(zbarimg, {"--quiet", "--raw", "-Sbinary", file});
        // Also false when the program could not be started. The empty list returned then fails the
        // size check in the calling test.
        if (!process.waitForFinished(30000)) {
            ADD_FAILURE() << "zbarimg did not finish";
            return {};
        }
        // An unreadable symbol still adds its empty output, which keeps the results in step with
        // the files.
        texts.push_back(process.readAllStandardOutput().toStdString());
    }
    return texts;
}

}  // namespace

TEST(QrEncoder, SegmentsTheTextIntoTheCheapestModes) {
    // The bits are mode, count and data of each segment. "ABC123" takes 4 + 9 + 33 = 46. In
    // "a0123456789a" each letter costs 4 + 8 + 8 = 20 and the digits 4 + 10 + 34 = 48, together 88
    // against 108 as one byte segment. In "a123a" the split would cost 20 + 24 + 20 = 64, so the
    // 52 bits of a single byte segment win.
    const struct {
        std::string text;
        std::vector<std::pair<QrEncoder::Mode, int>> segments;
        int bits;
    } cases[] = {
        {"ABC123", {{QrEncoder::kAlphanumeric, 6}}, 46},
        {"a0123456789a", {{QrEncoder::kByte, 1}, {QrEncoder::kNumeric, 10}, {QrEncoder::kByte, 1}}, 88},
        {"a123a", {{QrEncoder::kByte, 5}}, 52},
        {"01234567890123456789", {{QrEncoder::kNumeric, 20}}, 81},
        // Two Shift JIS characters (0x935F 0x8140) make one Kanji segment of 2 x 13 bits.
        {"\x93\x5f\x81\x40", {{QrEncoder::kKanji, 4}}, 4 + 8 + 26},
    };
    for (const auto& c : cases) {
        QrEncoder qr;
        ASSERT_TRUE(Encode(qr, c.text, 1)) << c.text;
        EXPECT_EQ(qr.StreamBits(), c.bits) << c.text;
        ASSERT_EQ(qr.SegmentCount(), static_cast<int>(c.segments.size())) << c.text;
        for (int i = 0; i < qr.SegmentCount(); ++i) {
            EXPECT_EQ(qr.SegmentMode(i), c.segments[i].first) << c.text << " segment " << i;
            // Lengths count bytes, not characters: the two Kanji characters give 4.
            EXPECT_EQ(qr.SegmentLength(i), c.segments[i].second) << c.text << " segment " << i;
        }
    }
    QrEncoder qr;
    ASSERT_TRUE(Encode(qr, "ABC123", 1));
    EXPECT_EQ(qr.Version(), 1);
    EXPECT_EQ(qr.SymbolSize(), 21);
}

TEST(QrEncoder, PicksTheSmallestVersionAndRefusesWhatNoVersionHolds) {
    // The pairs around version 40 sit on its limit. At level 1 it holds 18672 bits: 2331 bytes
    // need 4 + 16 + 18648 = 18668, and one more byte makes 18676. At level 0, a digit beyond 7089
    // adds 4 bits to a symbol that is already full.
    const struct {
        std::string text;
        int level;
        int version;  // 0: the encoding fails
    } cases[] = {
        {std::string(42, 'q'), 1, 3},       // an address in lower case: 348 bits
        {std::string(95, 'q'), 1, 6},       // 772 bits
        {std::string(2331, 'q'), 1, 40},
        {std::string(2332, 'q'), 1, 0},
        {std::string(2953, 'q'), 0, 40},
        {std::string(2954, 'q'), 0, 0},
        {std::string(7089, '7'), 0, 40},    // exactly 23648 bits
        {std::string(7090, '7'), 0, 0},
        {std::string(), 1, 0},
    };
    for (const auto& c : cases) {
        QrEncoder qr;
        const bool ok = Encode(qr, c.text, c.level);
        EXPECT_EQ(ok, c.version != 0) << c.text.size() << " bytes at level " << c.level;
        if (ok) {
            EXPECT_EQ(qr.Version(), c.version) << c.text.size() << " bytes at level " << c.level;
            EXPECT_EQ(qr.SymbolSize(), 4 * c.version + 17);
        }
    }
    // A requested version that is too small grows only when asked to.
    QrEncoder qr;
    // The 348 bits of this text exceed the 224 that version 2 holds at level 1. A request for
    // version 8, further down, is kept although version 3 would do.
    EXPECT_FALSE(Encode(qr, std::string(42, 'q'), 1, -1, 2, false));
    ASSERT_TRUE(Encode(qr, std::string(42, 'q'), 1, -1, 2, true));
    EXPECT_EQ(qr.Version(), 3);
    ASSERT_TRUE(Encode(qr, std::string(42, 'q'), 1, -1, 8, false));
    EXPECT_EQ(qr.Version(), 8);
    // Length 0 reads up to the terminating zero byte.
    const char* address = "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx";
    // Calls the encoder directly, since the helper passes the real size. The 42 characters lead to
    // version 3, as in the table above.
    ASSERT_TRUE(qr.Encode(1, 0, true, -1, reinterpret_cast<const uint8_t*>(address), 0));
    EXPECT_EQ(qr.Version(), 3);
}

TEST(QrEncoder, AutomaticMaskIsTheFirstWithTheLowestPenaltyAndAForcedMaskIsKept) {
    const std::string texts[] = {"tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", "HELLO WORLD 1234567890",
                                 std::string(300, 'z')};
    for (const std::string& text : texts) {
        int best = -1;
        int bestScore = 0;
        for (int mask = 0; mask < 8; ++mask) {
            QrEncoder forced;
            ASSERT_TRUE(Encode(forced, text, 1, mask));
            EXPECT_EQ(forced.Mask(), mask);
            const int score = forced.ScoreMask();
            // The strict comparison keeps the lower mask on a tie: scores of 500, 480 and 480 for
            // masks 0 to 2 leave mask 1 as the best. The encoder has to break ties the same way
            // for Mask() to match.
            if (best < 0 || score < bestScore) {
                best = mask;
                bestScore = score;
            }
        }
        QrEncoder automatic;
        ASSERT_TRUE(Encode(automatic, text, 1));
        EXPECT_EQ(automatic.Mask(), best) << text;
        EXPECT_EQ(automatic.ScoreMask(), bestScore) << text;
    }
}

TEST(QrEncoder, AnIndependentDecoderReadsRandomTextsOfEveryModeLevelAndMask) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixed seed repeats the same texts on every run, so a reported index can be looked into
    // again.
    std::mt19937 rng(20261213);
    const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    // Gives 0 to n - 1 for a positive n. The plain remainder yields the same numbers with every
    // standard library, which std::uniform_int_distribution does not promise.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    std::vector<std::string> texts;
    QStringList files;
    // The index picks the kind of text (i % 5), the level (i % 4) and whether the mask is forced
    // (i % 3). These divisors share no factor, so every combination turns up within 60 rounds.
    for (int i = 0; i < 320; ++i) {
        // Mostly short texts (addresses and the like), a few long ones up to version 20 or so.
        const int length = 1 + (i % 16 == 0 ? pick(600) : pick(120));
        std::string text;
        const int kind = i % 5;
        // The length is a lower bound, as one pass may add a whole run or a byte pair: a kind 3
        // text at 119 of 120 bytes can end with 131.
        while (static_cast<int>(text.size()) < length) {
            switch (kind) {
                case 0: text += static_cast<char>('0' + pick(10)); break;
                case 1: text += alnum[static_cast<size_t>(pick(static_cast<int>(alnum.size())))]; break;
                case 2: text += static_cast<char>(0x20 + pick(95)); break;
                case 3: {
                    // Runs of one mode after another, so the merges have work to do.
                    const int run = 1 + pick(12);
                    const int mode = pick(3);
                    for (int k = 0; k < run; ++k) {
                        text += mode == 0 ? static_cast<char>('0' + pick(10))
                              : mode == 1 ? alnum[static_cast<size_t>(pick(static_cast<int>(alnum.size())))]
                                          : static_cast<char>('a' + pick(26));
                    }
                    break;
                }
                default: {
                    // Shift JIS double-byte characters mixed with ASCII.
                    if (pick(4) == 0) {
                        text += static_cast<char>('A' + pick(26));
                    } else {
                        // Lead bytes are 0x88 to 0x97 or 0xE0 to 0xE9, and second bytes 0x40 to
                        // 0x7E, which stops short of 0x7F, no valid second byte in Shift JIS. Many
                        // second bytes are ASCII letters too, so the encoder has to take the two
                        // bytes as a pair.
                        const int first = pick(2) == 0 ? 0x88 + pick(0x10) : 0xE0 + pick(10);
                        text += static_cast<char>(first);
                        text += static_cast<char>(0x40 + pick(0x3F));
                    }
                    break;
                }
            }
        }
        QrEncoder qr;
        const int level = i % 4;
        const int mask = i % 3 == 0 ? pick(8) : -1;
        ASSERT_TRUE(Encode(qr, text, level, mask)) << i;
        const QString file = dir.filePath(QString("qr%1.pgm").arg(i));
        WritePgm(qr, file);
        texts.push_back(text);
        files << file;
    }
    const std::vector<std::string> decoded = Decode(files);
    ASSERT_EQ(decoded.size(), texts.size());
    int failures = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Every mismatch is counted, but only the first ten are reported, because the limit is
        // tested after the increment.
        if (decoded[i] != texts[i] && ++failures <= 10) {
            ADD_FAILURE() << "text " << i << " (" << texts[i].size() << " bytes) decoded as "
                          << decoded[i].size() << " bytes";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(QrEncoder, AnIndependentDecoderReadsTheLargestSymbols) {
    QTemporaryDir dir;
    const struct {
        std::string text;
        int level;
    } cases[] = {{std::string(2331, 'q'), 1}, {std::string(7089, '7'), 0}};
    QStringList files;
    for (const auto& c : cases) {
        QrEncoder qr;
        ASSERT_TRUE(Encode(qr, c.text, c.level));
        // The name is built before the list grows, so the files are big0.pgm and big1.pgm, and
        // files.back() is the one just named.
        files << dir.filePath(QString("big%1.pgm").arg(files.size()));
        WritePgm(qr, files.back());
    }
    const std::vector<std::string> decoded = Decode(files);
    ASSERT_EQ(decoded.size(), 2u);
    // Compared inside EXPECT_TRUE so that a failure prints the decoded size and not thousands of
    // characters.
    EXPECT_TRUE(decoded[0] == cases[0].text) << "decoded " << decoded[0].size() << " bytes";
    EXPECT_TRUE(decoded[1] == cases[1].text) << "decoded " << decoded[1].size() << " bytes";
}
