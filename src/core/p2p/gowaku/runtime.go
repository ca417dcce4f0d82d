package main

import (
	"os"
	"runtime"
)

// relayProcessors is how many threads at most run the node library's Go code at once. An idle
// node's work is a few timers and pings a second, yet with one processor per core each of its
// wake-ups woke further threads that looked for work and found none: an idle wallet's Go threads
// woke 25 to 29 times a second with six processors, 22 to 24 with two. One processor is not safe:
// the first node of a process then dialled the bootstrap node it had discovered only five to seven
// seconds later, so what it published meanwhile reached no peer (the relay network test failed
// three runs of three); with two the relay tests passed on a loaded machine.
const relayProcessors = 2

// The host's own GOMAXPROCS, when set, wins.
func init() {
	if os.Getenv("GOMAXPROCS") == "" && runtime.GOMAXPROCS(0) > relayProcessors {
		runtime.GOMAXPROCS(relayProcessors)
	}
}
