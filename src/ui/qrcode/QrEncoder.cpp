#include "ui/qrcode/QrEncoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Error-correction codewords per block, by level (L, M, Q, H) and version (index 0 unused).
constexpr int8_t kEccPerBlock[4][41] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

// Error-correction blocks, by level (L, M, Q, H) and version (index 0 unused).
constexpr int8_t kBlocks[4][41] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Alignment-pattern centre coordinates other than 6, by version (zero-terminated).
constexpr uint8_t kAlignment[41][7] = {
    {},
    {},
    {18},
    {22},
    {26},
    {30},
    {34},
    {22, 38},
    {24, 42},
    {26, 46},
    {28, 50},
    {30, 54},
    {32, 58},
    {34, 62},
    {26, 46, 66},
    {26, 48, 70},
    {26, 50, 74},
    {30, 54, 78},
    {30, 56, 82},
    {30, 58, 86},
    {34, 62, 90},
    {28, 50, 72, 94},
    {26, 50, 74, 98},
    {30, 54, 78, 102},
    {28, 54, 80, 106},
    {32, 58, 84, 110},
    {30, 58, 86, 114},
    {34, 62, 90, 118},
    {26, 50, 74, 98, 122},
    {30, 54, 78, 102, 126},
    {26, 52, 78, 104, 130},
    {30, 56, 82, 108, 134},
    {34, 60, 86, 112, 138},
    {30, 58, 86, 114, 142},
    {34, 62, 90, 118, 146},
    {30, 54, 78, 102, 126, 150},
    {24, 50, 76, 102, 128, 154},
    {28, 54, 80, 106, 132, 158},
    {32, 58, 84, 110, 136, 162},
    {26, 54, 82, 110, 138, 166},
    {30, 58, 86, 114, 142, 170},
};

// Total codewords of a version: the modules left after every function pattern, in bytes.
constexpr int TotalCodewords(int version) {
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        modules -= (25 * align - 10) * align - 55;
        if (version >= 7) {
            modules -= 36;
        }
    }
    return modules / 8;
}

constexpr int DataCodewords(int version, int level) {
    return TotalCodewords(version) - kEccPerBlock[level][version] * kBlocks[level][version];
}

// Character-count indicator lengths by mode and version range (1-9, 10-26, 27-40).
constexpr int kCountBits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};

// GF(256) over x^8 + x^4 + x^3 + x^2 + 1.
struct Galois {
    std::array<uint8_t, 512> exp{};
    std::array<uint8_t, 256> log{};
    constexpr Galois() {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<uint8_t>(value);
            log[value] = static_cast<uint8_t>(i);
            value <<= 1;
            if (value & 0x100) {
                value ^= 0x11D;
            }
        }
        for (int i = 255; i < 512; ++i) {
            exp[i] = exp[i - 255];
        }
    }
    constexpr uint8_t Multiply(uint8_t a, uint8_t b) const {
        return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]];
    }
};
constexpr Galois kGf;

// The generator polynomial of `degree` error-correction codewords, (x - a^0)...(x - a^(degree-1)),
// as its coefficients from x^(degree-1) down to x^0 (the leading 1 left out).
void Generator(int degree, uint8_t* out) {
    std::memset(out, 0, static_cast<size_t>(degree));
    out[degree - 1] = 1;
    uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (int j = 0; j < degree; ++j) {
            out[j] = kGf.Multiply(out[j], root);
            if (j + 1 < degree) {
                out[j] ^= out[j + 1];
            }
        }
        root = kGf.Multiply(root, 0x02);
    }
}

// The remainder of data(x) * x^degree divided by the generator: the block's ECC codewords.
void ReedSolomon(const uint8_t* data, int length, const uint8_t* generator, int degree, uint8_t* out) {
    std::memset(out, 0, static_cast<size_t>(degree));
    for (int i = 0; i < length; ++i) {
        const uint8_t factor = data[i] ^ out[0];
        std::memmove(out, out + 1, static_cast<size_t>(degree - 1));
        out[degree - 1] = 0;
        for (int j = 0; j < degree; ++j) {
            out[j] ^= kGf.Multiply(generator[j], factor);
        }
    }
}

