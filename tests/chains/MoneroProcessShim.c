// A preloaded layer for the test programs that start Monero's programs (monerod and
// monero-wallet-rpc). It changes five things those programs do at no use to the tests, and only in
// those two programs; every other process, and every other call, goes on unchanged.
// Test-only: never linked into the program.
//
// TLS keys: every wallet monero-wallet-rpc makes or opens sets up the TLS client of its messaging
// option with a freshly made 4096-bit RSA key, whatever its daemon and RPC options say, and the
// tests never use that client: the keys were two thirds of the CPU a wallet's creation cost and
// over a third of the whole suite's. Inside monero-wallet-rpc a larger RSA key is made at 2048
// bits instead, which the system's TLS settings still accept for a certificate, and only once:
// every later key it asks for, of the same size and exponent, is a copy of that first one. One
// process made up to 17 of them in a case (a swap's wallets), each a tenth of a second or more.
// The first one is put together from two primes of the library's prime search (MadeFromPrimes).
//
// The clock's calibration: a static constructor of both programs reads the steady clock in a loop,
// at a whole core, until a second has passed since its first reading, to measure how fast the
// processor's time-stamp counter runs against it. Each start of either program cost a second of a
// core that way (a fifth of the CPU of the cases that start them). Inside those programs the very
// first reading of the steady clock is a second and a nanosecond behind, so that loop ends at its
// first turn; every later reading is the real clock, so time never runs backwards and no wait,
// time-out or deadline of the program moves. The loop's measure then comes out at its floor, which
// only scales the durations their performance log prints, a log the tests do not turn on.
//
// Locked memory: see mlock. Proof of work: see the RandomX functions, and the wallet's key
// derivation: see RememberedSlowHash, both at the end.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef struct rsa_st RSA;
typedef struct bignum_st BIGNUM;
typedef struct bn_gencb_st BN_GENCB;
typedef int (*GenerateKey)(RSA*, int, BIGNUM*, BN_GENCB*);
typedef RSA* (*DupKey)(RSA*);
typedef void (*GetThree)(const RSA*, const BIGNUM**, const BIGNUM**, const BIGNUM**);
typedef void (*GetTwo)(const RSA*, const BIGNUM**, const BIGNUM**);
typedef int (*SetThree)(RSA*, BIGNUM*, BIGNUM*, BIGNUM*);
typedef int (*SetTwo)(RSA*, BIGNUM*, BIGNUM*);
typedef BIGNUM* (*DupNumber)(const BIGNUM*);
typedef int (*CompareNumbers)(const BIGNUM*, const BIGNUM*);
typedef int (*KeyBits)(const RSA*);
typedef struct bignum_ctx BN_CTX;
typedef BIGNUM* (*NewNumber)(void);
typedef void (*FreeNumber)(BIGNUM*);
typedef BN_CTX* (*NewContext)(void);
typedef void (*FreeContext)(BN_CTX*);
typedef int (*GeneratePrime)(BIGNUM*, int, int, const BIGNUM*, const BIGNUM*, BN_GENCB*);
typedef int (*Combine)(BIGNUM*, const BIGNUM*, const BIGNUM*, BN_CTX*);
typedef BIGNUM* (*Invert)(BIGNUM*, const BIGNUM*, const BIGNUM*, BN_CTX*);
typedef int (*Subtract)(BIGNUM*, const BIGNUM*, const BIGNUM*);
typedef int (*Divide)(BIGNUM*, BIGNUM*, const BIGNUM*, const BIGNUM*, BN_CTX*);
typedef const BIGNUM* (*NumberOne)(void);
typedef int (*NumberTest)(const BIGNUM*);
typedef struct randomx_cache randomx_cache;
typedef struct randomx_dataset randomx_dataset;
typedef struct randomx_vm randomx_vm;
typedef randomx_cache* (*AllocCache)(int);
typedef void (*InitCache)(randomx_cache*, const void*, size_t);
typedef randomx_dataset* (*AllocDataset)(int);
typedef void (*InitDataset)(randomx_dataset*, randomx_cache*, unsigned long, unsigned long);
typedef void (*ReleaseDataset)(randomx_dataset*);
typedef randomx_vm* (*CreateVm)(int, randomx_cache*, randomx_dataset*);
typedef void (*SetCache)(randomx_vm*, randomx_cache*);
typedef void (*DestroyVm)(randomx_vm*);
typedef void (*CalculateHash)(randomx_vm*, const void*, size_t, void*);
// std::chrono::steady_clock::now(): its time point is one 64-bit count of nanoseconds, returned
// as a 64-bit integer is.
typedef int64_t (*SteadyNow)(void);

