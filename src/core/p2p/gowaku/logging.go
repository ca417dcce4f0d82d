package main

/*
#include <stdlib.h>
#include "callbacks.h"
*/
import "C"

import (
	"bytes"
	"fmt"
	"log"
	"os"
	"strings"
	"sync"
	"unsafe"

	logging "github.com/ipfs/go-log/v2"
	"github.com/multiformats/go-multiaddr"
	"go.uber.org/zap"
	"go.uber.org/zap/zapcore"

	"github.com/waku-org/go-waku/waku/v2/utils"
)

// The library's log records (the node's, the network stack's and our own) go to the program
// through the log callback, so that they land in the program's relay channel at its level, with
// its format and file, instead of on the console: the node library wrote them to standard output
// and the network stack to standard error, where a user never looks and the configured level did
// not hold. Without a callback, as in a tool, they go to standard output as the node library's own
// did.
//
// A record reaches the callback as "<logger name>\t<source file>:<line>\t<message and fields>",
// with the zap level as the code (-1 debug, 0 info, 1 warning, 2 and up error).

var (
	logTargetMutex sync.RWMutex
	logCallback    C.WakuCallBack
	logUserData    unsafe.Pointer

	// The level of the last node configured; the library's loggers are process-wide.
	libraryLevel = zap.NewAtomicLevelAt(zapcore.InfoLevel)
)

func setLogCallback(cb C.WakuCallBack, userData unsafe.Pointer) {
	logTargetMutex.Lock()
	defer logTargetMutex.Unlock()
	logCallback, logUserData = cb, userData
}

// deliver takes every record that the library's level lets through.
var deliver = deliverToCallback

// deliverToCallback hands one record to the callback, or writes it to standard output without one.
func deliverToCallback(level zapcore.Level, source string, text string) {
	logTargetMutex.RLock()
	defer logTargetMutex.RUnlock()
	if logCallback == nil {
		os.Stdout.WriteString(level.CapitalString() + "\t" + strings.ReplaceAll(source, "\t", " ") + "\t" + text + "\n")
		return
	}
	record := C.CString(source + "\t" + text)
	C.gowaku_call(logCallback, C.int(level), record, logUserData)
	C.free(unsafe.Pointer(record))
}

// callbackCore is the zap core behind every logger of the library's log set-up.
type callbackCore struct {
	encoder zapcore.Encoder
}

func newCallbackCore() *callbackCore {
	return &callbackCore{encoder: zapcore.NewConsoleEncoder(zapcore.EncoderConfig{
		MessageKey:       "msg",
		ConsoleSeparator: " ",
	})}
}

// Enabled lets every level through: the loggers' own levels come first, and a logger made with a
// level below the library's (the log set-up makes each at its default) would otherwise be refused
// by zap with a complaint on standard error. Check applies the library's level.
func (c *callbackCore) Enabled(zapcore.Level) bool {
	return true
}

func (c *callbackCore) With(fields []zapcore.Field) zapcore.Core {
	clone := &callbackCore{encoder: c.encoder.Clone()}
	for _, field := range readableFields(fields) {
		field.AddTo(clone.encoder)
	}
	return clone
}

// readableFields gives the fields with each one whose encoding panics replaced by a note: the
// library logs some records with a value its own encoder cannot read (a failed store query's
// missing paging information is a nil pointer that its marshaller dereferences), and a panic here,
// on the goroutine of a peer's request, would end the whole program.
func readableFields(fields []zapcore.Field) []zapcore.Field {
	readable := make([]zapcore.Field, 0, len(fields))
	for _, field := range fields {
		if encodes(field) {
			readable = append(readable, field)
		} else {
			readable = append(readable, zap.String(field.Key, "<unreadable>"))
		}
	}
	return readable
}

func encodes(field zapcore.Field) (ok bool) {
	defer func() {
		if recover() != nil {
			ok = false
		}
	}()
	field.AddTo(zapcore.NewMapObjectEncoder())
	return true
}

func (c *callbackCore) Check(entry zapcore.Entry, checked *zapcore.CheckedEntry) *zapcore.CheckedEntry {
	if libraryLevel.Enabled(entry.Level) {
		return checked.AddCore(entry, c)
	}
	return checked
}

// coveredListenAddresses are the advertised addresses ("/ip4/127.0.0.1/tcp/60000") of nodes that
// listen on the wildcard address at the same port. The node library also listens on each address
// it advertises; the system refuses that second socket ("address already in use"), since the
// node's own wildcard socket already takes the connections to it, and the network stack's warning
// about it named the program's own port as taken.
var coveredListenAddresses sync.Map

// markCoveredListenAddress records `advertised` as taken by the wildcard socket of a node that
// listens on TCP port `port`; an advertised address on another port is not.
func markCoveredListenAddress(advertised multiaddr.Multiaddr, port int) {
	if advertisedPort, err := advertised.ValueForProtocol(multiaddr.P_TCP); err == nil && advertisedPort == fmt.Sprint(port) {
		coveredListenAddresses.Store(advertised.String(), true)
	}
}

// coveredListenFailure tells the network stack's record of a refused listen on an address that the
// node's own wildcard socket covers.
func coveredListenFailure(entry zapcore.Entry, fields []zapcore.Field) bool {
	if entry.Message != "listening failed" {
		return false
	}
	values := zapcore.NewMapObjectEncoder()
	for _, field := range readableFields(fields) {
		field.AddTo(values)
	}
	_, covered := coveredListenAddresses.Load(fmt.Sprint(values.Fields["on"]))
	return covered && strings.Contains(fmt.Sprint(values.Fields["error"]), "address already in use")
}

func (c *callbackCore) Write(entry zapcore.Entry, fields []zapcore.Field) error {
	if coveredListenFailure(entry, fields) {
		if !libraryLevel.Enabled(zapcore.DebugLevel) {
			return nil
		}
		entry.Level = zapcore.DebugLevel
	}
	// Time and level are the program's to write; the encoder gives the message and the fields.
	buffer, err := c.encoder.EncodeEntry(zapcore.Entry{Message: entry.Message}, readableFields(fields))
	if err != nil {
		return err
	}
	text := strings.ReplaceAll(strings.TrimSuffix(buffer.String(), "\n"), "\n", " ")
	buffer.Free()
	name := entry.LoggerName
	if name == "" {
		name = "gowaku"
	}
	source := name + "\t"
	if entry.Caller.Defined {
		source += entry.Caller.TrimmedPath()
	}
	deliver(entry.Level, source, text)
	return nil
}

func (c *callbackCore) Sync() error {
	return nil
}

// stdlibWriter takes the lines that dependencies write with the standard log package (the QUIC
// transport's warnings about socket buffers) as warnings of the library.
type stdlibWriter struct{}

func (stdlibWriter) Write(line []byte) (int, error) {
	text := string(bytes.TrimRight(line, "\n"))
	deliver(zapcore.WarnLevel, "log\t", text)
	return len(line), nil
}

func init() {
	// The node library sets the loggers up on its first use, to standard output, and would do so
	// again (replacing the core below) were that use to come later.
	utils.Logger()
	logging.SetPrimaryCore(newCallbackCore())
	log.SetFlags(0)
	log.SetOutput(stdlibWriter{})
}

// setLibraryLevel makes the library's loggers write records from `level` up.
func setLibraryLevel(level zapcore.Level) {
	libraryLevel.SetLevel(level)
	logging.SetAllLoggers(logging.LogLevel(level))
}
