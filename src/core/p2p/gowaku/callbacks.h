#ifndef GOWAKU_CALLBACKS_H
#define GOWAKU_CALLBACKS_H

// The result and event callback type of every libgowaku function, and the one place where Go
// calls a C function pointer.

typedef void (*WakuCallBack)(int ret_code, const char* msg, void* user_data);

void gowaku_call(WakuCallBack cb, int ret_code, const char* msg, void* user_data);

#endif
