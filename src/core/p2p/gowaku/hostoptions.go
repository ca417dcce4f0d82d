package main

import (
	"github.com/libp2p/go-libp2p"
	"github.com/libp2p/go-libp2p/p2p/muxer/yamux"
	"github.com/libp2p/go-libp2p/p2p/net/connmgr"
	quic "github.com/libp2p/go-libp2p/p2p/transport/quic"
	"github.com/libp2p/go-libp2p/p2p/transport/tcp"
	webtransport "github.com/libp2p/go-libp2p/p2p/transport/webtransport"

	"github.com/waku-org/go-waku/waku/v2/node"
)

// The connection manager's limits: trimming starts above connHigh connections and keeps
// connLow, new connections included.
const (
	connLow  = 200
	connHigh = 300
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

// ownConnectionManager makes the manager when the host is made, so that no two hosts, nor two
// starts of one node, share one.
func ownConnectionManager(cfg *libp2p.Config) error {
	manager, err := connmgr.NewConnManager(connLow, connHigh, connmgr.WithGracePeriod(0))
	if err != nil {
		return err
	}
	return libp2p.ConnectionManager(manager)(cfg)
}
