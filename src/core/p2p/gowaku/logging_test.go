package main

import (
	"fmt"
	"io"
	"log"
	"os"
	"runtime"
	"strings"
	"sync"
	"syscall"
	"testing"

	logging "github.com/ipfs/go-log/v2"
	"go.uber.org/zap"
	"go.uber.org/zap/zapcore"

	"github.com/waku-org/go-waku/waku/v2/utils"
)

type loggedRecord struct {
	level  zapcore.Level
	source string
	text   string
}

// captureRecords collects what the library's loggers deliver until the test ends, at `level`.
func captureRecords(t *testing.T, level zapcore.Level) func() []loggedRecord {
	var mutex sync.Mutex
	var records []loggedRecord
	previous, previousLevel := deliver, libraryLevel.Level()
	deliver = func(level zapcore.Level, source, text string) {
		mutex.Lock()
		defer mutex.Unlock()
		records = append(records, loggedRecord{level, source, text})
	}
	setLibraryLevel(level)
	t.Cleanup(func() {
		deliver = previous
		setLibraryLevel(previousLevel)
	})
	return func() []loggedRecord {
		mutex.Lock()
		defer mutex.Unlock()
		return append([]loggedRecord(nil), records...)
	}
}

// The node library's logger, the network stack's loggers (made when their packages load, before
// this library's set-up) and the standard log package all reach the program's callback, at the
// configured level, with the logger's name, the source line and the record's fields.
func TestTheLibrarysRecordsReachTheCallbackAtTheConfiguredLevel(t *testing.T) {
	records := captureRecords(t, zapcore.WarnLevel)
	swarm := logging.Logger("swarm2")
	_, _, line, _ := runtime.Caller(0)
	utils.Logger().Named("node2").Warn("node warning", zap.String("peer", "16Uiu2"))
	utils.Logger().Info("node information")
	swarm.Warnw("swarm warning", "attempt", 3)
	swarm.Debug("swarm detail")
	utils.Logger().With(zap.Int("shard", 7)).Error("node error")
	log.Printf("socket buffer too small")

	want := []struct {
		level  zapcore.Level
		source string
		text   string
	}{
		{zapcore.WarnLevel, "gowaku.node2\t", `node warning {"peer": "16Uiu2"}`},
		{zapcore.WarnLevel, "swarm2\t", `swarm warning {"attempt": 3}`},
		{zapcore.ErrorLevel, "gowaku\t", `node error {"shard": 7}`},
		{zapcore.WarnLevel, "log\t", "socket buffer too small"},
	}
	got := records()
	if len(got) != len(want) {
		t.Fatalf("records %+v; want %d", got, len(want))
	}
	for i, w := range want {
		g := got[i]
		if g.level != w.level || !strings.HasPrefix(g.source, w.source) || g.text != w.text {
			t.Errorf("record %d: %+v; want level %v, source %q..., text %q", i, g, w.level, w.source, w.text)
		}
	}
	// The source names the file and line of the call.
	if !strings.HasSuffix(got[0].source, fmt.Sprintf("logging_test.go:%d", line+1)) {
		t.Errorf("source %q names no file and line of the call", got[0].source)
	}

	// A logger made after the level was set (the log set-up gives it its default level, below the
	// library's) says nothing on standard error and follows the library's level.
	stderr := captureStderr(t, func() { logging.Logger("made-late").Info("late information") })
	if stderr != "" {
		t.Errorf("making a logger wrote to standard error: %q", stderr)
	}
	logging.Logger("made-late").Warn("late warning")
	if got := records(); len(got) != len(want)+1 || got[len(want)].text != "late warning" {
		t.Errorf("records of the late logger: %+v", got[len(want):])
	}

	setLibraryLevel(zapcore.DebugLevel)
	swarm.Debug("swarm detail")
	if got := records(); len(got) != len(want)+2 || got[len(want)+1].text != "swarm detail" {
		t.Errorf("at debug level: %+v", got[len(want)+1:])
	}
}

// nilMarshaler dereferences itself like the library's paging information does when a store query
// failed and left it nil.
type nilMarshaler struct{ cursor int }

func (m *nilMarshaler) MarshalLogObject(encoder zapcore.ObjectEncoder) error {
	encoder.AddInt("cursor", m.cursor)
	return nil
}

// A record with a field whose encoding panics still reaches the callback, that field replaced by a
// note, instead of ending the program from the goroutine that logged it.
func TestARecordWithAFieldThatCannotBeEncodedIsDeliveredWithoutIt(t *testing.T) {
	records := captureRecords(t, zapcore.WarnLevel)
	var missing *nilMarshaler
	utils.Logger().Error("obtaining messages", zap.Object("pagingInfo", missing), zap.String("peer", "16Uiu2"))
	utils.Logger().With(zap.Object("pagingInfo", missing)).Warn("query failed")

	got := records()
	want := []string{
		`obtaining messages {"pagingInfo": "<unreadable>", "peer": "16Uiu2"}`,
		`query failed {"pagingInfo": "<unreadable>"}`,
	}
	if len(got) != len(want) {
		t.Fatalf("records %+v; want %d", got, len(want))
	}
	for i, w := range want {
		if got[i].text != w {
			t.Errorf("record %d: %q; want %q", i, got[i].text, w)
		}
	}
}

// captureStderr gives what fn writes to the process's standard error.
func captureStderr(t *testing.T, fn func()) string {
	t.Helper()
	reader, writer, err := os.Pipe()
	if err != nil {
		t.Fatal(err)
	}
	saved, err := syscall.Dup(2)
	if err != nil {
		t.Fatal(err)
	}
	syscall.Dup2(int(writer.Fd()), 2)
	fn()
	syscall.Dup2(saved, 2)
	syscall.Close(saved)
	writer.Close()
	text, _ := io.ReadAll(reader)
	reader.Close()
	return string(text)
}
