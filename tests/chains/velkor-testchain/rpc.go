package main

import (
	"bytes"
	"encoding/json"
	"fmt"
	"io"
	"net/http"
	"time"
)

// rpcClient speaks JSON-RPC over HTTP POST to a node on the loopback interface.
type rpcClient struct {
	url        string
	user, pass string
	version    string // "1.0" for btcd, "2.0" for geth and monerod
	http       *http.Client
}

// rpcError is an error answered by the node; its message is the node's own text.
type rpcError struct {
	Code    int    `json:"code"`
	Message string `json:"message"`
}

func (e *rpcError) Error() string { return e.Message }

func newRPCClient(url, user, pass, version string) *rpcClient {
	return &rpcClient{url: url, user: user, pass: pass, version: version,
		http: &http.Client{Timeout: 30 * time.Second}}
}

type rpcReply struct {
	ID     json.RawMessage `json:"id"`
	Result json.RawMessage `json:"result"`
	Error  *rpcError       `json:"error"`
}

func (r *rpcReply) decode(out any) error {
	if r.Error != nil {
		return r.Error
	}
	if out != nil {
		return json.Unmarshal(r.Result, out)
	}
	return nil
}

func (c *rpcClient) call(method string, params any, out any) error {
	if params == nil {
		params = []any{}
	}
	var reply rpcReply
	if err := c.post(method, map[string]any{"jsonrpc": c.version, "id": 1, "method": method, "params": params},
		&reply); err != nil {
		return err
	}
	return reply.decode(out)
}

// rpcCall is one call of a batch: its answer is decoded into out.
type rpcCall struct {
	method string
	params []any
	out    any
}

// batch makes the calls in a single request. btcd closes its connection after every request,
// so a run of calls costs both sides a connection each when made one by one. The first error
// answered is returned.
func (c *rpcClient) batch(calls []rpcCall) error {
	if len(calls) == 0 {
		return nil
	}
	request := make([]map[string]any, len(calls))
	for i, call := range calls {
		request[i] = map[string]any{"jsonrpc": "2.0", "id": i, "method": call.method, "params": call.params}
	}
	var replies []rpcReply
	if err := c.post(calls[0].method, request, &replies); err != nil {
		return err
	}
	answered := make([]bool, len(calls))
	for i := range replies {
		id := -1
		if err := json.Unmarshal(replies[i].ID, &id); err != nil || id < 0 || id >= len(calls) || answered[id] {
			return fmt.Errorf("%s: answer with an unknown id %s", calls[0].method, replies[i].ID)
		}
		answered[id] = true
		if err := replies[i].decode(calls[id].out); err != nil {
			return err
		}
	}
	if len(replies) != len(calls) {
		return fmt.Errorf("%s: %d answers to %d calls", calls[0].method, len(replies), len(calls))
	}
	return nil
}

func (c *rpcClient) post(method string, request any, reply any) error {
	body, err := json.Marshal(request)
	if err != nil {
		return err
	}
	req, err := http.NewRequest(http.MethodPost, c.url, bytes.NewReader(body))
	if err != nil {
		return err
	}
	req.Header.Set("Content-Type", "application/json")
	if c.user != "" {
		req.SetBasicAuth(c.user, c.pass)
	}
	resp, err := c.http.Do(req)
	if err != nil {
		return err
	}
	defer resp.Body.Close()
	data, err := io.ReadAll(io.LimitReader(resp.Body, 64<<20))
	if err != nil {
		return err
	}
	if err := json.Unmarshal(data, reply); err != nil {
		return fmt.Errorf("%s: http %d: %s", method, resp.StatusCode, bytes.TrimSpace(data))
	}
	return nil
}