enum { kTestKeyBits = 2048 };
static const int64_t kCalibrationNs = 1000000000;

static void* Next(void** slot, const char* name) {
    void* found = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (found == NULL) {
        found = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, found, __ATOMIC_RELEASE);
    }
    return found;
}

// Whether this process is the named program (its file name, as started).
static int IsProgram(const char* name) {
    return strcmp(program_invocation_short_name, name) == 0;
}

static int IsMoneroProgram(void) {
    return IsProgram("monerod") || IsProgram("monero-wallet-rpc");
}

static void* Crypto(const char* name) {
    return dlsym(RTLD_DEFAULT, name);
}

// Fills `to` with a copy of every number of `from`. False when a function is missing or a copy
// fails; `to` then holds what was set before the failure, and the caller makes a key anew.
static int CopyKey(const RSA* from, RSA* to) {
    GetThree get_key = (GetThree)Crypto("RSA_get0_key");
    GetTwo get_factors = (GetTwo)Crypto("RSA_get0_factors");
    GetThree get_crt = (GetThree)Crypto("RSA_get0_crt_params");
    SetThree set_key = (SetThree)Crypto("RSA_set0_key");
    SetTwo set_factors = (SetTwo)Crypto("RSA_set0_factors");
    SetThree set_crt = (SetThree)Crypto("RSA_set0_crt_params");
    DupNumber dup = (DupNumber)Crypto("BN_dup");
    if (!get_key || !get_factors || !get_crt || !set_key || !set_factors || !set_crt || !dup) {
        return 0;
    }
    const BIGNUM *n, *e, *d, *p, *q, *dmp1, *dmq1, *iqmp;
    get_key(from, &n, &e, &d);
    get_factors(from, &p, &q);
    get_crt(from, &dmp1, &dmq1, &iqmp);
    if (!n || !e || !d || !p || !q || !dmp1 || !dmq1 || !iqmp) {
        return 0;
    }
    BIGNUM* copies[8] = {dup(n), dup(e), dup(d), dup(p), dup(q), dup(dmp1), dup(dmq1), dup(iqmp)};
    for (int i = 0; i < 8; ++i) {
        if (copies[i] == NULL) {
            return 0;
        }
    }
    return set_key(to, copies[0], copies[1], copies[2]) && set_factors(to, copies[3], copies[4]) &&
           set_crt(to, copies[5], copies[6], copies[7]);
}

