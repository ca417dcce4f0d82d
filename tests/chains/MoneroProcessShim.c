// A preloaded layer for the test programs that start Monero's programs (monerod and
// monero-wallet-rpc). It changes two things those programs do at no use to the tests, and only in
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
//
// The clock's calibration: a static constructor of both programs reads the steady clock in a loop,
// at a whole core, until a second has passed since its first reading, to measure how fast the
// processor's time-stamp counter runs against it. Each start of either program cost a second of a
// core that way (a fifth of the CPU of the cases that start them). Inside those programs the very
// first reading of the steady clock is a second and a nanosecond behind, so that loop ends at its
// first turn; every later reading is the real clock, so time never runs backwards and no wait,
// time-out or deadline of the program moves. The loop's measure then comes out at its floor, which
// only scales the durations their performance log prints, a log the tests do not turn on.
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

static int IsMoneroProgram(void) {
    return strcmp(program_invocation_short_name, "monerod") == 0 ||
           strcmp(program_invocation_short_name, "monero-wallet-rpc") == 0;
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

int RSA_generate_key_ex(RSA* rsa, int bits, BIGNUM* e, BN_GENCB* cb) {
    static void* next;
    static RSA* kept;
    GenerateKey found = (GenerateKey)Next(&next, "RSA_generate_key_ex");
    if (found == NULL) {
        return 0;
    }
    if (strcmp(program_invocation_short_name, "monero-wallet-rpc") != 0) {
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
    const int made = found(rsa, bits, e, cb);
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
