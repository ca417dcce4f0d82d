package main

import (
	"runtime"
	"strings"
	"testing"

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

// With no node, no connection manager runs; a host built from the library's default options gets
// a manager of its own, which its close ends.
func TestNoConnectionManagerRunsWithoutAHostAndNoneIsShared(t *testing.T) {
	if running := runningConnectionManagers(); running != 0 {
		t.Fatalf("%d connection managers run with no node", running)
	}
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
	if running := runningConnectionManagers(); running != 2 {
		t.Fatalf("%d connection managers run for two hosts", running)
	}
	first.ConnManager.Close()
	second.ConnManager.Close()
	if running := runningConnectionManagers(); running != 0 {
		t.Fatalf("%d connection managers still run after their close", running)
	}
}
