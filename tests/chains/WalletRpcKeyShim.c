// A preloaded layer for the test programs that start monero-wallet-rpc. Every wallet that process
// makes or opens sets up the TLS client of its messaging option with a freshly made 4096-bit RSA
// key, whatever its daemon and RPC options say, and the tests never use that client: the keys were
// two thirds of the CPU a wallet's creation cost and over a third of the whole suite's. Inside
// monero-wallet-rpc a larger RSA key is made at 2048 bits instead, which the system's TLS settings
// still accept for a certificate. Every other process, and every other call, goes on unchanged.
// Test-only: never linked into the program.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <string.h>

typedef struct rsa_st RSA;
typedef struct bignum_st BIGNUM;
typedef struct bn_gencb_st BN_GENCB;
typedef int (*GenerateKey)(RSA*, int, BIGNUM*, BN_GENCB*);

enum { kTestKeyBits = 2048 };

int RSA_generate_key_ex(RSA* rsa, int bits, BIGNUM* e, BN_GENCB* cb) {
    static GenerateKey next;
    GenerateKey found = __atomic_load_n(&next, __ATOMIC_ACQUIRE);
    if (found == NULL) {
        found = (GenerateKey)dlsym(RTLD_NEXT, "RSA_generate_key_ex");
        if (found == NULL) {
            return 0;
        }
        __atomic_store_n(&next, found, __ATOMIC_RELEASE);
    }
    if (bits > kTestKeyBits && strcmp(program_invocation_short_name, "monero-wallet-rpc") == 0) {
        bits = kTestKeyBits;
    }
    return found(rsa, bits, e, cb);
}
