// A preloaded layer for the test programs that start Monero's programs (monerod and
// monero-wallet-rpc). It changes three things those programs do at no use to the tests, and only in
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
// Proof of work: see the RandomX functions at the end.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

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
