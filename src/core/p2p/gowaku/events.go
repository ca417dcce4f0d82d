package main

/*
#include <stdlib.h>
#include "callbacks.h"
*/
import "C"

import (
	"context"
	"encoding/json"
	"sync"
	"unsafe"
)

// eventQueue holds a node's events in arrival order without a bound, so neither the relay nor the
// connection notifier ever waits for (or loses an event to) a slow receiver; one goroutine hands
// them to the event callback, one at a time.
type eventQueue struct {
	mutex    sync.Mutex
	pending  [][]byte
	wake     chan struct{}
	callback C.WakuCallBack
	userData unsafe.Pointer
}

func newEventQueue() *eventQueue {
	return &eventQueue{wake: make(chan struct{}, 1)}
}

func (q *eventQueue) setCallback(cb C.WakuCallBack, userData unsafe.Pointer) {
	q.mutex.Lock()
	defer q.mutex.Unlock()
	q.callback = cb
	q.userData = userData
}

type eventEnvelope struct {
	Type  string      `json:"type"`
	Event interface{} `json:"event"`
}

func (q *eventQueue) push(kind string, event interface{}) {
	data, err := json.Marshal(eventEnvelope{Type: kind, Event: event})
	if err != nil {
		return
	}
	q.mutex.Lock()
	q.pending = append(q.pending, data)
	q.mutex.Unlock()
	select {
	case q.wake <- struct{}{}:
	default:
	}
}

func (q *eventQueue) take() ([][]byte, C.WakuCallBack, unsafe.Pointer) {
	q.mutex.Lock()
	defer q.mutex.Unlock()
	batch := q.pending
	q.pending = nil
	return batch, q.callback, q.userData
}

func (q *eventQueue) pump(ctx context.Context, done *sync.WaitGroup) {
	defer done.Done()
	for {
		select {
		case <-ctx.Done():
			return
		case <-q.wake:
		}
		batch, cb, userData := q.take()
		for _, event := range batch {
			if ctx.Err() != nil {
				return
			}
			text := C.CString(string(event))
			C.gowaku_call(cb, 0, text, userData)
			C.free(unsafe.Pointer(text))
		}
	}
}
