// Package main is the Waku node library of the wallet, built as a C shared library
// (go build -buildmode=c-shared -tags gowaku_no_rln). libgowaku.h declares what it exports.
package main

/*
#include <stdlib.h>
#include "callbacks.h"
*/
import "C"

import (
	"strconv"
	"unsafe"
)

func main() {}

const (
	codeOK    = 0
	codeError = 1
)

func reply(cb C.WakuCallBack, userData unsafe.Pointer, code int, text string) C.int {
	message := C.CString(text)
	defer C.free(unsafe.Pointer(message))
	C.gowaku_call(cb, C.int(code), message, userData)
	return C.int(code)
}

func answer(cb C.WakuCallBack, userData unsafe.Pointer, result string, err error) C.int {
	if err != nil {
		return reply(cb, userData, codeError, err.Error())
	}
	return reply(cb, userData, codeOK, result)
}

func handleOf(handle unsafe.Pointer) uintptr {
	return uintptr(handle)
}

// withInstance runs fn on the node behind the handle, or reports an unknown handle.
func withInstance(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer, fn func(*instance) (string, error)) C.int {
	inst, err := lookup(handleOf(handle))
	if err != nil {
		return answer(cb, userData, "", err)
	}
	result, err := fn(inst)
	return answer(cb, userData, result, err)
}

func goString(text *C.char) string {
	if text == nil {
		return ""
	}
	return C.GoString(text)
}

//export waku_new
func waku_new(configJSON *C.char, cb C.WakuCallBack, userData unsafe.Pointer) unsafe.Pointer {
	handle, err := newInstance(goString(configJSON))
	if err != nil {
		reply(cb, userData, codeError, err.Error())
		return nil
	}
	reply(cb, userData, codeOK, "")
	return unsafe.Pointer(handle) //nolint:govet // an opaque number, never dereferenced
}

//export waku_free
func waku_free(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	instancesMutex.Lock()
	inst, ok := instances[handleOf(handle)]
	delete(instances, handleOf(handle))
	instancesMutex.Unlock()
	if !ok {
		return reply(cb, userData, codeError, "unknown node handle")
	}
	inst.stop()
	// The store of a node that never started is still open.
	inst.mutex.Lock()
	inst.closeStore()
	inst.mutex.Unlock()
	return reply(cb, userData, codeOK, "")
}

//export waku_start
func waku_start(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		return "", inst.start()
	})
}

//export waku_stop
func waku_stop(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		inst.stop()
		return "", nil
	})
}

//export waku_is_started
func waku_is_started(handle unsafe.Pointer) C.int {
	inst, err := lookup(handleOf(handle))
	if err != nil || !inst.isStarted() {
		return 0
	}
	return 1
}

//export waku_set_event_callback
func waku_set_event_callback(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	inst, err := lookup(handleOf(handle))
	if err != nil {
		return codeError
	}
	inst.events.setCallback(cb, userData)
	return codeOK
}

//export waku_set_log_callback
func waku_set_log_callback(cb C.WakuCallBack, userData unsafe.Pointer) {
	setLogCallback(cb, userData)
}

//export waku_relay_publish
func waku_relay_publish(handle unsafe.Pointer, messageJSON *C.char, pubsubTopic *C.char, timeoutMs C.int, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		return inst.publish(goString(messageJSON), goString(pubsubTopic), int(timeoutMs))
	})
}

//export waku_relay_subscribe
func waku_relay_subscribe(handle unsafe.Pointer, filterJSON *C.char, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		return "", inst.subscribe(goString(filterJSON))
	})
}

//export waku_relay_unsubscribe
func waku_relay_unsubscribe(handle unsafe.Pointer, filterJSON *C.char, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		return "", inst.unsubscribe(goString(filterJSON))
	})
}

//export waku_store_query
func waku_store_query(handle unsafe.Pointer, queryJSON *C.char, peerID *C.char, timeoutMs C.int, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		return inst.storeQuery(goString(queryJSON), goString(peerID), int(timeoutMs))
	})
}

//export waku_peers
func waku_peers(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		return inst.peers()
	})
}

//export waku_peer_cnt
func waku_peer_cnt(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		count, err := inst.peerCount()
		return strconv.Itoa(count), err
	})
}

//export waku_encode_symmetric
func waku_encode_symmetric(messageJSON *C.char, symmetricKey *C.char, signingKey *C.char, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	result, err := encodeSymmetric(goString(messageJSON), goString(symmetricKey), goString(signingKey))
	return answer(cb, userData, result, err)
}

//export waku_encode_asymmetric
func waku_encode_asymmetric(messageJSON *C.char, publicKey *C.char, signingKey *C.char, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	result, err := encodeAsymmetric(goString(messageJSON), goString(publicKey), goString(signingKey))
	return answer(cb, userData, result, err)
}

//export waku_decode_symmetric
func waku_decode_symmetric(messageJSON *C.char, symmetricKey *C.char, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	result, err := decodeSymmetric(goString(messageJSON), goString(symmetricKey))
	return answer(cb, userData, result, err)
}

//export waku_decode_asymmetric
func waku_decode_asymmetric(messageJSON *C.char, privateKey *C.char, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	result, err := decodeAsymmetric(goString(messageJSON), goString(privateKey))
	return answer(cb, userData, result, err)
}

//export waku_peerid
func waku_peerid(handle unsafe.Pointer, cb C.WakuCallBack, userData unsafe.Pointer) C.int {
	return withInstance(handle, cb, userData, func(inst *instance) (string, error) {
		wakuNode, _, err := inst.runningNode()
		if err != nil {
			return "", err
		}
		return wakuNode.ID(), nil
	})
}
