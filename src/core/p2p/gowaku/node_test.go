package main

// The library's nodes as the wallet runs them, in this process: started, subscribed, stopped and
// started again through the same calls the exported functions make. Run inside a loopback-only
// network (the build's test runs do).

import (
	"bytes"
	"fmt"
	"os"
	"path/filepath"
	"runtime"
	"slices"
	"sort"
	"strings"
	"sync"
	"testing"
	"time"

	"github.com/multiformats/go-multiaddr"
	"github.com/waku-org/go-waku/waku/v2/protocol"
	wenr "github.com/waku-org/go-waku/waku/v2/protocol/enr"
	"github.com/waku-org/go-waku/waku/v2/protocol/pb"
	"go.uber.org/zap/zapcore"
	"google.golang.org/protobuf/proto"
)

const (
	testPubsubTopic = "/waku/2/rs/0/0"
	testFilter      = `{"pubsubTopic":"/waku/2/rs/0/0","contentTopics":["/quorvex/1/node-test/proto"]}`
)

// newTestInstance makes a node handle from a configuration such as the wallet's, listening on
// loopback; store gives it a message store in a folder of the test.
func newTestInstance(t *testing.T, store bool) *instance {
	t.Helper()
	config := `{"host":"127.0.0.1","port":0,"logLevel":"error"}`
	if store {
		config = storeConfig(filepath.Join(t.TempDir(), "store.db"))
	}
	return newConfiguredInstance(t, config)
}

func storeConfig(database string) string {
	return fmt.Sprintf(`{"host":"127.0.0.1","port":0,"logLevel":"error","store":true,"databaseURL":"sqlite3://%s"}`, database)
}

// newConfiguredInstance makes a node handle from the configuration given; the test's end stops it
// and closes its store.
func newConfiguredInstance(t *testing.T, config string) *instance {
	t.Helper()
	handle, err := newInstance(config)
	if err != nil {
		t.Fatal(err)
	}
	inst, err := lookup(handle)
	if err != nil {
		t.Fatal(err)
	}
	t.Cleanup(func() {
		inst.stop()
		inst.mutex.Lock()
		inst.closeStore()
		inst.mutex.Unlock()
	})
	return inst
}

func startAndSubscribe(t *testing.T, inst *instance) {
	t.Helper()
	if err := inst.start(); err != nil {
		t.Fatal(err)
	}
	if err := inst.subscribe(testFilter); err != nil {
		t.Fatal(err)
	}
}

func nodePort(t *testing.T, inst *instance) string {
	t.Helper()
	wakuNode, _, err := inst.runningNode()
	if err != nil {
		t.Fatal(err)
	}
	for _, addr := range wakuNode.ListenAddresses() {
		if port, err := addr.ValueForProtocol(multiaddr.P_TCP); err == nil {
			return port
		}
	}
	t.Fatal("the node listens on no TCP address")
	return ""
}

func TestNodeStartsAgainWithItsIdentityAddressAndStore(t *testing.T) {
	for _, store := range []bool{false, true} {
		t.Run(fmt.Sprintf("store=%v", store), func(t *testing.T) {
			inst := newTestInstance(t, store)
			startAndSubscribe(t, inst)
			wakuNode, _, _ := inst.runningNode()
			id, port := wakuNode.ID(), nodePort(t, inst)
			if store {
				msg := &pb.WakuMessage{Payload: []byte("kept"), ContentTopic: "/quorvex/1/node-test/proto",
					Timestamp: proto.Int64(time.Now().UnixNano())}
				if err := inst.store.Put(protocol.NewEnvelope(msg, time.Now().UnixNano(), testPubsubTopic)); err != nil {
					t.Fatal(err)
				}
			}
			inst.stop()

			startAndSubscribe(t, inst)
			again, _, _ := inst.runningNode()
			if again.ID() != id {
				t.Errorf("peer id %s after the restart, %s before", again.ID(), id)
			}
			if got := nodePort(t, inst); got != port {
				t.Errorf("listens on port %s after the restart, %s before", got, port)
			}
			if store {
				count, err := inst.store.Count()
				if err != nil || count != 1 {
					t.Errorf("store after the restart: %d messages, %v; want the 1 stored before", count, err)
				}
			}
		})
	}
}

