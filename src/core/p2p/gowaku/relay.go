package main

import (
	"context"
	"encoding/json"
	"errors"
	"slices"
	"time"

	"github.com/waku-org/go-waku/waku/v2/node"
	"github.com/waku-org/go-waku/waku/v2/protocol"
	"github.com/waku-org/go-waku/waku/v2/protocol/relay"
)

type filterJSON struct {
	PubsubTopic   string   `json:"pubsubTopic"`
	ContentTopics []string `json:"contentTopics"`
}

func parseFilter(text string) (filterJSON, error) {
	var filter filterJSON
	err := json.Unmarshal([]byte(text), &filter)
	return filter, err
}

type messageEvent struct {
	MessageID   string     `json:"messageId"`
	PubsubTopic string     `json:"pubsubTopic"`
	Message     messageOut `json:"wakuMessage"`
}

func (inst *instance) publish(messageText, pubsubTopic string, timeoutMs int) (string, error) {
	msg, err := parseMessage(messageText)
	if err != nil {
		return "", err
	}
	wakuNode, running, err := inst.runningNode()
	if err != nil {
		return "", err
	}
	ctx, cancel := withTimeout(running, timeoutMs)
	defer cancel()
	if pubsubTopic != "" {
		awaitTopicPeers(ctx, wakuNode, pubsubTopic)
	}
	hash, err := wakuNode.Relay().Publish(ctx, msg, relay.WithPubSubTopic(pubsubTopic))
	if err != nil {
		return "", err
	}
	return hash.String(), nil
}

// A connection is reported as soon as it is made, while the peer's subscriptions reach this node a
// moment later: a message published in between reaches nobody and is lost for good (say the
// withdrawal of an order sent right after connecting). While peers are connected but none is known
// on the topic yet, the publish waits for one, at most topicPeerWait; with no peer at all it goes
// out at once, since nobody could receive it anyway.
const topicPeerWait = 5 * time.Second

func awaitTopicPeers(ctx context.Context, wakuNode *node.WakuNode, pubsubTopic string) {
	deadline := time.Now().Add(topicPeerWait)
	for len(wakuNode.Relay().PubSub().ListPeers(pubsubTopic)) == 0 && len(wakuNode.Host().Network().Peers()) > 0 {
		if time.Now().After(deadline) {
			return
		}
		select {
		case <-ctx.Done():
			return
		case <-time.After(50 * time.Millisecond):
		}
	}
}

// withFilter runs fn with the parsed filter while holding the node's run state, or fails when the
// node does not run.
func (inst *instance) withFilter(filterText string, fn func(filterJSON) error) error {
	filter, err := parseFilter(filterText)
	if err != nil {
		return err
	}
	inst.mutex.Lock()
	defer inst.mutex.Unlock()
	if !inst.running {
		return errors.New("node is not started")
	}
	return fn(filter)
}

func (inst *instance) subscribe(filterText string) error {
	return inst.withFilter(filterText, func(filter filterJSON) error {
		cf := protocol.NewContentFilter(filter.PubsubTopic, filter.ContentTopics...)
		subs, err := inst.node.Relay().Subscribe(inst.ctx, cf)
		if err != nil {
			return err
		}
		for _, sub := range subs {
			inst.subs = append(inst.subs, sub)
			inst.workers.Add(1)
			go inst.forwardMessages(inst.ctx, sub)
		}
		return nil
	})
}

func (inst *instance) forwardMessages(ctx context.Context, sub *relay.Subscription) {
	defer inst.workers.Done()
	for {
		select {
		case <-ctx.Done():
			return
		case envelope, ok := <-sub.Ch:
			if !ok {
				return
			}
			inst.events.push("message", messageEvent{
				MessageID:   envelope.Hash().String(),
				PubsubTopic: envelope.PubsubTopic(),
				Message:     toMessageOut(envelope.Message()),
			})
		}
	}
}

// unsubscribe ends the subscriptions on the filter's pubsub topic whose content topics are among
// the given ones; with no content topics, every subscription on that pubsub topic.
func (inst *instance) unsubscribe(filterText string) error {
	return inst.withFilter(filterText, func(filter filterJSON) error {
		wanted := protocol.NewContentTopicSet(filter.ContentTopics...)
		kept := inst.subs[:0]
		for _, sub := range inst.subs {
			cf := sub.ContentFilter()
			matches := filter.PubsubTopic == "" || cf.PubsubTopic == filter.PubsubTopic
			if matches && len(wanted) != 0 {
				for topic := range cf.ContentTopics {
					if _, ok := wanted[topic]; !ok {
						matches = false
					}
				}
			}
			if !matches {
				kept = append(kept, sub)
				continue
			}
			if err := inst.node.Relay().Unsubscribe(inst.ctx, cf); err != nil {
				return err
			}
		}
		inst.subs = kept
		return nil
	})
}

type peerJSON struct {
	PeerID       string   `json:"peerID"`
	Protocols    []string `json:"protocols"`
	Addrs        []string `json:"addrs"`
	Connected    bool     `json:"connected"`
	PubsubTopics []string `json:"pubsubTopics"`
	// One of the nodes the configuration names: they keep the network's history, which a peer
	// met through discovery (another user's wallet) need not hold.
	Bootstrap bool `json:"bootstrap"`
}

func (inst *instance) peers() (string, error) {
	wakuNode, _, err := inst.runningNode()
	if err != nil {
		return "", err
	}
	peers, err := wakuNode.Peers()
	if err != nil {
		return "", err
	}
	list := make([]peerJSON, 0, len(peers))
	for _, p := range peers {
		entry := peerJSON{PeerID: p.ID.String(), Connected: p.Connected,
			Protocols: []string{}, Addrs: []string{}, PubsubTopics: []string{},
			Bootstrap: slices.Contains(inst.bootstrapPeers, p.ID)}
		for _, id := range p.Protocols {
			entry.Protocols = append(entry.Protocols, string(id))
		}
		for _, addr := range p.Addrs {
			entry.Addrs = append(entry.Addrs, addr.String())
		}
		entry.PubsubTopics = append(entry.PubsubTopics, p.PubsubTopics...)
		list = append(list, entry)
	}
	return marshalJSON(list)
}

func (inst *instance) peerCount() (int, error) {
	wakuNode, _, err := inst.runningNode()
	if err != nil {
		return 0, err
	}
	return wakuNode.PeerCount(), nil
}