// Makes `rsa` a key of `bits` bits and public exponent `e` from two primes of the library's own
// prime search (BN_generate_prime_ex), then the private exponent and CRT numbers from them: a
// tenth of the CPU of RSA_generate_key_ex's stricter search here (0.05-0.13 s against 0.2-0.6 s
// at 2048 bits), paid by each monero-wallet-rpc for its first key. False when a function is missing
// or a step fails; the caller then makes the key the library's way.
static int MadeFromPrimes(RSA* rsa, int bits, const BIGNUM* e) {
    NewNumber make = (NewNumber)Crypto("BN_new");
    FreeNumber drop = (FreeNumber)Crypto("BN_free");
    NewContext make_context = (NewContext)Crypto("BN_CTX_new");
    FreeContext drop_context = (FreeContext)Crypto("BN_CTX_free");
    GeneratePrime prime = (GeneratePrime)Crypto("BN_generate_prime_ex");
    Combine multiply = (Combine)Crypto("BN_mul");
    Combine gcd = (Combine)Crypto("BN_gcd");
    Invert invert = (Invert)Crypto("BN_mod_inverse");
    Subtract subtract = (Subtract)Crypto("BN_sub");
    Divide divide = (Divide)Crypto("BN_div");
    NumberOne one = (NumberOne)Crypto("BN_value_one");
    NumberTest is_one = (NumberTest)Crypto("BN_is_one");
    NumberTest number_bits = (NumberTest)Crypto("BN_num_bits");
    CompareNumbers compare = (CompareNumbers)Crypto("BN_cmp");
    DupNumber dup = (DupNumber)Crypto("BN_dup");
    SetThree set_key = (SetThree)Crypto("RSA_set0_key");
    SetTwo set_factors = (SetTwo)Crypto("RSA_set0_factors");
    SetThree set_crt = (SetThree)Crypto("RSA_set0_crt_params");
    if (!make || !drop || !make_context || !drop_context || !prime || !multiply || !gcd || !invert || !subtract ||
        !divide || !one || !is_one || !number_bits || !compare || !dup || !set_key || !set_factors || !set_crt ||
        e == NULL || bits < 1024) {
        return 0;
    }
    BN_CTX* context = make_context();
    // p, q, n, d, d mod (p-1), d mod (q-1), q^-1 mod p, then p-1, q-1, (p-1)(q-1) and a scratch number.
    BIGNUM* numbers[11];
    int ready = context != NULL;
    for (int i = 0; i < 11; ++i) {
        numbers[i] = make();
        ready = ready && numbers[i] != NULL;
    }
    BIGNUM *p = numbers[0], *q = numbers[1], *n = numbers[2], *d = numbers[3], *dp = numbers[4], *dq = numbers[5],
           *qinv = numbers[6], *p1 = numbers[7], *q1 = numbers[8], *phi = numbers[9], *scratch = numbers[10];
    int made = 0;
    for (int attempt = 0; ready && !made && attempt < 8; ++attempt) {
        if (!prime(p, bits - bits / 2, 0, NULL, NULL, NULL) || !prime(q, bits / 2, 0, NULL, NULL, NULL)) {
            break;
        }
        if (compare(p, q) == 0 || !subtract(p1, p, one()) || !subtract(q1, q, one()) ||
            !gcd(scratch, e, p1, context) || !is_one(scratch) || !gcd(scratch, e, q1, context) ||
            !is_one(scratch) || !multiply(n, p, q, context) || number_bits(n) != bits) {
            continue;
        }
        made = multiply(phi, p1, q1, context) && invert(d, e, phi, context) != NULL &&
               divide(NULL, dp, d, p1, context) && divide(NULL, dq, d, q1, context) &&
               invert(qinv, q, p, context) != NULL;
    }
    // The key owns the numbers of each set call that succeeds (they fail only on a missing number,
    // so either all three succeed or none does); every number not the key's is freed.
    BIGNUM* public_exponent = made ? dup(e) : NULL;
    const int keyed = public_exponent != NULL && set_key(rsa, n, public_exponent, d);
    const int factored = keyed && set_factors(rsa, p, q);
    const int complete = factored && set_crt(rsa, dp, dq, qinv);
    BIGNUM* owned[8] = {keyed ? n : NULL, keyed ? d : NULL, keyed ? public_exponent : NULL, factored ? p : NULL,
                        factored ? q : NULL, complete ? dp : NULL, complete ? dq : NULL, complete ? qinv : NULL};
    for (int i = 0; i < 12; ++i) {
        BIGNUM* number = i < 11 ? numbers[i] : public_exponent;
        int kept = 0;
        for (int k = 0; k < 8; ++k) {
            kept = kept || (number != NULL && owned[k] == number);
        }
        if (number != NULL && !kept) {
            drop(number);
        }
    }
    if (context != NULL) {
        drop_context(context);
    }
    return complete;
}

