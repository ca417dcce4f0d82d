package main

import (
	"time"

	pubsub "github.com/libp2p/go-libp2p-pubsub"

	waku_proto "github.com/waku-org/go-waku/waku/v2/protocol"
)

// relayHeartbeat is how often the relay repairs its mesh and gossips about the messages it has
// seen. A message does not wait for it: the node's own go to every peer on the topic and a peer's
// to the mesh peers when they arrive. At the library's 1 s the heartbeat was the largest share of
// an idle wallet's wake-ups; a peer that joins is taken into the mesh by its own heartbeat too.
const relayHeartbeat = 5 * time.Second

// relayOptions are the relay's gossip parameters: the node library's own (its mesh degrees,
// backoffs and history) with the heartbeat above. The parameters replace the library's as a
// whole, so its values are repeated here.
func relayOptions() []pubsub.Option {
	params := pubsub.DefaultGossipSubParams()
	params.PruneBackoff = time.Minute
	params.UnsubscribeBackoff = 5 * time.Second
	params.GossipFactor = 0.25
	params.D = waku_proto.GossipSubDMin
	params.Dlo = 4
	params.Dhi = 8
	params.Dout = 3
	params.Dlazy = waku_proto.GossipSubDMin
	params.HeartbeatInterval = relayHeartbeat
	params.HistoryLength = 6
	params.HistoryGossip = 3
	params.FanoutTTL = time.Minute
	return []pubsub.Option{pubsub.WithGossipSubParams(params)}
}
