package main

import (
	"encoding/json"

	"github.com/libp2p/go-libp2p/core/peer"
	"github.com/waku-org/go-waku/waku/v2/protocol/legacy_store"
	storepb "github.com/waku-org/go-waku/waku/v2/protocol/legacy_store/pb"
)

// A history answer is gathered page by page up to this many pages, so one query cannot grow
// without a bound.
const (
	storePageSize = legacy_store.MaxPageSize
	storeMaxPages = 100
)

type cursorJSON struct {
	Digest       []byte `json:"digest"`
	ReceiverTime int64  `json:"receiverTime"`
	SenderTime   int64  `json:"senderTime"`
	PubsubTopic  string `json:"pubsubTopic"`
}

type storeQueryJSON struct {
	PubsubTopic   string   `json:"pubsubTopic"`
	StartTime     *int64   `json:"startTime"`
	EndTime       *int64   `json:"endTime"`
	ContentTopics []string `json:"contentTopics"`
	PagingOptions struct {
		PageSize *int32      `json:"pageSize"`
		Cursor   *cursorJSON `json:"cursor"`
		Forward  *bool       `json:"forward"`
	} `json:"pagingOptions"`
}

type storeReply struct {
	Messages []messageOut `json:"messages"`
}

// storeQuery asks a store peer (the given one, or one the node picks) for the messages of the
// query and answers every page of them, oldest first unless the query asks otherwise.
func (inst *instance) storeQuery(queryText, peerID string, timeoutMs int) (string, error) {
	var query storeQueryJSON
	if err := json.Unmarshal([]byte(queryText), &query); err != nil {
		return "", err
	}
	wakuNode, running, err := inst.runningNode()
	if err != nil {
		return "", err
	}
	ctx, cancel := withTimeout(running, timeoutMs)
	defer cancel()

	pageSize := uint64(storePageSize)
	if size := query.PagingOptions.PageSize; size != nil && *size > 0 && uint64(*size) < pageSize {
		pageSize = uint64(*size)
	}
	forward := true
	if query.PagingOptions.Forward != nil {
		forward = *query.PagingOptions.Forward
	}
	options := []legacy_store.HistoryRequestOption{
		legacy_store.WithAutomaticRequestID(),
		legacy_store.WithPaging(forward, pageSize),
	}
	if c := query.PagingOptions.Cursor; c != nil {
		options = append(options, legacy_store.WithCursor(&storepb.Index{
			Digest: c.Digest, ReceiverTime: c.ReceiverTime, SenderTime: c.SenderTime, PubsubTopic: c.PubsubTopic}))
	}
	if peerID != "" {
		id, err := peer.Decode(peerID)
		if err != nil {
			return "", err
		}
		options = append(options, legacy_store.WithPeer(id))
	} else {
		options = append(options, legacy_store.WithAutomaticPeerSelection())
	}

	result, err := wakuNode.LegacyStore().Query(ctx, legacy_store.Query{
		PubsubTopic:   query.PubsubTopic,
		ContentTopics: query.ContentTopics,
		StartTime:     query.StartTime,
		EndTime:       query.EndTime,
	}, options...)
	if err != nil {
		return "", err
	}
	reply := storeReply{Messages: []messageOut{}}
	for page := 0; page < storeMaxPages; page++ {
		more, err := result.Next(ctx)
		if err != nil {
			return "", err
		}
		if !more {
			break
		}
		for _, msg := range result.GetMessages() {
			reply.Messages = append(reply.Messages, toMessageOut(msg))
		}
	}
	return marshalJSON(reply)
}