int RSA_generate_key_ex(RSA* rsa, int bits, BIGNUM* e, BN_GENCB* cb) {
    static void* next;
    static RSA* kept;
    GenerateKey found = (GenerateKey)Next(&next, "RSA_generate_key_ex");
    if (found == NULL) {
        return 0;
    }
    if (!IsProgram("monero-wallet-rpc")) {
        return found(rsa, bits, e, cb);
    }
    if (bits > kTestKeyBits) {
        bits = kTestKeyBits;
    }
    RSA* first = __atomic_load_n(&kept, __ATOMIC_ACQUIRE);
    KeyBits key_bits = (KeyBits)Crypto("RSA_bits");
    CompareNumbers compare = (CompareNumbers)Crypto("BN_cmp");
    GetThree get_key = (GetThree)Crypto("RSA_get0_key");
    if (first != NULL && key_bits && compare && get_key && e != NULL && key_bits(first) == bits) {
        const BIGNUM *n, *first_e, *d;
        get_key(first, &n, &first_e, &d);
        if (first_e != NULL && compare(first_e, e) == 0 && CopyKey(first, rsa)) {
            return 1;
        }
    }
    const int made = MadeFromPrimes(rsa, bits, e) || found(rsa, bits, e, cb);
    DupKey dup_key = (DupKey)Crypto("RSAPrivateKey_dup");
    if (made == 1 && first == NULL && dup_key != NULL) {
        RSA* copy = dup_key(rsa);
        RSA* none = NULL;
        // Two threads that made their first keys at once keep only one; the other copy stays
        // unfreed, a few hundred bytes once in a process.
        if (copy != NULL) {
            __atomic_compare_exchange_n(&kept, &none, copy, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
        }
    }
    return made;
}

// Locked memory: both programs lock each page that holds a secret key into memory (mlock) and
// unlock it when the last key on it goes (munlock): some 20,000 pairs of calls in a case that
// makes a swap's wallets, each of which splits or merges the process's memory map in the kernel.
// Locking keeps a key out of swap space; the tests' keys are made for one case and thrown away.
// Inside those two programs both calls succeed without locking anything.
typedef int (*LockRange)(const void*, size_t);

static int LockedRange(const char* name, void** next, const void* address, size_t length) {
    if (IsMoneroProgram()) {
        return 0;
    }
    LockRange found = (LockRange)Next(next, name);
    if (found == NULL) {
        errno = ENOSYS;
        return -1;
    }
    return found(address, length);
}

int mlock(const void* address, size_t length) {
    static void* next;
    return LockedRange("mlock", &next, address, length);
}

int munlock(const void* address, size_t length) {
    static void* next;
    return LockedRange("munlock", &next, address, length);
}

int64_t _ZNSt6chrono3_V212steady_clock3nowEv(void) {
    static void* next;
    static int read_before;
    SteadyNow found = (SteadyNow)Next(&next, "_ZNSt6chrono3_V212steady_clock3nowEv");
    int64_t now;
    if (found != NULL) {
        now = found();
    } else {
        struct timespec time;
        clock_gettime(CLOCK_MONOTONIC, &time);
        now = (int64_t)time.tv_sec * 1000000000 + time.tv_nsec;
    }
    if (!__atomic_exchange_n(&read_before, 1, __ATOMIC_ACQ_REL) && IsMoneroProgram()) {
        return now - kCalibrationNs - 1;
    }
    return now;
}

// Proof of work inside monerod. The daemon runs in regtest at a fixed difficulty of 1, where every
// hash meets the target: its miner keeps the first nonce it tries and every check of a block
// passes, whatever the hash. So the hash is never computed there: each block the daemon mined or
// checked cost it a RandomX hash, and each start a cache of 256 MB filled from its seed, together
// about two thirds of its CPU in the tests. The blocks it makes are the same, byte for byte, as
// without this layer. Its caches, datasets and machines are tokens that only the functions below
// take; every hash is all zeros, which also meets any higher target. In every other program each
// call goes to the library.
static int IsDaemon(void) {
    return IsProgram("monerod");
}

static char randomx_tokens[3];

randomx_cache* randomx_alloc_cache(int flags) {
    static void* next;
    if (IsDaemon()) {
        return (randomx_cache*)&randomx_tokens[0];
    }
    AllocCache found = (AllocCache)Next(&next, "randomx_alloc_cache");
    return found != NULL ? found(flags) : NULL;
}

void randomx_init_cache(randomx_cache* cache, const void* key, size_t key_size) {
    static void* next;
    InitCache found;
    if (!IsDaemon() && (found = (InitCache)Next(&next, "randomx_init_cache")) != NULL) {
        found(cache, key, key_size);
    }
}

randomx_dataset* randomx_alloc_dataset(int flags) {
    static void* next;
    if (IsDaemon()) {
        return (randomx_dataset*)&randomx_tokens[1];
    }
    AllocDataset found = (AllocDataset)Next(&next, "randomx_alloc_dataset");
    return found != NULL ? found(flags) : NULL;
}

void randomx_init_dataset(randomx_dataset* dataset, randomx_cache* cache, unsigned long start, unsigned long count) {
    static void* next;
    InitDataset found;
    if (!IsDaemon() && (found = (InitDataset)Next(&next, "randomx_init_dataset")) != NULL) {
        found(dataset, cache, start, count);
    }
}

void randomx_release_dataset(randomx_dataset* dataset) {
    static void* next;
    ReleaseDataset found;
    if (!IsDaemon() && (found = (ReleaseDataset)Next(&next, "randomx_release_dataset")) != NULL) {
        found(dataset);
    }
}

randomx_vm* randomx_create_vm(int flags, randomx_cache* cache, randomx_dataset* dataset) {
    static void* next;
    if (IsDaemon()) {
        return (randomx_vm*)&randomx_tokens[2];
    }
    CreateVm found = (CreateVm)Next(&next, "randomx_create_vm");
    return found != NULL ? found(flags, cache, dataset) : NULL;
}

void randomx_vm_set_cache(randomx_vm* vm, randomx_cache* cache) {
    static void* next;
    SetCache found;
    if (!IsDaemon() && (found = (SetCache)Next(&next, "randomx_vm_set_cache")) != NULL) {
        found(vm, cache);
    }
}

void randomx_destroy_vm(randomx_vm* vm) {
    static void* next;
    DestroyVm found;
    if (!IsDaemon() && (found = (DestroyVm)Next(&next, "randomx_destroy_vm")) != NULL) {
        found(vm);
    }
}

void randomx_calculate_hash(randomx_vm* vm, const void* input, size_t input_size, void* output) {
    static void* next;
    CalculateHash found;
    if (IsDaemon()) {
        memset(output, 0, 32);
    } else if ((found = (CalculateHash)Next(&next, "randomx_calculate_hash")) != NULL) {
        found(vm, input, input_size, output);
    }
}

// The wallet's key derivation inside monero-wallet-rpc: every key it derives from a password or a
// view key (the keys file's, the wallet cache's) is its CryptoNight hash, a 2 MB memory-hard hash
// that this build of the program runs with table AES (it has no AES instructions): about a tenth of
// a second each, and some 14% of the whole suite's CPU. A process derives the same key again and
// again: each wallet it makes, opens, restores or saves asks for its password's and its view key's
// hash several times over, 354 hashes of 150 different inputs in the Monero/Ethereum swap cases.
// Here each process keeps its last results and answers a repeated input from them; a new input is
// still hashed by the program's own function, so every key, file and answer stays as it was.
// The function is internal to the program (no symbol to take its place), so its entry is redirected
// to RememberedSlowHash, only in the one build whose entry this layer knows: its build ID and the
// instructions at its entry must both match, otherwise the program runs untouched.
typedef void (*SlowHash)(const void*, size_t, char*, int, int, uint64_t);

// Debian 12's monero-wallet-rpc 0.18.0.0: build ID, the function's offset in the file and its first
// instructions (endbr64 and six pushes: 14 bytes that do not depend on where they run).
static const unsigned char kWalletRpcBuildId[20] = {0x94, 0xc8, 0x4a, 0xa6, 0xc5, 0x24, 0xd7, 0x1d, 0x0c, 0x81,
                                                    0x5d, 0x94, 0x39, 0xf5, 0x9b, 0x6e, 0x68, 0xad, 0xb7, 0x49};
static const uintptr_t kSlowHashOffset = 0x578560;
enum { kEntryBytes = 14 };
static const unsigned char kSlowHashEntry[kEntryBytes] = {0xf3, 0x0f, 0x1e, 0xfa, 0x41, 0x57, 0x41,
                                                          0x56, 0x41, 0x55, 0x41, 0x54, 0x55, 0x53};

enum { kKeptHashes = 64, kKeptInputBytes = 256, kHashBytes = 32 };
typedef struct {
    size_t length;
    int variant;
    int prehashed;
    uint64_t height;
    unsigned char input[kKeptInputBytes];
    unsigned char hash[kHashBytes];
} KeptHash;

static SlowHash slow_hash_itself;  // the function's own entry, moved
static KeptHash kept_hashes[kKeptHashes];
static unsigned kept_count;  // results kept so far; past kKeptHashes the oldest is replaced
static pthread_mutex_t kept_lock = PTHREAD_MUTEX_INITIALIZER;

static const KeptHash* FindKept(const unsigned char* input, size_t length, int variant, int prehashed,
                                uint64_t height) {
    unsigned filled = kept_count < kKeptHashes ? kept_count : kKeptHashes;
    for (unsigned i = 0; i < filled; ++i) {
        const KeptHash* kept = &kept_hashes[i];
        if (kept->length == length && kept->variant == variant && kept->prehashed == prehashed &&
            kept->height == height && memcmp(kept->input, input, length) == 0) {
            return kept;
        }
    }
    return NULL;
}

static void RememberedSlowHash(const void* data, size_t length, char* hash, int variant, int prehashed,
                               uint64_t height) {
    if (length > kKeptInputBytes) {
        slow_hash_itself(data, length, hash, variant, prehashed, height);
        return;
    }
    // A copy first: the program may hash a buffer into itself (further key derivation rounds).
    unsigned char input[kKeptInputBytes];
    memcpy(input, data, length);
    pthread_mutex_lock(&kept_lock);
    const KeptHash* kept = FindKept(input, length, variant, prehashed, height);
    if (kept != NULL) {
        memcpy(hash, kept->hash, kHashBytes);
    }
    pthread_mutex_unlock(&kept_lock);
    if (kept != NULL) {
        return;
    }
    slow_hash_itself(input, length, hash, variant, prehashed, height);
    pthread_mutex_lock(&kept_lock);
    if (FindKept(input, length, variant, prehashed, height) == NULL) {
        KeptHash* slot = &kept_hashes[kept_count++ % kKeptHashes];
        slot->length = length;
        slot->variant = variant;
        slot->prehashed = prehashed;
        slot->height = height;
        memcpy(slot->input, input, length);
        memcpy(slot->hash, hash, kHashBytes);
    }
    pthread_mutex_unlock(&kept_lock);
}

// Where the main program is loaded, when it is the build above; 0 otherwise.
static int FindWalletRpc(struct dl_phdr_info* info, size_t size, void* found) {
    (void)size;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* header = &info->dlpi_phdr[i];
        if (header->p_type != PT_NOTE) {
            continue;
        }
        const unsigned char* note = (const unsigned char*)(info->dlpi_addr + header->p_vaddr);
        const unsigned char* end = note + header->p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end) {
            const ElfW(Nhdr)* entry = (const ElfW(Nhdr)*)note;
            const unsigned char* name = note + sizeof(ElfW(Nhdr));
            const unsigned char* desc = name + ((entry->n_namesz + 3) & ~3u);
            if (entry->n_type == NT_GNU_BUILD_ID && entry->n_namesz == 4 && memcmp(name, "GNU", 4) == 0 &&
                entry->n_descsz == sizeof kWalletRpcBuildId && desc + entry->n_descsz <= end &&
                memcmp(desc, kWalletRpcBuildId, sizeof kWalletRpcBuildId) == 0) {
                *(uintptr_t*)found = info->dlpi_addr;
            }
            note = desc + ((entry->n_descsz + 3) & ~3u);
        }
    }
    return 1;  // the first object is the main program: no other is looked at
}

