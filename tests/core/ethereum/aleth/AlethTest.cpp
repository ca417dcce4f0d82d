/*
 * Pins the Ethereum primitives to known answers: Keccak hashing, hex and address parsing, RLP,
 * legacy transactions and signatures. The longer vector sets come from text files that ReadVectors
 * turns into rows of words, while short cases stand in the tests themselves. The layers build on
 * each other: a transaction is written as RLP, the hash of that is signed, and the signed bytes
 * are read back through the decoder. A failure in hashing or RLP therefore tends to show up in the
 * address and transaction tests too, and is best looked for at the lowest layer first.
 */
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/aleth/RLP.h"
#include "core/ethereum/aleth/TransactionBase.h"

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace velkor::test::aleth_test {

using namespace dev;

namespace {

// Lines of a vector file split at white space, comments and blank lines left out.
std::vector<std::vector<std::string>> ReadVectors(const std::string& name) {
    std::ifstream file(std::string(VELKOR_TESTS_DIR "/core/ethereum/aleth/data/") + name);
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. A missing file thus records a failure and gives no rows, so
    // callers that loop over rows should also check their number.
    EXPECT_TRUE(file.good()) << name;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) {
            // Splitting at white space cannot yield an empty word, so a vector file writes "-"
            // where a field is empty, as for the hash of no bytes.
            row.push_back(word == "-" ? std::string() : word);
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Hex(const bytes& data) { return toHex(data); }

std::string Comment(const RLPException& e) {
    // The lookup gives a null pointer when the exception carries no comment; that becomes an empty
    // string here.
    const auto* comment = boost::get_error_info<errinfo_comment>(e);
    return comment ? *comment : std::string();
}

}  // namespace

TEST(Keccak, VectorsAroundTheBlockSize) {
    const auto rows = ReadVectors("keccak256.txt");
    // The exact count keeps a shortened or unreadable file from passing with fewer checks.
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        EXPECT_EQ(Hex(sha3(fromHex(row[0])).AsBytes()), row[1]) << row[0].size() / 2 << " bytes";
    }
}

TEST(Hex, FromHexRules) {
    EXPECT_TRUE(fromHex("0x").empty());
    // With an odd number of digits the first one stands alone: "abc" reads as 0a bc, not ab 0c.
    EXPECT_EQ(fromHex("abc"), (bytes{0x0a, 0xbc}));
    EXPECT_EQ(fromHex("0xDEad"), (bytes{0xde, 0xad}));
    // By default a bad digit empties the whole result, which looks the same as "0x". A caller that
    // must tell them apart asks for the exception.
    EXPECT_TRUE(fromHex("0xg1").empty());
    EXPECT_THROW(fromHex("0xg1", WhenError::Throw), BadHexCharacter);
}

TEST(Address, ParsingNeedsExactlyFortyDigits) {
    const std::string digits = "5aaeb6053f3e94c9b9a09f33669435e7ef1beaed";
    const Address expected(fromHex(digits));
    EXPECT_EQ(toAddress("0x" + digits), expected);
    EXPECT_EQ(toAddress(digits), expected);
    EXPECT_EQ(toAddress("0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED"), expected);
    // In order: 39, 38 and 41 digits, a doubled prefix, a capital X, a letter that is no hex
    // digit, the bare prefix and nothing at all. The 38-digit one matters because its even length
    // is fine as hex and only the address length rules it out.
    for (const std::string& bad : std::vector<std::string>{"0x" + digits.substr(1), "0x" + digits.substr(2), "0x" + digits + "0",
                                  "0x0x" + digits, "0X" + digits, "0x" + digits.substr(1) + "g",
                                  std::string("0x"), std::string()}) {
        EXPECT_THROW(toAddress(bad), InvalidAddress) << bad;
    }
}

TEST(Address, ChecksumAndRecipientRules) {
    // The mixed-case examples of EIP-55.
    for (const std::string text : std::vector<std::string>{"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed",
                                   "0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
                                   "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB",
                                   "0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb"}) {
        EXPECT_EQ(toChecksumAddress(toAddress(text)), text);
        EXPECT_NO_THROW(toRecipientAddress(text));
    }
    // One letter's case flipped is a typo the checksum catches; one case throughout carries none.
    EXPECT_THROW(toRecipientAddress("0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD"), InvalidAddress);
    EXPECT_NO_THROW(toRecipientAddress("0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed"));
    // The zero address is well formed, yet refused as a recipient.
    EXPECT_THROW(toRecipientAddress("0x0000000000000000000000000000000000000000"), InvalidAddress);
    EXPECT_THROW(toRecipientAddress("0x123"), InvalidAddress);
}

TEST(Address, RecipientVerdictsOfTheChecksumVectors) {
    const std::map<std::string, RecipientCheck> verdicts = {{"valid", RecipientCheck::Valid},
                                                            {"checksum", RecipientCheck::WrongChecksum},
                                                            {"malformed", RecipientCheck::Malformed},
                                                            {"zero", RecipientCheck::Zero}};
    const auto rows = ReadVectors("eip55.txt");
    ASSERT_EQ(rows.size(), 24u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        // The at() lookup throws on a word outside the table, so a mistyped verdict in the file
        // fails the test.
        const RecipientCheck expected = verdicts.at(row[1]);
        EXPECT_EQ(checkRecipientAddress(row[0]), expected);
        if (expected == RecipientCheck::Valid) {
            EXPECT_EQ(toRecipientAddress(row[0]), toAddress(row[0]));
        } else {
            EXPECT_THROW(toRecipientAddress(row[0]), InvalidAddress);
        }
        // The steps below cut off two characters as the prefix. A valid address written without
        // "0x" would lose two digits there, so it stops here.
        if (expected != RecipientCheck::Valid || row[0].rfind("0x", 0) != 0) {
            continue;
        }
        // Every valid address in one case throughout is valid too; in mixed case it is its
        // checksum form, and a flip of any one letter's case that leaves both cases in it is caught.
        const std::string digits = row[0].substr(2);
        std::string lower = digits;
        std::string upper = digits;
        // The lambda takes unsigned char because tolower and toupper are undefined for negative
        // values other than EOF, which a plain char may hold.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_EQ(checkRecipientAddress("0x" + lower), RecipientCheck::Valid);
        EXPECT_EQ(checkRecipientAddress("0x" + upper), RecipientCheck::Valid);
        // Digits in one case carry no checksum. An address without letters also ends here, since
        // its two forms are equal.
        if (digits == lower || digits == upper) {
            continue;
        }
        EXPECT_EQ(toChecksumAddress(toAddress(row[0])), row[0]);
        for (size_t i = 0; i < digits.size(); ++i) {
            if (!std::isalpha(static_cast<unsigned char>(digits[i]))) {
                continue;
            }
            std::string flipped = digits;
            flipped[i] = std::islower(static_cast<unsigned char>(flipped[i])) ? std::toupper(flipped[i]) : std::tolower(flipped[i]);
            // If only one letter differs in case from the others, flipping it leaves a single
            // case, and the checksum no longer applies. With one capital "A" among small letters,
            // the flip to "a" gives the lower form, which is Valid; any other flip must be
            // WrongChecksum.
            const bool oneCase = flipped == lower || flipped == upper;
            EXPECT_EQ(checkRecipientAddress("0x" + flipped), oneCase ? RecipientCheck::Valid : RecipientCheck::WrongChecksum)
                << "letter " << i;
        }
    }
}

TEST(Address, FromPublicKey) {
    // Secret 1: the generator point, whose address is well known.
    const bytes generator = fromHex("0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");
    EXPECT_EQ(toChecksumAddress(toAddress(toPublic(generator))), "0x7E5F4552091A69125d5DfCb7b8C2659029395Bdf");
    // Thirty-three zero bytes are no compressed point, as those start with 02 or 03. The failure
    // shows as a zero public key, not as an exception.
    EXPECT_TRUE(toPublic(bytes(33, 0)).IsZero());
}

TEST(Address, OfTheContractASenderCreatesAtANonce) {
    // Published vectors of one sender: the nonce 0 is the empty RLP item, not a zero byte.
    const Address sender = toAddress("0x6ac7ea33f8831ea9dcc53393aaa88b25a785dbf0");
    const struct {
        unsigned nonce;
        const char* created;
    } rows[] = {{0, "0xcd234a471b72ba2f1ccf0a70fcaba648a5eecd8d"},
                {1, "0x343c43a37d37dff08ae8c4a11544c718abb4fcf8"},
                {2, "0xf778b86fa74e846c4f0a1fbd1335fe81c00a0c91"},
                {3, "0xfffd933a0bc612844eaf0c6fe3e5b8e9b6c1d19c"}};
    for (const auto& row : rows) {
        // The sender stays the same throughout, so the differences between the four addresses come
        // from the nonce alone.
        EXPECT_EQ(toCreatedAddress(sender, row.nonce), toAddress(row.created)) << row.nonce;
    }
}

TEST(Rlp, WriterVectors) {
    // A row starts with its kind and ends with the encoding. Kinds "int" and "str" are also
    // written from their value; any other kind goes through the decoding round trip only.
    for (const auto& row : ReadVectors("rlp.txt")) {
        if (row[0] == "int") {
            RLPStream stream;
            stream.append(bigint(row[1]));
            EXPECT_EQ(Hex(stream.out()), row[2]) << row[1];
        } else if (row[0] == "str") {
            RLPStream stream;
            stream.append(fromHex(row[1]));
            EXPECT_EQ(Hex(stream.out()), row[2]) << row[1];
        }
        const auto decoded = decodeRLP(fromHex(row.back()));
        ASSERT_TRUE(decoded) << row.back();
        // Encoding the decoded item must give the same bytes back, so the reader and the writer
        // have to agree on one form for each item.
        EXPECT_EQ(Hex(encodeRLP(*decoded)), row.back());
        if (row[0] == "str") {
            EXPECT_EQ(Hex(decoded->data), row[1]);
        }
    }
}

TEST(Rlp, ListsAndTheirErrors) {
    RLPStream stream;
    stream.appendList(2).append(std::string("cat")).append(std::string("dog"));
    // Each word takes 4 bytes, 83 and three letters, so the payload is 8 bytes and the list prefix
    // is c0 + 8 = c8.
    EXPECT_EQ(Hex(stream.out()), "c88363617483646f67");

    RLPStream empty;
    empty.appendList(0);
    EXPECT_EQ(Hex(empty.out()), "c0");

    RLPStream longList;
    // A 27-byte string takes 28 bytes with its prefix, so the payload is 56 bytes. That is the
    // first length past the short form's limit of 55: f8 announces one length byte, and 38 is 56
    // in hex.
    longList.appendList(2).append(bytes(27, 1)).append(bytes(27, 2));
    EXPECT_EQ(Hex(longList.out()).substr(0, 4), "f838");

    RLPStream open;
    // The list is announced with two items and gets one, so it is still open when out() is called.
    open.appendList(2).append(bigint(1));
    try {
        open.out();
        ADD_FAILURE() << "an open list was read";
    } catch (const RLPException& e) {
        EXPECT_EQ(Comment(e), "listStack is not empty");
        EXPECT_NE(std::string(e.what()).find("listStack is not empty"), std::string::npos);
    }
    // A list closes with its last item; what follows is the next item at the outer level.
    RLPStream nested;
    nested.appendList(1).appendList(1).append(bigint(1));
    nested.append(bigint(2));
    // The inner list c1 01 is two bytes long, which makes the outer prefix c2. The 02 stands after
    // it, outside both lists.
    EXPECT_EQ(Hex(nested.out()), "c2c10102");
}

TEST(Rlp, DecoderRefusesNonCanonicalAndTruncatedForms) {
    // The forms refused are: no item; single bytes below 80 given a prefix they do not need; long
    // forms for lengths 0 and 1; a length with a leading zero byte; a string and a list that
    // promise more bytes than follow; a byte left over after a list; two items in a row; and a
    // long-form list of length 0.
    for (const std::string& bad : std::vector<std::string>{"", "8100", "817f", "b800", "b80100", "b90038" + std::string(112, '0'),
                                  "83646f", "c883636174", "c3646f6700", "8080", "f800"}) {
        EXPECT_FALSE(decodeRLP(fromHex(bad))) << bad;
    }
    // Nesting is bounded so that a hostile reply cannot exhaust the stack.
    auto nested = [](int depth) {
        RLPStream stream;
        for (int i = 0; i < depth; ++i) {
            stream.appendList(1);
        }
        stream.appendList(0);
        return stream.out();
    };
    EXPECT_TRUE(decodeRLP(nested(60)));
    EXPECT_FALSE(decodeRLP(nested(100)));
}

TEST(Transaction, Eip155ExampleByteForByte) {
    std::map<std::string, std::string> v;
    for (const auto& row : ReadVectors("eip155.txt")) {
        v[row[0]] = row[1];
    }
    eth::TransactionDraft draft;
    draft.nonce = 9;
    draft.gasPrice = 20000000000ull;
    draft.gas = 21000;
    draft.to = Address(fromHex(v["to"]));
    draft.value = uint256_t("1000000000000000000");
    // An empty secret leaves the transaction unsigned. The chain id is still needed, as it is part
    // of the data to be signed.
    const eth::TransactionBase unsignedTx(draft, Secret(), 1);
    EXPECT_FALSE(unsignedTx.isSigned());
    RLPStream signing;
    unsignedTx.streamRLP(signing, eth::IncludeSignature::WithoutSignature, true);
    EXPECT_EQ(Hex(signing.out()), v["signing_data"]);
    // Under EIP-155 the signing data ends with the chain id and two empty items in the places of r
    // and s: 01 80 80 for chain 1. That is three bytes, hence the last six digits.
    EXPECT_EQ(Hex(signing.out()).substr(signing.out().size() * 2 - 6), "018080");
    EXPECT_EQ(Hex(unsignedTx.hash(eth::IncludeSignature::WithoutSignature).AsBytes()), v["signing_hash"]);
    EXPECT_THROW(unsignedTx.rlp(), TransactionIsUnsigned);
    EXPECT_THROW(unsignedTx.rawV(), TransactionIsUnsigned);
    EXPECT_NO_THROW(unsignedTx.rlp(eth::IncludeSignature::WithoutSignature));

    const eth::TransactionBase tx(draft, Secret(fromHex(v["secret"])), 1);
    ASSERT_TRUE(tx.isSigned());
    // v is twice the chain id plus 35 plus the signature's own v: 1 * 2 + 35 + 0 = 37.
    EXPECT_EQ(tx.rawV(), 37);
    EXPECT_EQ(Hex(tx.rlp()), v["signed"]);
    const h256 first = tx.hash();
    EXPECT_EQ(first, sha3(fromHex(v["signed"])));
    // Asking again must give the same hash as the first call.
    EXPECT_EQ(tx.hash(), first);
    // The signed transaction reads back through the strict decoder as nine items.
    const auto decoded = decodeRLP(tx.rlp());
    ASSERT_TRUE(decoded);
    // The items are nonce, gas price, gas, recipient, value, data, v, r and s.
    EXPECT_EQ(decoded->items.size(), 9u);
}

TEST(Transaction, VForLargeChainIdsAndCreation) {
    eth::TransactionDraft draft;
    draft.nonce = 0;
    draft.gasPrice = 1;
    draft.gas = 53000;
    draft.creation = true;
    draft.data = {0x60, 0x00};
    const Secret secret(fromHex("4646464646464646464646464646464646464646464646464646464646464646"));
    const eth::TransactionBase tx(draft, secret, 11155111);
    ASSERT_TRUE(tx.isSigned());
    EXPECT_TRUE(tx.isCreation());
    // 11155111 * 2 + 35 = 22310257, to which the signature adds 0 or 1.
    EXPECT_EQ(tx.rawV(), 22310257 + tx.signature()->v);
    const auto decoded = decodeRLP(tx.rlp());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->items[3].data.empty());  // no recipient
    EXPECT_FALSE(decoded->items[3].isList);
    // A chain id past 2^31 keeps its full v rather than wrapping in 32 bits.
    const eth::TransactionBase wide(draft, secret, 0x100000000ull);
    EXPECT_EQ(wide.rawV(), uint256_t(0x100000000ull) * 2 + 35 + wide.signature()->v);
}

