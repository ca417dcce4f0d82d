#include "core/appdata/WalletFileCipher.h"

#include "app/utils/ThreadSafety.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace velkor::core::appdata {
namespace {

constexpr uint32_t kArgon2id = crypto_pwhash_ALG_ARGON2ID13;
constexpr size_t kSaltSize = crypto_pwhash_SALTBYTES;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kSaltOffset = 24;
constexpr size_t kNonceOffset = kSaltOffset + kSaltSize;
constexpr size_t kClientIdOffset = kNonceOffset + kNonceSize;
static_assert(kClientIdOffset + 16 == WalletFileCipher::kHeaderSize);
static_assert(WalletFileCipher::kTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(WalletFileCipher::kChecksumSize == crypto_hash_sha256_BYTES);

// What a file may ask of the reader. Anything beyond was not written by this program and would
// let a crafted file stall the unlock or exhaust memory.
constexpr uint64_t kMaxPasses = 16;
constexpr uint64_t kMaxMemoryBytes = uint64_t{4} << 30;

utils::Mutex& ParametersMutex() {
    static utils::Mutex mutex;
    return mutex;
}

WalletFileCipher::KeyParameters& Parameters() {
    static WalletFileCipher::KeyParameters parameters;
    return parameters;
}

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void PutLittleEndian(uint8_t* out, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The vector registers 16-31 exist only with AVX-512, and only the C library's copy routines of
// such processors use them: a key they copied stays there until the next copy of its size. Any
// code that saves the vector registers to memory (a library's lazily bound call through the
// dynamic linker, a signal's frame) would then write it to the stack.
[[gnu::target("avx512f"), gnu::noinline]] void ClearUpperVectorRegisters() {
    asm volatile(
        "vpxord %%zmm16, %%zmm16, %%zmm16\n\tvpxord %%zmm17, %%zmm17, %%zmm17\n\t"
        "vpxord %%zmm18, %%zmm18, %%zmm18\n\tvpxord %%zmm19, %%zmm19, %%zmm19\n\t"
        "vpxord %%zmm20, %%zmm20, %%zmm20\n\tvpxord %%zmm21, %%zmm21, %%zmm21\n\t"
        "vpxord %%zmm22, %%zmm22, %%zmm22\n\tvpxord %%zmm23, %%zmm23, %%zmm23\n\t"
        "vpxord %%zmm24, %%zmm24, %%zmm24\n\tvpxord %%zmm25, %%zmm25, %%zmm25\n\t"
        "vpxord %%zmm26, %%zmm26, %%zmm26\n\tvpxord %%zmm27, %%zmm27, %%zmm27\n\t"
        "vpxord %%zmm28, %%zmm28, %%zmm28\n\tvpxord %%zmm29, %%zmm29, %%zmm29\n\t"
        "vpxord %%zmm30, %%zmm30, %%zmm30\n\tvpxord %%zmm31, %%zmm31, %%zmm31"
        ::: "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23",
            "xmm24", "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31");
}

// The registers 0-15 (all of each, the upper halves included) hold what the hash and the cipher
// computed last, their state with the key among it.
[[gnu::target("avx"), gnu::noinline]] void ClearLowerVectorRegisters() {
    asm volatile("vzeroall" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                 "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}

void ClearVectorRegisters() {
    static const bool upper = __builtin_cpu_supports("avx512f");
    static const bool lower = __builtin_cpu_supports("avx");
    if (upper) {
        ClearUpperVectorRegisters();
    }
    if (lower) {
        ClearLowerVectorRegisters();
    }
}
#else
void ClearVectorRegisters() {}
#endif

// The password hash leaves its output (the file key) in its own stack frames once it returns,
// where it lasts until deeper calls happen to write over that memory. Clearing a stretch of stack
// larger than those frames, from the caller's depth down, leaves the key held only where the
// wallet keeps it. Not inlined, so that its frame starts where the hash's frames did. The vector
// registers go first, so that nothing this clearing calls can save them below the cleared area.
[[gnu::noinline]] void ClearStackBelow() {
    ClearVectorRegisters();
    std::array<uint8_t, 32 * 1024> area;
    sodium_memzero(area.data(), area.size());
}

uint64_t GetLittleEndian(const uint8_t* in, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

std::atomic<uint64_t>& Stretches() {
    static std::atomic<uint64_t> count{0};
    return count;
}

bool ParametersAllowed(uint64_t passes, uint64_t memoryBytes) {
    return passes >= crypto_pwhash_argon2id_OPSLIMIT_MIN && passes <= kMaxPasses &&
           memoryBytes >= crypto_pwhash_argon2id_MEMLIMIT_MIN && memoryBytes <= kMaxMemoryBytes;
}

}  // namespace

static_assert(crypto_pwhash_SALTBYTES == 16 && crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

WalletFileCipher::SessionKey::SessionKey(const std::string& password, const uint8_t* salt,
                                         const KeyParameters& parameters)
    : parameters_(parameters) {
    std::copy(salt, salt + salt_.size(), salt_.begin());
    if (!SodiumReady() || !ParametersAllowed(parameters.passes, parameters.memoryBytes)) {
        return;
    }
    Stretches().fetch_add(1);
    derived_ = crypto_pwhash(key_.data(), key_.size(), password.data(), password.size(), salt_.data(),
                             parameters.passes, static_cast<size_t>(parameters.memoryBytes), kArgon2id) == 0;
    ClearStackBelow();
}

WalletFileCipher::SessionKey::~SessionKey() {
    sodium_memzero(key_.data(), key_.size());
}

WalletFileCipher::SessionKeyPtr WalletFileCipher::DeriveSessionKey(const std::string& password) {
    if (!SodiumReady()) {
        return nullptr;
    }
    std::array<uint8_t, kSaltSize> salt{};
    randombytes_buf(salt.data(), salt.size());
    auto key = std::make_shared<const SessionKey>(password, salt.data(), WriteParameters());
    return key->Derived() ? key : nullptr;
}

uint64_t WalletFileCipher::StretchCount() {
    return Stretches().load();
}

WalletFileCipher::KeyParameters WalletFileCipher::WriteParameters() {
    utils::LockGuard lock(ParametersMutex());
    return Parameters();
}

void WalletFileCipher::SetWriteParameters(const KeyParameters& parameters) {
    utils::LockGuard lock(ParametersMutex());
    Parameters() = parameters;
}

std::optional<std::vector<uint8_t>> WalletFileCipher::Seal(const uint8_t* text, size_t size,
                                                         const std::string& password, const ClientId& clientId) {
    const SessionKeyPtr key = DeriveSessionKey(password);
    if (!key) {
        return std::nullopt;
    }
    return Seal(text, size, *key, clientId);
}

std::optional<std::vector<uint8_t>> WalletFileCipher::Seal(const uint8_t* text, size_t size, const SessionKey& key,
                                                         const ClientId& clientId) {
    const KeyParameters& parameters = key.Parameters();
    if (!SodiumReady() || !key.Derived()) {
        return std::nullopt;
    }
    std::vector<uint8_t> file(kHeaderSize + size + kTagSize + kChecksumSize, 0);
    PutLittleEndian(file.data(), kFormat, 4);
    PutLittleEndian(file.data() + 4, kArgon2id, 4);
    PutLittleEndian(file.data() + 8, parameters.passes, 8);
    PutLittleEndian(file.data() + 16, parameters.memoryBytes, 8);
    std::copy(key.Salt().begin(), key.Salt().end(), file.begin() + kSaltOffset);
    // The key is used for more than one file: each gets a random 24-byte nonce of its own.
    randombytes_buf(file.data() + kNonceOffset, kNonceSize);
    std::copy(clientId.begin(), clientId.end(), file.begin() + kClientIdOffset);

    unsigned long long sealed = 0;
    const bool done = crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + kHeaderSize, &sealed, text, size,
                                                                 file.data(), kHeaderSize, nullptr,
                                                                 file.data() + kNonceOffset, key.Data()) == 0;
    ClearVectorRegisters();
    if (!done || sealed != size + kTagSize) {
        return std::nullopt;
    }
    const size_t checked = file.size() - kChecksumSize;
    crypto_hash_sha256(file.data() + checked, file.data(), checked);
    return file;
}

namespace {

// True when the file is long enough and its checksum matches: no byte was changed on disk.
bool Intact(const std::vector<uint8_t>& file) {
    if (file.size() < WalletFileCipher::kHeaderSize + WalletFileCipher::kTagSize +
                          WalletFileCipher::kChecksumSize) {
        return false;
    }
    // The checksum is not keyed: it proves nothing against a forger (the tag does that), but any
    // damaged byte shows here, before the password is tried.
    const size_t checked = file.size() - WalletFileCipher::kChecksumSize;
    std::array<uint8_t, WalletFileCipher::kChecksumSize> checksum{};
    crypto_hash_sha256(checksum.data(), file.data(), checked);
    return sodium_memcmp(checksum.data(), file.data() + checked, checksum.size()) == 0;
}

}  // namespace

std::optional<WalletFileCipher::ClientId> WalletFileCipher::ReadClientId(const std::vector<uint8_t>& file) {
    if (!SodiumReady() || !Intact(file) || GetLittleEndian(file.data(), 4) != kFormat) {
        return std::nullopt;
    }
    ClientId id{};
    std::copy(file.begin() + kClientIdOffset, file.begin() + kHeaderSize, id.begin());
    if (id == ClientId{}) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::vector<uint8_t>> WalletFileCipher::Open(const std::vector<uint8_t>& file,
                                                         const std::string& password, OpenError* error,
                                                         SessionKeyPtr* sessionKey) {
    auto fail = [error](OpenError reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    if (!SodiumReady()) {
        return fail(OpenError::OutOfMemory);
    }
    if (!Intact(file)) {
        return fail(OpenError::Damaged);
    }
    const size_t checked = file.size() - kChecksumSize;
    const uint64_t passes = GetLittleEndian(file.data() + 8, 8);
    const uint64_t memoryBytes = GetLittleEndian(file.data() + 16, 8);
    if (GetLittleEndian(file.data(), 4) != kFormat || GetLittleEndian(file.data() + 4, 4) != kArgon2id ||
        !ParametersAllowed(passes, memoryBytes)) {
        return fail(OpenError::Damaged);
    }
    // A key the caller already holds for this password serves when it was made for this file's
    // salt and cost; the tag below still proves it opens the file.
    const SessionKeyPtr known = sessionKey != nullptr ? *sessionKey : nullptr;
    const bool fits = known && known->Derived() && known->Parameters().passes == passes &&
                      known->Parameters().memoryBytes == memoryBytes &&
                      std::equal(known->Salt().begin(), known->Salt().end(), file.begin() + kSaltOffset);
    const SessionKeyPtr key = fits ? known
                                   : std::make_shared<const SessionKey>(password, file.data() + kSaltOffset,
                                                                        KeyParameters{passes, memoryBytes});
    if (!key->Derived()) {
        return fail(OpenError::OutOfMemory);
    }
    const size_t sealedSize = checked - kHeaderSize;
    std::vector<uint8_t> text(sealedSize - kTagSize, 0);
    unsigned long long opened = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(text.data(), &opened, nullptr, file.data() + kHeaderSize,
                                                   sealedSize, file.data(), kHeaderSize,
                                                   file.data() + kNonceOffset, key->Data()) != 0) {
        ClearVectorRegisters();
        // The file is intact, so the key is wrong: a wrong password.
        return fail(OpenError::WrongPassword);
    }
    ClearVectorRegisters();
    text.resize(static_cast<size_t>(opened));
    if (sessionKey != nullptr) {
        *sessionKey = key;
    }
    return text;
}

}  // namespace velkor::core::appdata