int AlphanumericValue(uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    switch (c) {
        case ' ': return 36;
        case '$': return 37;
        case '%': return 38;
        case '*': return 39;
        case '+': return 40;
        case '-': return 41;
        case '.': return 42;
        case '/': return 43;
        case ':': return 44;
        default: return -1;
    }
}

// A Shift JIS double-byte character in 0x8140-0x9FFC or 0xE040-0xEBBF starts at text[i].
bool IsKanjiPair(const uint8_t* text, int i, int length) {
    if (i + 1 >= length) {
        return false;
    }
    const uint8_t first = text[i];
    const uint8_t second = text[i + 1];
    if (second < 0x40) {
        return false;
    }
    if (first >= 0x81 && first <= 0x9F) {
        return !(first == 0x9F && second > 0xFC);
    }
    if (first >= 0xE0 && first <= 0xEB) {
        return !(first == 0xEB && second > 0xBF);
    }
    return false;
}

int RangeOf(int version) {
    return version <= 9 ? 0 : (version <= 26 ? 1 : 2);
}

constexpr int kRangeFirst[3] = {1, 10, 27};
constexpr int kRangeLast[3] = {9, 26, 40};
constexpr int kMaxStreamBits = QrEncoder::kMaxDataBytes * 8;

}  // namespace

bool QrEncoder::Encode(int level, int version, bool autoGrow, int mask, const uint8_t* text, int length) {
    level_ = level;
    mask_ = mask;
    symbol_size_ = 0;
    if (text == nullptr || level < 0 || level > 3 || version < 0 || version > 40 || mask < -1 || mask > 7) {
        return false;
    }
    if (length <= 0) {
        length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
    }
    if (length == 0) {
        return false;
    }

    int found = 0;
    for (int range = RangeOf(version == 0 ? 1 : version); range <= 2 && found == 0; ++range) {
        if (!BuildBitStream(text, length, range)) {
            continue;
        }
        const int bytes = (stream_bits_ + 7) / 8;
        for (int v = kRangeFirst[range]; v <= kRangeLast[range]; ++v) {
            if (DataCodewords(v, level) >= bytes) {
                found = v;
                break;
            }
        }
    }
    if (found == 0) {
        return false;
    }
    if (version != 0 && version < found && !autoGrow) {
        return false;
    }
    version_ = (version != 0 && version >= found) ? version : found;

    const int dataCodewords = DataCodewords(version_, level);
    const int capacityBits = dataCodewords * 8;
    data_bits_ = stream_bits_;
    const int terminator = std::min(4, capacityBits - stream_bits_);
    if (terminator > 0) {
        AppendBits(0, terminator);
    }
    int used = (stream_bits_ + 7) / 8;
    for (uint8_t pad = 0xEC; used < dataCodewords; ++used, pad ^= 0xEC ^ 0x11) {
        stream_[used] = pad;
    }
    MakeCodewords();
    symbol_size_ = 4 * version_ + 17;
    BuildGrid();
    return true;
}

int QrEncoder::SegmentBits(int mode, int count, int range) const {
    const int header = 4 + kCountBits[mode][range];
    switch (mode) {
        case kNumeric: return header + 10 * (count / 3) + (count % 3 == 1 ? 4 : (count % 3 == 2 ? 7 : 0));
        case kAlphanumeric: return header + 11 * (count / 2) + 6 * (count % 2);
        case kByte: return header + 8 * count;
        default: return header + 13 * (count / 2);
    }
}

int QrEncoder::SegmentBitsAt(int i, int range) const {
    return SegmentBits(segment_mode_[i], segment_length_[i], range);
}

void QrEncoder::RemoveSegment(int i) {
    for (int k = i; k + 1 < segment_count_; ++k) {
        segment_mode_[k] = segment_mode_[k + 1];
        segment_length_[k] = segment_length_[k + 1];
    }
    --segment_count_;
}