TEST(Signature, LowSAndValidity) {
    const Secret secret(fromHex("4646464646464646464646464646464646464646464646464646464646464646"));
    // Each seed gives another digest. Plain ECDSA would yield a high s about half the time, so 32
    // of them make it practically certain that the lowering of s is exercised.
    for (uint8_t seed = 0; seed < 32; ++seed) {
        const auto sig = sign(secret, sha3(bytes{seed}));
        ASSERT_TRUE(sig.isValid());
        // For a signature with s, one with n - s is valid too. Ethereum accepts only the lower of
        // the two, which is at most n / 2.
        EXPECT_LE(fromBigEndian(sig.s.data(), 32), kSecp256k1N / 2);
    }
    // A secret that is zero or not below n cannot sign.
    EXPECT_FALSE(sign(Secret(), sha3(bytes{1})).isValid());
    // Writes n as 32 bytes, highest first: i = 0 puts the lowest byte at index 31. Used as a
    // secret, n itself is the smallest value above the allowed range.
    bytes n(32);
    for (size_t i = 0; i < 32; ++i) {
        n[31 - i] = static_cast<uint8_t>(kSecp256k1N >> (8 * i));
    }
    EXPECT_FALSE(sign(Secret(n), sha3(bytes{1})).isValid());
    SignatureStruct bad;
    bad.r[31] = 1;
    bad.s[31] = 1;
    // With r = s = 1 the structure is valid at first, so the refusal below is due to v = 2 alone;
    // v may be 0 or 1.
    EXPECT_TRUE(bad.isValid());
    bad.v = 2;
    EXPECT_FALSE(bad.isValid());
}
}  // namespace velkor::test::aleth_test