// The wallet makes its node on the GUI thread and starts it on a thread of its own: making a node
// must not open its message store (an SQLite database brought up to date), its start must, and a
// store that cannot open fails the start.
func TestANodesStoreIsOpenedByItsStartNotByItsCreation(t *testing.T) {
	for _, damaged := range []bool{false, true} {
		t.Run(fmt.Sprintf("damaged=%v", damaged), func(t *testing.T) {
			database := filepath.Join(t.TempDir(), "store.db")
			if damaged {
				if err := os.WriteFile(database, bytes.Repeat([]byte("not a database "), 512), 0o600); err != nil {
					t.Fatal(err)
				}
			}
			before, _ := os.ReadFile(database)
			inst := newConfiguredInstance(t, storeConfig(database))
			if inst.store != nil {
				t.Error("the store is open before the node's start")
			}
			if after, _ := os.ReadFile(database); !bytes.Equal(after, before) {
				t.Errorf("making the node wrote %d bytes to its store file (%d before)", len(after), len(before))
			}
			err := inst.start()
			if damaged {
				if err == nil || inst.isStarted() {
					t.Errorf("a node whose store cannot open started (error %v)", err)
				}
				return
			}
			if err != nil {
				t.Fatal(err)
			}
			if inst.store == nil {
				t.Fatal("the started node has no store")
			}
			if count, err := inst.store.Count(); err != nil || count != 0 {
				t.Errorf("the new store holds %d messages, %v", count, err)
			}
		})
	}
}

// Several nodes of one process, each stopped the moment it subscribed and started again, round
// after round: the library handles the subscription on a goroutine of its own, which put the topic's
// shard into the node's record and then wrote to a channel the stop had closed, aborting the
// process. Each node's last start must still put its shard into its record.
func TestNodesStoppedRightAfterSubscribingEndCleanlyAndAdvertiseTheirShardWhenStartedAgain(t *testing.T) {
	const nodes, rounds = 4, 25
	instances := make([]*instance, nodes)
	for i := range instances {
		instances[i] = newTestInstance(t, false)
	}
	errs := make(chan error, nodes)
	var wg sync.WaitGroup
	for _, inst := range instances {
		wg.Add(1)
		go func() {
			defer wg.Done()
			for round := 0; round < rounds; round++ {
				if err := inst.start(); err != nil {
					errs <- fmt.Errorf("round %d: %w", round, err)
					return
				}
				if err := inst.subscribe(testFilter); err != nil {
					errs <- fmt.Errorf("round %d: %w", round, err)
					return
				}
				inst.stop()
			}
		}()
	}
	wg.Wait()
	close(errs)
	for err := range errs {
		t.Error(err)
	}

	for i, inst := range instances {
		startAndSubscribe(t, inst)
		wakuNode, _, _ := inst.runningNode()
		deadline := time.Now().Add(10 * time.Second)
		for {
			shards, err := wenr.RelaySharding(wakuNode.ENR().Record())
			if err == nil && shards != nil && shards.Contains(0, 0) {
				break
			}
			if time.Now().After(deadline) {
				t.Errorf("node %d: its record names no shard of %s after its restart (%v)", i, testPubsubTopic, err)
				break
			}
			time.Sleep(20 * time.Millisecond)
		}
	}
}