bool QrEncoder::Segment(const uint8_t* text, int length) {
    segment_count_ = 0;
    for (int i = 0; i < length;) {
        uint8_t mode;
        int step = 1;
        if (IsKanjiPair(text, i, length)) {
            mode = kKanji;
            step = 2;
        } else if (text[i] >= '0' && text[i] <= '9') {
            mode = kNumeric;
        } else if (AlphanumericValue(text[i]) >= 0) {
            mode = kAlphanumeric;
        } else {
            mode = kByte;
        }
        if (segment_count_ > 0 && segment_mode_[segment_count_ - 1] == mode) {
            segment_length_[segment_count_ - 1] += step;
        } else {
            // A text changing mode this often is far beyond every symbol's capacity.
            if (segment_count_ == kMaxSegments) {
                return false;
            }
            segment_mode_[segment_count_] = mode;
            segment_length_[segment_count_] = step;
            ++segment_count_;
        }
        i += step;
    }
    return true;
}

void QrEncoder::MergeNumericAlphanumeric(int range) {
    int j = 0;
    while (j + 1 < segment_count_) {
        const bool pair = (segment_mode_[j] == kNumeric && segment_mode_[j + 1] == kAlphanumeric) ||
                          (segment_mode_[j] == kAlphanumeric && segment_mode_[j + 1] == kNumeric);
        if (!pair) {
            ++j;
            continue;
        }
        const int dst = SegmentBits(kAlphanumeric, segment_length_[j] + segment_length_[j + 1], range);
        if (SegmentBitsAt(j, range) + SegmentBitsAt(j + 1, range) <= dst) {
            ++j;
            continue;
        }
        int front = 0;
        if (j > 0 && segment_mode_[j - 1] == kByte) {
            const int bits =
                SegmentBitsAt(j + 1, range) + SegmentBits(kByte, segment_length_[j - 1] + segment_length_[j], range);
            if (bits <= dst + SegmentBits(kByte, segment_length_[j - 1], range)) {
                front = bits;
            }
        }
        int behind = 0;
        if (j + 2 < segment_count_ && segment_mode_[j + 2] == kByte) {
            const int bits =
                SegmentBitsAt(j, range) + SegmentBits(kByte, segment_length_[j + 1] + segment_length_[j + 2], range);
            if (bits <= dst + SegmentBits(kByte, segment_length_[j + 2], range)) {
                behind = bits;
            }
        }
        if (front != 0 && (behind == 0 || front < behind)) {
            segment_length_[j - 1] += segment_length_[j];
            RemoveSegment(j);
        } else if (behind != 0) {
            segment_mode_[j + 1] = kByte;
            segment_length_[j + 1] += segment_length_[j + 2];
            RemoveSegment(j + 2);
        } else {
            if (j + 2 < segment_count_ && segment_mode_[j + 2] == kAlphanumeric) {
                segment_length_[j + 1] += segment_length_[j + 2];
                RemoveSegment(j + 2);
            }
            segment_mode_[j] = kAlphanumeric;
            segment_length_[j] += segment_length_[j + 1];
            RemoveSegment(j + 1);
            if (j > 0 && segment_mode_[j - 1] == kAlphanumeric) {
                segment_length_[j - 1] += segment_length_[j];
                RemoveSegment(j);
            }
        }
    }
}

void QrEncoder::MergeIntoBytes(int range) {
    const int byteHeader = 4 + kCountBits[kByte][range];
    int k = 0;
    while (k + 1 < segment_count_) {
        const int src = SegmentBitsAt(k, range) + SegmentBitsAt(k + 1, range);
        int dst = SegmentBits(kByte, segment_length_[k] + segment_length_[k + 1], range);
        if (k > 0 && segment_mode_[k - 1] == kByte) {
            dst -= byteHeader;
        }
        if (k + 2 < segment_count_ && segment_mode_[k + 2] == kByte) {
            dst -= byteHeader;
        }
        if (src <= dst) {
            ++k;
            continue;
        }
        if (k > 0 && segment_mode_[k - 1] == kByte) {
            segment_length_[k - 1] += segment_length_[k];
            RemoveSegment(k);
            --k;
        }
        if (k + 2 < segment_count_ && segment_mode_[k + 2] == kByte) {
            segment_length_[k + 1] += segment_length_[k + 2];
            RemoveSegment(k + 2);
        }
        segment_mode_[k] = kByte;
        segment_length_[k] += segment_length_[k + 1];
        RemoveSegment(k + 1);
        if (k > 0) {
            --k;
        }
    }
}

