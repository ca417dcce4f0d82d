package main

import (
	"time"

	"github.com/libp2p/go-libp2p"
	"github.com/libp2p/go-libp2p/p2p/muxer/yamux"
	"github.com/libp2p/go-libp2p/p2p/net/connmgr"
	quic "github.com/libp2p/go-libp2p/p2p/transport/quic"
	"github.com/libp2p/go-libp2p/p2p/transport/tcp"
	webtransport "github.com/libp2p/go-libp2p/p2p/transport/webtransport"

	"github.com/waku-org/go-waku/waku/v2/node"
)

// The connection manager's limits: trimming starts above connHigh connections and keeps
// connLow, new connections included. The manager looks at the count every connCheck (the
// library's 10 s): a wallet has a handful of peers, so the look finds nothing to trim, and each
// one woke the idle process.
const (
	connLow   = 200
	connHigh  = 300
	connCheck = time.Minute
)

// hostOptions are the libp2p host options of a node: the node library's own defaults (the same
// transports, user agent, muxer, NAT service and hole punching, never port mapping), except that
// each start of a host gets a connection manager of its own. The library's default list holds one
// manager for every node of the process, and a host closes its manager when it stops: two nodes
// stopping at once closed it twice, which panics, and a node started after another had stopped ran
// with a closed manager that trims no connection.
func hostOptions() []libp2p.Option {
	return []libp2p.Option{
		libp2p.ChainOptions(
			libp2p.Transport(tcp.NewTCPTransport),
			libp2p.Transport(quic.NewTransport),
			libp2p.Transport(webtransport.New),
		),
		libp2p.UserAgent(node.UserAgent),
		libp2p.Muxer("/yamux/1.0.0", yamux.DefaultTransport),
		libp2p.EnableNATService(),
		ownConnectionManager,
		libp2p.EnableHolePunching(),
	}
}

// The node library's default host options, used by a node built without options of its own, hold
// one connection manager made when the library loads. Our nodes never use it (hostOptions replaces
// the whole list), yet it runs from then on and looked at its empty count every 10 s: it is closed
// here, and the defaults become ours, so that a node built with the defaults still gets a manager
// of its own and no stop ever closes that closed one again (a second close panics).
func init() {
	var scratch libp2p.Config
	for _, option := range node.DefaultLibP2POptions {
		if err := option(&scratch); err != nil {
			break
		}
	}
	if scratch.ConnManager != nil {
		scratch.ConnManager.Close()
	}
	node.DefaultLibP2POptions = hostOptions()
}

// ownConnectionManager makes the manager when the host is made, so that no two hosts, nor two
// starts of one node, share one.
func ownConnectionManager(cfg *libp2p.Config) error {
	manager, err := connmgr.NewConnManager(connLow, connHigh, connmgr.WithGracePeriod(0), connmgr.WithSilencePeriod(connCheck))
	if err != nil {
		return err
	}
	return libp2p.ConnectionManager(manager)(cfg)
}