// A node's store deletes what its retention policy no longer keeps (too old, or the oldest beyond
// its count) when it starts and while it runs, and runs no loop besides that one: the library's
// own store also counted its messages every 5 s for metrics nobody reads.
func TestANodesStoreKeepsItsRetentionAndRunsNoMetricsLoop(t *testing.T) {
	database := filepath.Join(t.TempDir(), "store.db")
	inst := newConfiguredInstance(t, fmt.Sprintf(
		`{"host":"127.0.0.1","port":0,"logLevel":"error","store":true,"databaseURL":"sqlite3://%s",`+
			`"storeRetentionMaxMessages":3,"storeRetentionTimeSeconds":3600}`, database))
	startAndSubscribe(t, inst)
	now := time.Now()
	put := func(payload string, arrived time.Time) {
		msg := &pb.WakuMessage{Payload: []byte(payload), ContentTopic: "/quorvex/1/node-test/proto",
			Timestamp: proto.Int64(arrived.UnixNano())}
		if err := inst.store.Put(protocol.NewEnvelope(msg, arrived.UnixNano(), testPubsubTopic)); err != nil {
			t.Fatal(err)
		}
	}
	put("two hours old", now.Add(-2*time.Hour))
	for i := 1; i <= 4; i++ {
		put(fmt.Sprintf("recent %d", i), now.Add(time.Duration(i-10)*time.Minute))
	}
	if stacks := goroutineStacks(); strings.Contains(stacks, "updateMetrics") ||
		!strings.Contains(stacks, "(*messageStore).Start") {
		t.Error("the running store's loops are not the retention alone")
	}
	inst.stop()
	startAndSubscribe(t, inst)

	stored, err := inst.store.GetAll()
	if err != nil {
		t.Fatal(err)
	}
	var kept []string
	for _, message := range stored {
		kept = append(kept, string(message.Message.Payload))
	}
	sort.Strings(kept)
	if want := []string{"recent 2", "recent 3", "recent 4"}; !slices.Equal(kept, want) {
		t.Errorf("kept %q; want %q", kept, want)
	}
}

func goroutineStacks() string {
	stacks := make([]byte, 1<<22)
	return string(stacks[:runtime.Stack(stacks, true)])
}

// A port that a relay node of this same program holds is no other program's: a second node of the
// process configured with it takes another port and says so as information, not as a warning of
// another program; once the first node has stopped, a node configured with that port gets it.
func TestAPortThisProgramsOwnNodeHoldsIsNotTakenForAnotherProgramsAndComesBack(t *testing.T) {
	records := captureRecords(t, zapcore.InfoLevel)
	first := newConfiguredInstance(t, `{"host":"127.0.0.1","port":0,"logLevel":"info"}`)
	if err := first.start(); err != nil {
		t.Fatal(err)
	}
	port := nodePort(t, first)
	config := fmt.Sprintf(`{"host":"127.0.0.1","port":%s,"logLevel":"info"}`, port)
	second := newConfiguredInstance(t, config)
	if err := second.start(); err != nil {
		t.Fatal(err)
	}
	if got := nodePort(t, second); got == port {
		t.Fatalf("the second node listens on the first one's port %s", port)
	}
	told := false
	for _, record := range records() {
		if strings.Contains(record.text, "in use by another program") {
			t.Errorf("a port of this program's own node reported as another program's: %s", record.text)
		}
		if strings.Contains(record.text, "still held by this program's other relay node") {
			told = record.level == zapcore.InfoLevel
		}
	}
	if !told {
		t.Error("the port taken instead was not told as information")
	}
	second.stop()

	first.stop()
	third := newConfiguredInstance(t, config)
	if err := third.start(); err != nil {
		t.Fatal(err)
	}
	if got := nodePort(t, third); got != port {
		t.Errorf("a node configured with the stopped node's port %s listens on %s", port, got)
	}
}

// A node that listens on every interface, as the wallet's does, also advertises one concrete
// address at the same port, which the library tries to listen on as well and the system refuses:
// the wildcard socket takes those connections already. That refusal is no warning of a port in
// use, which read as if another program held the node's own port.
func TestANodeOnEveryInterfaceWarnsOfNoPortInUseForItsOwnAdvertisedAddress(t *testing.T) {
	records := captureRecords(t, zapcore.InfoLevel)
	inst := newConfiguredInstance(t, `{"host":"0.0.0.0","port":0,"logLevel":"info"}`)
	if err := inst.start(); err != nil {
		t.Fatal(err)
	}
	for _, record := range records() {
		if record.level >= zapcore.WarnLevel && strings.Contains(record.text, "in use") {
			t.Errorf("warned: %s %s", record.source, record.text)
		}
	}
	inst.stop()
}