void QrEncoder::AppendBits(uint32_t value, int bits) {
    if (stream_bits_ < 0) {
        return;
    }
    if (stream_bits_ + bits > kMaxStreamBits) {
        stream_bits_ = -1;
        return;
    }
    for (int i = bits - 1; i >= 0; --i) {
        const int byte = stream_bits_ / 8;
        const int bit = 7 - stream_bits_ % 8;
        if (bit == 7) {
            stream_[byte] = 0;
        }
        if ((value >> i) & 1U) {
            stream_[byte] |= static_cast<uint8_t>(1U << bit);
        }
        ++stream_bits_;
    }
}

void QrEncoder::WriteSegments(const uint8_t* text, int range) {
    static constexpr uint32_t kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};
    int pos = 0;
    for (int s = 0; s < segment_count_ && stream_bits_ >= 0; ++s) {
        const int mode = segment_mode_[s];
        const int count = segment_length_[s];
        AppendBits(kModeIndicator[mode], 4);
        AppendBits(static_cast<uint32_t>(mode == kKanji ? count / 2 : count), kCountBits[mode][range]);
        const uint8_t* p = text + pos;
        switch (mode) {
            case kNumeric: {
                int i = 0;
                for (; i + 2 < count; i += 3) {
                    AppendBits(static_cast<uint32_t>((p[i] - '0') * 100 + (p[i + 1] - '0') * 10 + (p[i + 2] - '0')), 10);
                }
                if (count - i == 2) {
                    AppendBits(static_cast<uint32_t>((p[i] - '0') * 10 + (p[i + 1] - '0')), 7);
                } else if (count - i == 1) {
                    AppendBits(static_cast<uint32_t>(p[i] - '0'), 4);
                }
                break;
            }
            case kAlphanumeric: {
                int i = 0;
                for (; i + 1 < count; i += 2) {
                    AppendBits(static_cast<uint32_t>(AlphanumericValue(p[i]) * 45 + AlphanumericValue(p[i + 1])), 11);
                }
                if (i < count) {
                    AppendBits(static_cast<uint32_t>(AlphanumericValue(p[i])), 6);
                }
                break;
            }
            case kByte:
                for (int i = 0; i < count; ++i) {
                    AppendBits(p[i], 8);
                }
                break;
            default:
                for (int i = 0; i + 1 < count; i += 2) {
                    uint32_t value = (static_cast<uint32_t>(p[i]) << 8) | p[i + 1];
                    value -= value <= 0x9FFC ? 0x8140 : 0xC140;
                    AppendBits((value >> 8) * 0xC0 + (value & 0xFF), 13);
                }
                break;
        }
        pos += count;
    }
}

bool QrEncoder::BuildBitStream(const uint8_t* text, int length, int range) {
    stream_bits_ = 0;
    if (!Segment(text, length)) {
        stream_bits_ = -1;
        return false;
    }
    MergeNumericAlphanumeric(range);
    MergeIntoBytes(range);
    WriteSegments(text, range);
    return stream_bits_ != -1;
}

void QrEncoder::MakeCodewords() {
    const int blocks = kBlocks[level_][version_];
    const int ecc = kEccPerBlock[level_][version_];
    const int total = TotalCodewords(version_);
    const int shortBlocks = blocks - total % blocks;
    const int shortData = total / blocks - ecc;
    uint8_t generator[30];
    Generator(ecc, generator);

    codeword_count_ = 0;
    // Data codewords, one from each block in turn; the longer blocks' last one after the others.
    for (int i = 0; i <= shortData; ++i) {
        int offset = 0;
        for (int b = 0; b < blocks; ++b) {
            const int length = shortData + (b >= shortBlocks ? 1 : 0);
            if (i < length) {
                codewords_[codeword_count_++] = stream_[offset + i];
            }
            offset += length;
        }
    }
    // Then the error-correction codewords in the same order: all blocks' first, then second, ...
    uint8_t* eccStart = codewords_ + codeword_count_;
    int offset = 0;
    for (int b = 0; b < blocks; ++b) {
        const int length = shortData + (b >= shortBlocks ? 1 : 0);
        ReedSolomon(stream_ + offset, length, generator, ecc, block_);
        for (int i = 0; i < ecc; ++i) {
            eccStart[i * blocks + b] = block_[i];
        }
        offset += length;
    }
    codeword_count_ += ecc * blocks;
}

