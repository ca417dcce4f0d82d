#pragma once

// A QR Code (Model 2) encoder: versions 1 to 40, error-correction levels L, M, Q and H. It splits
// the text into numeric, alphanumeric, byte and Kanji segments, picks the smallest version that
// holds them, adds the Reed-Solomon codewords, and chooses the mask with the lowest penalty. All
// work happens in fixed buffers inside the object: make one as a local for one encoding.

#include <cstdint>

class QrEncoder {
public:
    static constexpr int kMaxSize = 177;
    static constexpr int kMaxSegments = 2956;
    static constexpr int kMaxDataBytes = 2956;  // data capacity of version 40-L
    static constexpr int kMaxCodewords = 3706;  // all codewords of version 40
    static constexpr int kMaxBlockBytes = 153;  // the longest block

    enum Mode : uint8_t { kNumeric = 0, kAlphanumeric = 1, kByte = 2, kKanji = 3 };

    // Encodes `length` bytes of `text` (up to the first zero byte when `length` <= 0) at `level`
    // (0 L, 1 M, 2 Q, 3 H) into the smallest version that holds it, or into `version` (1 to 40)
    // when one is given: a requested version too small for the text is grown when `autoGrow`,
    // else the encoding fails. `mask` -1 chooses the mask by penalty score, 0 to 7 forces one.
    // False for an empty text, a text no version holds, or a level, version or mask out of range.
    bool Encode(int level, int version, bool autoGrow, int mask, const uint8_t* text, int length);

    // After a successful Encode: modules per side (4 x version + 17).
    int SymbolSize() const { return symbol_size_; }
    // After a successful Encode: 1 for a dark module at column x, row y, else 0.
    uint8_t Module(int x, int y) const { return grid_[x][y]; }
    int Version() const { return version_; }
    int Mask() const { return mask_; }
    int Level() const { return level_; }

    // Segments of the last bit stream (mode and character count in bytes), for inspection.
    int SegmentCount() const { return segment_count_; }
    Mode SegmentMode(int i) const { return static_cast<Mode>(segment_mode_[i]); }
    int SegmentLength(int i) const { return segment_length_[i]; }
    // Length in bits of the last bit stream before termination; -1 after an overflow.
    int StreamBits() const { return data_bits_; }

    // The penalty of the current grid as the mask choice scores it (function modules included).
    int ScoreMask() const;

private:
    bool BuildBitStream(const uint8_t* text, int length, int range);
    bool Segment(const uint8_t* text, int length);
    void MergeNumericAlphanumeric(int range);
    void MergeIntoBytes(int range);
    int SegmentBits(int mode, int count, int range) const;
    int SegmentBitsAt(int i, int range) const;
    void RemoveSegment(int i);
    void AppendBits(uint32_t value, int bits);
    void WriteSegments(const uint8_t* text, int range);
    void MakeCodewords();
    void BuildGrid();
    void PlaceFunctionPatterns();
    void PlaceCodewords();
    void ApplyMask(int mask);
    void PlaceFormatInfo(int mask);
    void SetFunction(int x, int y, bool dark);
    bool IsDark(int x, int y) const { return (grid_[x][y] & 0x11) != 0; }

    int level_ = 0;
    int version_ = 0;
    int mask_ = -1;
    int symbol_size_ = 0;
    uint8_t grid_[kMaxSize][kMaxSize] = {};

    uint8_t segment_mode_[kMaxSegments] = {};
    int segment_length_[kMaxSegments] = {};
    int segment_count_ = 0;
    uint8_t stream_[kMaxDataBytes] = {};
    int stream_bits_ = 0;
    int data_bits_ = 0;
    uint8_t codewords_[kMaxCodewords] = {};
    int codeword_count_ = 0;
    uint8_t block_[kMaxBlockBytes] = {};
};
