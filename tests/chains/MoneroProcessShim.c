// A preloaded layer for the test programs that start Monero's programs (monerod and
// monero-wallet-rpc). It changes two things those programs do at no use to the tests, and only in
// those two programs; every other process, and every other call, goes on unchanged.
// Test-only: never linked into the program.
//
// TLS keys: every wallet monero-wallet-rpc makes or opens sets up the TLS client of its messaging
// option with a freshly made 4096-bit RSA key, whatever its daemon and RPC options say, and the
// tests never use that client: the keys were two thirds of the CPU a wallet's creation cost and
// over a third of the whole suite's. Inside monero-wallet-rpc a larger RSA key is made at 2048
// bits instead, which the system's TLS settings still accept for a certificate.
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

int RSA_generate_key_ex(RSA* rsa, int bits, BIGNUM* e, BN_GENCB* cb) {
    static void* next;
    GenerateKey found = (GenerateKey)Next(&next, "RSA_generate_key_ex");
    if (found == NULL) {
        return 0;
    }
    if (bits > kTestKeyBits && strcmp(program_invocation_short_name, "monero-wallet-rpc") == 0) {
        bits = kTestKeyBits;
    }
    return found(rsa, bits, e, cb);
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