void QrEncoder::SetFunction(int x, int y, bool dark) {
    grid_[x][y] = dark ? 0x30 : 0x20;
}

void QrEncoder::PlaceFunctionPatterns() {
    const int size = symbol_size_;
    // Finder patterns with their light separators.
    const int corners[3][2] = {{0, 0}, {size - 7, 0}, {0, size - 7}};
    for (const auto& corner : corners) {
        for (int dy = -1; dy <= 7; ++dy) {
            for (int dx = -1; dx <= 7; ++dx) {
                const int x = corner[0] + dx;
                const int y = corner[1] + dy;
                if (x < 0 || y < 0 || x >= size || y >= size) {
                    continue;
                }
                const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
                SetFunction(x, y, ring != 2 && ring != 4);
            }
        }
    }
    // Places of the format information (written per mask later) and the fixed dark module.
    for (int i = 0; i <= 8; ++i) {
        if (i != 6) {
            SetFunction(8, i, false);
            SetFunction(i, 8, false);
        }
    }
    for (int i = 0; i < 8; ++i) {
        SetFunction(size - 1 - i, 8, false);
        SetFunction(8, size - 1 - i, false);
    }
    SetFunction(8, size - 8, true);
    // Version information: BCH(18, 6) of the version in two 6 x 3 blocks.
    if (version_ >= 7) {
        uint32_t rem = static_cast<uint32_t>(version_);
        for (int i = 0; i < 12; ++i) {
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        }
        const uint32_t bits = (static_cast<uint32_t>(version_) << 12) | rem;
        for (int i = 0; i < 18; ++i) {
            const bool dark = (bits >> i) & 1U;
            const int a = size - 11 + i % 3;
            const int b = i / 3;
            SetFunction(a, b, dark);
            SetFunction(b, a, dark);
        }
    }
    // Alignment patterns at every pair of coordinates; those whose centre is taken are left out.
    uint8_t coords[8];
    int n = 0;
    if (version_ >= 2) {
        coords[n++] = 6;
        for (int i = 0; i < 7 && kAlignment[version_][i] != 0; ++i) {
            coords[n++] = kAlignment[version_][i];
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int cx = coords[i];
            const int cy = coords[j];
            if (grid_[cx][cy] & 0x20) {
                continue;
            }
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    SetFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
                }
            }
        }
    }
    // Timing patterns between the finders.
    for (int i = 8; i <= size - 9; ++i) {
        if (!(grid_[i][6] & 0x20)) {
            SetFunction(i, 6, i % 2 == 0);
        }
        if (!(grid_[6][i] & 0x20)) {
            SetFunction(6, i, i % 2 == 0);
        }
    }
}

void QrEncoder::PlaceCodewords() {
    const int size = symbol_size_;
    const int totalBits = codeword_count_ * 8;
    int i = 0;
    for (int right = size - 1; right >= 1; right -= 2) {
        if (right == 6) {
            right = 5;
        }
        const bool upward = ((right + 1) & 2) == 0;
        for (int vert = 0; vert < size; ++vert) {
            const int y = upward ? size - 1 - vert : vert;
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                if (grid_[x][y] & 0x20) {
                    continue;
                }
                // Modules past the last codeword (remainder bits) keep a 0 data bit.
                if (i < totalBits && ((codewords_[i / 8] >> (7 - i % 8)) & 1)) {
                    grid_[x][y] = 0x02;
                }
                ++i;
            }
        }
    }
}

void QrEncoder::ApplyMask(int mask) {
    for (int x = 0; x < symbol_size_; ++x) {
        for (int y = 0; y < symbol_size_; ++y) {
            uint8_t& module = grid_[x][y];
            if (module & 0x20) {
                continue;
            }
            const int i = y;
            const int j = x;
            bool invert = false;
            switch (mask) {
                case 0: invert = (i + j) % 2 == 0; break;
                case 1: invert = i % 2 == 0; break;
                case 2: invert = j % 3 == 0; break;
                case 3: invert = (i + j) % 3 == 0; break;
                case 4: invert = (i / 2 + j / 3) % 2 == 0; break;
                case 5: invert = (i * j) % 2 + (i * j) % 3 == 0; break;
                case 6: invert = ((i * j) % 2 + (i * j) % 3) % 2 == 0; break;
                default: invert = ((i + j) % 2 + (i * j) % 3) % 2 == 0; break;
            }
            const bool bit = (module & 0x02) != 0;
            module = static_cast<uint8_t>((module & 0x02) | ((bit != invert) ? 0x01 : 0x00));
        }
    }
}

