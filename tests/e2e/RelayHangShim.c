// A preloaded layer over two calls of the relay library. Each call of waku_relay_subscribe and
// waku_relay_unsubscribe appends a line ("subscribe", "unsubscribe") to VELKOR_RELAY_CALLS_FILE,
// so that a test knows when the program's relay node runs and when it is being stopped. With
// VELKOR_RELAY_HANG_UNSUBSCRIBE set, waku_relay_unsubscribe never returns, as the library's call
// was seen to hang while a wallet closed; otherwise both calls go on to the library.
// Test-only: never linked into the program.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*WakuCallBack)(int ret_code, const char* msg, void* user_data);
typedef int (*RelayCall)(void* handle, const char* filter_json, WakuCallBack cb, void* user_data);

static void Record(const char* line) {
    const char* file = getenv("VELKOR_RELAY_CALLS_FILE");
    const int fd = file ? open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    if (fd >= 0) {
        ssize_t ignored = write(fd, line, strlen(line));
        (void)ignored;
        close(fd);
    }
}

int waku_relay_subscribe(void* handle, const char* filter_json, WakuCallBack cb, void* user_data) {
    static RelayCall library;
    if (!library) {
        library = (RelayCall)dlsym(RTLD_NEXT, "waku_relay_subscribe");
    }
    const int result = library(handle, filter_json, cb, user_data);
    Record("subscribe\n");
    return result;
}

int waku_relay_unsubscribe(void* handle, const char* filter_json, WakuCallBack cb, void* user_data) {
    static RelayCall library;
    Record("unsubscribe\n");
    if (getenv("VELKOR_RELAY_HANG_UNSUBSCRIBE")) {
        for (;;) {
            pause();
        }
    }
    if (!library) {
        library = (RelayCall)dlsym(RTLD_NEXT, "waku_relay_unsubscribe");
    }
    return library(handle, filter_json, cb, user_data);
}
