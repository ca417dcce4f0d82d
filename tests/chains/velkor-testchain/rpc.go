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
	ID     int             `json:"id"`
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

// batch makes one call of method per entry of params in a single request, and decodes the
// answer to params[i] into outs[i]. btcd closes its connection after every request, so a run
// of calls costs both sides a connection each when made one by one.
func (c *rpcClient) batch(method string, params [][]any, outs []any) error {
	if len(params) == 0 {
		return nil
	}
	calls := make([]map[string]any, len(params))
	for i, p := range params {
		calls[i] = map[string]any{"jsonrpc": "2.0", "id": i, "method": method, "params": p}
	}
	var replies []rpcReply
	if err := c.post(method, calls, &replies); err != nil {
		return err
	}
	answered := make([]bool, len(params))
	for i := range replies {
		id := replies[i].ID
		if id < 0 || id >= len(params) || answered[id] {
			return fmt.Errorf("%s: answer with an unknown id %d", method, id)
		}
		answered[id] = true
		if err := replies[i].decode(outs[id]); err != nil {
			return err
		}
	}
	if len(replies) != len(params) {
		return fmt.Errorf("%s: %d answers to %d calls", method, len(replies), len(params))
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
