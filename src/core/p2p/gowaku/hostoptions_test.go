package main

import (
	"runtime"
	"strings"
	"testing"
	"time"

	"github.com/libp2p/go-libp2p"

	"github.com/waku-org/go-waku/waku/v2/node"
)

// runningConnectionManagers counts the connection managers whose background loop runs in this
// process.
func runningConnectionManagers() int {
	stacks := make([]byte, 1<<22)
	stacks = stacks[:runtime.Stack(stacks, true)]
	return strings.Count(string(stacks), "connmgr.(*BasicConnMgr).background")
}

// expectConnectionManagers waits a little for a manager's loop to start or end and fails unless
// `want` run then.
func expectConnectionManagers(t *testing.T, want int, what string) {
	t.Helper()
	deadline := time.Now().Add(5 * time.Second)
	running := runningConnectionManagers()
	for running != want && time.Now().Before(deadline) {
		time.Sleep(10 * time.Millisecond)
		running = runningConnectionManagers()
	}
	if running != want {
		t.Fatalf("%d connection managers run %s, not %d", running, what, want)
	}
}

// With no node, no connection manager runs; a host built from the library's default options gets
// a manager of its own, which its close ends.
func TestNoConnectionManagerRunsWithoutAHostAndNoneIsShared(t *testing.T) {
	expectConnectionManagers(t, 0, "with no node")
	var first, second libp2p.Config
	for _, config := range []*libp2p.Config{&first, &second} {
		for _, option := range node.DefaultLibP2POptions {
			if err := option(config); err != nil {
				t.Fatal(err)
			}
		}
	}
	if first.ConnManager == nil || first.ConnManager == second.ConnManager {
		t.Fatalf("hosts built from the default options share a connection manager or have none")
	}
	expectConnectionManagers(t, 2, "for two hosts")
	first.ConnManager.Close()
	second.ConnManager.Close()
	expectConnectionManagers(t, 0, "after their close")
}