void QrEncoder::PlaceFormatInfo(int mask) {
    static constexpr uint32_t kLevelBits[4] = {1, 0, 3, 2};
    const uint32_t data = (kLevelBits[level_] << 3) | static_cast<uint32_t>(mask);
    uint32_t rem = data;
    for (int i = 0; i < 10; ++i) {
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    }
    const uint32_t bits = ((data << 10) | rem) ^ 0x5412;
    const int size = symbol_size_;
    auto bit = [bits](int i) { return ((bits >> i) & 1U) != 0; };
    for (int i = 0; i <= 5; ++i) {
        SetFunction(8, i, bit(i));
    }
    SetFunction(8, 7, bit(6));
    SetFunction(8, 8, bit(7));
    SetFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i) {
        SetFunction(14 - i, 8, bit(i));
    }
    for (int i = 0; i < 8; ++i) {
        SetFunction(size - 1 - i, 8, bit(i));
    }
    for (int i = 8; i < 15; ++i) {
        SetFunction(8, size - 15 + i, bit(i));
    }
    SetFunction(8, size - 8, true);
}

int QrEncoder::ScoreMask() const {
    const int size = symbol_size_;
    int score = 0;
    auto dark = [this, size](int line, int pos, bool rows) {
        if (pos < 0 || pos >= size) {
            return false;
        }
        return rows ? IsDark(pos, line) : IsDark(line, pos);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = pass == 0;
        for (int line = 0; line < size; ++line) {
            // Runs of five or more modules of one colour.
            int run = 1;
            for (int pos = 1; pos <= size; ++pos) {
                if (pos < size && dark(line, pos, rows) == dark(line, pos - 1, rows)) {
                    ++run;
                    continue;
                }
                if (run >= 5) {
                    score += 3 + (run - 5);
                }
                run = 1;
            }
            // Finder-like 1:1:3:1:1 patterns with light space on at least one side.
            static constexpr bool kFinder[7] = {true, false, true, true, true, false, true};
            for (int pos = 0; pos + 7 <= size; ++pos) {
                bool match = !dark(line, pos - 1, rows) && !dark(line, pos + 7, rows);
                for (int k = 0; k < 7 && match; ++k) {
                    match = dark(line, pos + k, rows) == kFinder[k];
                }
                if (!match) {
                    continue;
                }
                bool lightBefore = true;
                bool lightAfter = true;
                for (int k = 1; k <= 4; ++k) {
                    lightBefore = lightBefore && !dark(line, pos - k, rows);
                    lightAfter = lightAfter && !dark(line, pos + 6 + k, rows);
                }
                if (lightBefore || lightAfter) {
                    score += 40;
                }
            }
        }
    }
    // 2 x 2 blocks of one colour.
    int light = 0;
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const bool d = IsDark(x, y);
            light += d ? 0 : 1;
            if (x + 1 < size && y + 1 < size && d == IsDark(x + 1, y) && d == IsDark(x, y + 1) &&
                d == IsDark(x + 1, y + 1)) {
                score += 3;
            }
        }
    }
    const int percent = 100 * light / (size * size);
    score += (std::abs(percent - 50) / 5) * 10;
    return score;
}

void QrEncoder::BuildGrid() {
    std::memset(grid_, 0, sizeof(grid_));
    PlaceFunctionPatterns();
    PlaceCodewords();
    if (mask_ < 0) {
        int best = -1;
        int bestScore = 0;
        for (int m = 0; m < 8; ++m) {
            ApplyMask(m);
            PlaceFormatInfo(m);
            const int score = ScoreMask();
            if (best < 0 || score < bestScore) {
                best = m;
                bestScore = score;
            }
        }
        mask_ = best;
    }
    ApplyMask(mask_);
    PlaceFormatInfo(mask_);
    for (int x = 0; x < symbol_size_; ++x) {
        for (int y = 0; y < symbol_size_; ++y) {
            grid_[x][y] = IsDark(x, y) ? 1 : 0;
        }
    }
}