// An absolute jump to `to`, taking no register: jmp *0(%rip) followed by the address.
static void WriteJump(unsigned char* at, uintptr_t to) {
    static const unsigned char kJump[6] = {0xff, 0x25, 0x00, 0x00, 0x00, 0x00};
    memcpy(at, kJump, sizeof kJump);
    memcpy(at + sizeof kJump, &to, sizeof to);
}

__attribute__((constructor)) static void RedirectSlowHash(void) {
    if (!IsProgram("monero-wallet-rpc")) {
        return;
    }
    uintptr_t base = 0;
    dl_iterate_phdr(FindWalletRpc, &base);
    if (base == 0) {
        return;
    }
    unsigned char* entry = (unsigned char*)(base + kSlowHashOffset);
    if (memcmp(entry, kSlowHashEntry, kEntryBytes) != 0) {
        return;
    }
    long page = sysconf(_SC_PAGESIZE);
    // The moved entry: its first instructions, then a jump to the rest of the function.
    unsigned char* moved = mmap(NULL, (size_t)page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (moved == MAP_FAILED) {
        return;
    }
    memcpy(moved, kSlowHashEntry, kEntryBytes);
    WriteJump(moved + kEntryBytes, (uintptr_t)entry + kEntryBytes);
    if (mprotect(moved, (size_t)page, PROT_READ | PROT_EXEC) != 0) {
        munmap(moved, (size_t)page);
        return;
    }
    slow_hash_itself = (SlowHash)(void*)moved;
    uintptr_t first = (uintptr_t)entry & ~(uintptr_t)(page - 1);
    size_t span = (uintptr_t)entry + kEntryBytes - first;
    // Constructors run before the program's own threads: no one can be inside the entry now.
    if (mprotect((void*)first, span, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) {
        return;
    }
    WriteJump(entry, (uintptr_t)&RememberedSlowHash);
    mprotect((void*)first, span, PROT_READ | PROT_EXEC);
    __builtin___clear_cache((char*)entry, (char*)entry + kEntryBytes);
}
