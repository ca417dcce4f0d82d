/*
 * Invokes callbacks for Go, which cannot call C function pointers directly.
 */
#include "callbacks.h"

#include <stddef.h>

void gowaku_call(WakuCallBack cb, int ret_code, const char* msg, void* user_data) {
    if (cb != NULL) {
        cb(ret_code, msg, user_data);
    }
}
