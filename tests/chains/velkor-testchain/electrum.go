package main

import (
	"bufio"
	"crypto/tls"
	"encoding/hex"
	"encoding/json"
	"errors"
	"fmt"
	"net"
	"net/http"
	"sort"
	"strconv"
	"strings"
	"sync"
	"sync/atomic"
	"time"

	"github.com/gorilla/websocket"
)

// backend is the chain an Electrum front serves: btcd behind RPC, or the in-process Orvelle chain.
type backend interface {
	index() *index
	// broadcast accepts a raw transaction or fails with the node's own text.
	broadcast(raw []byte) (string, error)
	// estimateFee answers the fee rate in coins per 1000 virtual bytes, or -1 when unknown; it
	// fails when the node cannot be asked.
	estimateFee(blocks int) (float64, error)
	relayFee() float64
}

// electrumServer speaks the Electrum protocol (JSON-RPC 2.0) on 127.0.0.1 in two framings: one
// message per WebSocket text frame over TLS, and plain TCP with one message per line, the framing
// stock desktop clients use. Like a stock server it closes a session whose first request is not
// "server.version". Tests can make it refuse broadcasts, answer given methods with an error, stall
// (read requests but answer nothing), answer another protocol version, drop every open
// connection, or lie (see lieSet). All that happens on its main endpoints only: a second pair,
// the honest endpoints, serves the same index and always tells the truth, so that a wallet can
// list a lying and an honest server of one chain.
type electrumServer struct {
	be              backend
	main, honest    endpoint
	lies            atomic.Pointer[lieSet]
	refuseBroadcast atomic.Bool
	stall           atomic.Bool
	refusedMu       sync.Mutex
	refused         map[string]bool // methods answered with an error while set
	protocol        atomic.Value    // string: the version answered whatever the client asks; "" negotiates
	mu              sync.Mutex
	conns           map[net.Conn]bool // open connection -> of the honest endpoints
	requests        atomic.Int64      // those the main endpoints read
}

// endpoint is one WebSocket-over-TLS and one line-framed TCP listener of the front.
type endpoint struct {
	listener    net.Listener
	tcpListener net.Listener
	http        *http.Server
}

// The protocol versions the front speaks.
const (
	protocolMin = "1.4"
	protocolMax = "1.4"
)

func startElectrum(be backend, cert tls.Certificate) (*electrumServer, error) {
	s := &electrumServer{be: be, conns: map[net.Conn]bool{}}
	s.protocol.Store("")
	s.lies.Store(emptyLies())
	var err error
	if s.main, err = s.listen(cert, false); err != nil {
		return nil, err
	}
	if s.honest, err = s.listen(cert, true); err != nil {
		s.main.close()
		return nil, err
	}
	return s, nil
}

// listen opens and serves one endpoint; sessions of an honest one neither lie nor suffer faults.
func (s *electrumServer) listen(cert tls.Certificate, honest bool) (endpoint, error) {
	l, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		return endpoint{}, err
	}
	tl, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		_ = l.Close()
		return endpoint{}, err
	}
	upgrader := websocket.Upgrader{CheckOrigin: func(*http.Request) bool { return true }}
	e := endpoint{listener: l, tcpListener: tl, http: &http.Server{
		Handler: http.HandlerFunc(func(w http.ResponseWriter, r *http.Request) {
			c, err := upgrader.Upgrade(w, r, nil)
			if err != nil {
				return
			}
			s.serveWebSocket(c, honest)
		}),
		TLSConfig:         &tls.Config{Certificates: []tls.Certificate{cert}, MinVersion: tls.VersionTLS12},
		ReadHeaderTimeout: 10 * time.Second,
	}}
	go func() { _ = e.http.ServeTLS(l, "", "") }()
	go func() {
		for {
			c, err := tl.Accept()
			if err != nil {
				return
			}
			go s.serveTCP(c, honest)
		}
	}()
	return e, nil
}

func (e endpoint) close() {
	_ = e.http.Close()
	_ = e.tcpListener.Close()
}

func (e endpoint) url() string { return "wss://" + e.listener.Addr().String() }

// tcpAddress is the host:port of the line-framed plain TCP service.
func (e endpoint) tcpAddress() string { return e.tcpListener.Addr().String() }

func (s *electrumServer) tcpAddress() string { return s.main.tcpAddress() }

func (s *electrumServer) url() string { return s.main.url() }

func (s *electrumServer) close() {
	s.main.close()
	s.honest.close()
	s.mu.Lock()
	defer s.mu.Unlock()
	for c := range s.conns {
		_ = c.Close()
	}
	s.conns = map[net.Conn]bool{}
}

// dropConnections closes every open connection of the main endpoints at once, without a closing
// handshake, the way a server that goes away looks to its clients.
func (s *electrumServer) dropConnections() int {
	s.mu.Lock()
	defer s.mu.Unlock()
	n := 0
	for c, honest := range s.conns {
		if !honest {
			_ = c.Close()
			delete(s.conns, c)
			n++
		}
	}
	return n
}

type session struct {
	s         *electrumServer
	raw       net.Conn
	write     func(data []byte) error // one whole message, line feed included
	writeMu   sync.Mutex
	subMu     sync.Mutex
	scripts   map[string]string // subscribed script hash -> last status sent
	headers   bool
	versioned bool // "server.version" came first; only the reading goroutine touches it
	honest    bool // of the honest endpoints: no lies, no faults
}

// view is the index as this session's endpoint tells it.
func (ss *session) view() frontView {
	if ss.honest {
		return frontView{ix: ss.s.be.index()}
	}
	return frontView{ix: ss.s.be.index(), lies: ss.s.lies.Load()}
}

// stalled tells whether the session reads requests without answering them.
func (ss *session) stalled() bool {
	return !ss.honest && ss.s.stall.Load()
}

func (ss *session) send(v any) {
	data, err := json.Marshal(v)
	if err != nil {
		return
	}
	ss.writeMu.Lock()
	defer ss.writeMu.Unlock()
	_ = ss.raw.SetWriteDeadline(time.Now().Add(10 * time.Second))
	_ = ss.write(append(data, '\n'))
}

func (s *electrumServer) serveWebSocket(c *websocket.Conn, honest bool) {
	ss := &session{s: s, raw: c.UnderlyingConn(), honest: honest, write: func(data []byte) error {
		return c.WriteMessage(websocket.TextMessage, data)
	}}
	c.SetReadLimit(8 << 20)
	s.serve(ss, func() ([]byte, error) {
		_, data, err := c.ReadMessage()
		return data, err
	})
}

func (s *electrumServer) serveTCP(c net.Conn, honest bool) {
	ss := &session{s: s, raw: c, honest: honest, write: func(data []byte) error {
		_, err := c.Write(data)
		return err
	}}
	r := bufio.NewReaderSize(c, 64<<10)
	s.serve(ss, func() ([]byte, error) {
		var line []byte
		for {
			part, more, err := r.ReadLine()
			if err != nil {
				return nil, err
			}
			line = append(line, part...)
			if len(line) > 8<<20 {
				return nil, errors.New("line too long")
			}
			if !more {
				return line, nil
			}
		}
	})
}

// serve runs one session: read returns the next frame (a WebSocket message or a line), which may
// hold several requests separated by line feeds.
func (s *electrumServer) serve(ss *session, read func() ([]byte, error)) {
	c := ss.raw
	s.mu.Lock()
	s.conns[c] = ss.honest
	s.mu.Unlock()
	ss.scripts = map[string]string{}
	events := s.be.index().subscribe()
	done := make(chan struct{})
	defer func() {
		close(done)
		s.be.index().unsubscribe(events)
		s.mu.Lock()
		delete(s.conns, c)
		s.mu.Unlock()
		_ = c.Close()
	}()
	go func() {
		for {
			select {
			case <-done:
				return
			case ev := <-events:
				if !ss.stalled() {
					ss.notify(ev)
				}
			}
		}
	}()
	for {
		data, err := read()
		if err != nil {
			return
		}
		// A frame may hold several requests separated by line feeds, and a line may be a batch.
		for _, line := range strings.Split(string(data), "\n") {
			if strings.TrimSpace(line) == "" {
				continue
			}
			if !ss.honest {
				s.requests.Add(1)
			}
			if ss.stalled() {
				continue
			}
			if !ss.handleLine([]byte(line)) {
				return
			}
		}
	}
}

// handleLine answers one line, a request or a batch of them (answered by one array); false ends
// the session.
func (ss *session) handleLine(line []byte) bool {
	trimmed := strings.TrimSpace(string(line))
	if !strings.HasPrefix(trimmed, "[") {
		reply, keep := ss.handle(line)
		ss.send(reply)
		return keep
	}
	var batch []json.RawMessage
	if err := json.Unmarshal(line, &batch); err != nil || len(batch) == 0 {
		ss.send(map[string]any{"jsonrpc": "2.0", "id": nil, "error": replyError{-32600, "invalid batch"}})
		return true
	}
	replies := make([]any, 0, len(batch))
	keep := true
	for _, item := range batch {
		reply, ok := ss.handle(item)
		replies = append(replies, reply)
		keep = keep && ok
	}
	ss.send(replies)
	return keep
}

type request struct {
	ID     json.RawMessage `json:"id"`
	Method string          `json:"method"`
	Params []any           `json:"params"`
}

type replyError struct {
	Code    int    `json:"code"`
	Message string `json:"message"`
}

// handle answers one request; false when the session must end after the reply.
func (ss *session) handle(line []byte) (map[string]any, bool) {
	var req request
	if err := json.Unmarshal(line, &req); err != nil {
		return map[string]any{"jsonrpc": "2.0", "id": nil, "error": replyError{-32700, "parse error"}}, true
	}
	var result any
	var rerr *replyError
	keep := true
	switch {
	case !ss.versioned && req.Method != "server.version":
		rerr, keep = &replyError{-32600, "use server.version to identify client"}, false
	case !ss.honest && ss.s.refuses(req.Method):
		rerr = &replyError{-32000, "method " + req.Method + " refused by test fault"}
	case req.Method == "server.version" && ss.versioned:
		rerr = &replyError{-32600, "server.version already sent"}
	case req.Method == "server.version":
		result, rerr = ss.negotiate(req.Params)
		keep = rerr == nil
		ss.versioned = ss.versioned || keep
	default:
		result, rerr = ss.dispatch(req.Method, req.Params)
	}
	reply := map[string]any{"jsonrpc": "2.0", "id": req.ID}
	if rerr != nil {
		reply["error"] = rerr
	} else {
		reply["result"] = result
	}
	return reply, keep
}

// negotiate answers "server.version" [client name, version or [min, max]] with the highest version
// both sides speak, or the version a test fixed.
func (ss *session) negotiate(params []any) (any, *replyError) {
	const software = "velkor-testchain 1.0"
	if fixed := ss.s.protocol.Load().(string); fixed != "" && !ss.honest {
		return []string{software, fixed}, nil
	}
	clientMin, clientMax := protocolMin, protocolMin
	if len(params) > 1 {
		switch v := params[1].(type) {
		case string:
			clientMin, clientMax = v, v
		case []any:
			if len(v) == 2 {
				lo, ok1 := v[0].(string)
				hi, ok2 := v[1].(string)
				if !ok1 || !ok2 {
					return nil, &replyError{-32602, "invalid protocol version range"}
				}
				clientMin, clientMax = lo, hi
			}
		}
	}
	if compareVersions(clientMin, protocolMax) > 0 || compareVersions(clientMax, protocolMin) < 0 {
		return nil, &replyError{1, fmt.Sprintf("unsupported protocol version: %v", params[1:])}
	}
	chosen := protocolMax
	if compareVersions(clientMax, chosen) < 0 {
		chosen = clientMax
	}
	return []string{software, chosen}, nil
}

// compareVersions orders dotted version texts numerically ("1.4" equals "1.4.0").
func compareVersions(a, b string) int {
	pa, pb := strings.Split(a, "."), strings.Split(b, ".")
	for i := 0; i < 3; i++ {
		var x, y int
		if i < len(pa) {
			x, _ = strconv.Atoi(pa[i])
		}
		if i < len(pb) {
			y, _ = strconv.Atoi(pb[i])
		}
		if x != y {
			if x < y {
				return -1
			}
			return 1
		}
	}
	return 0
}

// setProtocol fixes the version every later "server.version" answers; "" negotiates again.
func (s *electrumServer) setProtocol(version string) {
	s.protocol.Store(version)
}

// setRefusedMethods replaces the methods the front answers with an error; none when empty.
func (s *electrumServer) setRefusedMethods(methods []string) {
	refused := map[string]bool{}
	for _, m := range methods {
		refused[m] = true
	}
	s.refusedMu.Lock()
	s.refused = refused
	s.refusedMu.Unlock()
}

func (s *electrumServer) refusedMethods() []string {
	s.refusedMu.Lock()
	defer s.refusedMu.Unlock()
	methods := make([]string, 0, len(s.refused))
	for m := range s.refused {
		methods = append(methods, m)
	}
	sort.Strings(methods)
	return methods
}

func (s *electrumServer) refuses(method string) bool {
	s.refusedMu.Lock()
	defer s.refusedMu.Unlock()
	return s.refused[method]
}

func paramString(params []any, i int) (string, *replyError) {
	if i >= len(params) {
		return "", &replyError{-32602, fmt.Sprintf("missing parameter %d", i)}
	}
	s, ok := params[i].(string)
	if !ok {
		return "", &replyError{-32602, fmt.Sprintf("parameter %d must be a string", i)}
	}
	return s, nil
}

func paramInt(params []any, i int, def int) (int, *replyError) {
	if i >= len(params) {
		return def, nil
	}
	f, ok := params[i].(float64)
	if !ok || f != float64(int(f)) {
		return 0, &replyError{-32602, fmt.Sprintf("parameter %d must be an integer", i)}
	}
	return int(f), nil
}

func validScriptHash(sh string) *replyError {
	if b, err := hex.DecodeString(sh); err != nil || len(b) != 32 {
		return &replyError{-32602, "invalid script hash " + sh}
	}
	return nil
}

func (ss *session) dispatch(method string, params []any) (any, *replyError) {
	v := ss.view()
	switch method {
	case "server.ping":
		return nil, nil
	case "server.banner":
		return "velkor test chain", nil
	case "server.donation_address":
		return "", nil
	case "server.peers.subscribe":
		// A test server knows no peers and tells none.
		return []any{}, nil
	case "server.features":
		g, _ := v.ix.header(0)
		return map[string]any{"genesis_hash": g.BlockHash().String(), "hash_function": "sha256",
			"protocol_min": "1.4", "protocol_max": "1.4", "server_version": "velkor-testchain 1.0", "hosts": map[string]any{}}, nil
	case "blockchain.headers.subscribe":
		ss.subMu.Lock()
		ss.headers = true
		ss.subMu.Unlock()
		return ss.tipInfo(), nil
	case "blockchain.block.header":
		height, err := paramInt(params, 0, -1)
		if err != nil {
			return nil, err
		}
		h, ok := v.header(int32(height))
		if !ok {
			return nil, &replyError{1, fmt.Sprintf("height %d out of range", height)}
		}
		return h, nil
	case "blockchain.block.headers":
		start, err := paramInt(params, 0, -1)
		if err != nil {
			return nil, err
		}
		count, err := paramInt(params, 1, 1)
		if err != nil {
			return nil, err
		}
		var b strings.Builder
		n := 0
		for ; n < count && n < 2016; n++ {
			h, ok := v.header(int32(start + n))
			if !ok {
				break
			}
			b.WriteString(h)
		}
		return map[string]any{"count": n, "hex": b.String(), "max": 2016}, nil
	case "blockchain.scripthash.subscribe", "blockchain.scripthash.unsubscribe",
		"blockchain.scripthash.get_history", "blockchain.scripthash.get_balance",
		"blockchain.scripthash.listunspent", "blockchain.scripthash.get_mempool":
		sh, err := paramString(params, 0)
		if err != nil {
			return nil, err
		}
		if err := validScriptHash(sh); err != nil {
			return nil, err
		}
		return ss.scriptMethod(v, method, sh), nil
	case "blockchain.transaction.get":
		txid, err := paramString(params, 0)
		if err != nil {
			return nil, err
		}
		if len(params) > 1 && params[1] == true {
			return v.verbose(txid)
		}
		return v.rawTx(txid)
	case "blockchain.transaction.get_merkle":
		txid, err := paramString(params, 0)
		if err != nil {
			return nil, err
		}
		height, err := paramInt(params, 1, -1)
		if err != nil {
			return nil, err
		}
		return v.merkle(txid, int32(height))
	case "blockchain.transaction.broadcast":
		rawHex, err := paramString(params, 0)
		if err != nil {
			return nil, err
		}
		// Hidden transactions still reach the node: only what this endpoint tells is a lie.
		if !ss.honest && ss.s.refuseBroadcast.Load() {
			return nil, &replyError{1, "broadcast refused by the test server"}
		}
		raw, derr := hex.DecodeString(rawHex)
		if derr != nil {
			return nil, &replyError{1, "TX decode failed"}
		}
		txid, berr := ss.s.be.broadcast(raw)
		if berr != nil {
			return nil, &replyError{1, berr.Error()}
		}
		return txid, nil
	case "blockchain.estimatefee":
		blocks, err := paramInt(params, 0, 1)
		if err != nil {
			return nil, err
		}
		rate, ferr := ss.s.be.estimateFee(blocks)
		if ferr != nil {
			return nil, &replyError{2, "daemon error: " + ferr.Error()}
		}
		return rate, nil
	case "blockchain.relayfee":
		return ss.s.be.relayFee(), nil
	case "mempool.get_fee_histogram":
		return []any{}, nil
	}
	return nil, &replyError{-32601, "unknown method " + method}
}

func (ss *session) scriptMethod(v frontView, method, sh string) any {
	switch method {
	case "blockchain.scripthash.subscribe":
		status := v.status(sh)
		ss.subMu.Lock()
		ss.scripts[sh] = status
		ss.subMu.Unlock()
		return nullIfEmpty(status)
	case "blockchain.scripthash.unsubscribe":
		ss.subMu.Lock()
		_, had := ss.scripts[sh]
		delete(ss.scripts, sh)
		ss.subMu.Unlock()
		return had
	case "blockchain.scripthash.get_history":
		return v.history(sh)
	case "blockchain.scripthash.get_mempool":
		items := []historyItem{}
		for _, it := range v.history(sh) {
			if it.Height <= 0 {
				items = append(items, it)
			}
		}
		return items
	case "blockchain.scripthash.get_balance":
		c, u := v.balance(sh)
		return map[string]int64{"confirmed": c, "unconfirmed": u}
	default:
		return v.unspent(sh)
	}
}

func nullIfEmpty(s string) any {
	if s == "" {
		return nil
	}
	return s
}

func (ss *session) tipInfo() map[string]any {
	v := ss.view()
	height := v.ix.height()
	h, _ := v.header(height)
	return map[string]any{"height": height, "hex": h}
}

// notify pushes what a chain event changed for this session's subscriptions.
func (ss *session) notify(ev event) {
	v := ss.view()
	ss.subMu.Lock()
	headers := ss.headers
	var due [][2]string
	for sh, last := range ss.scripts {
		if !ev.scripts[sh] && !ev.newTip && !ev.recheck {
			continue
		}
		if status := v.status(sh); status != last {
			ss.scripts[sh] = status
			due = append(due, [2]string{sh, status})
		}
	}
	ss.subMu.Unlock()
	if ev.newTip && headers {
		ss.send(map[string]any{"jsonrpc": "2.0", "method": "blockchain.headers.subscribe", "params": []any{ss.tipInfo()}})
	}
	for _, d := range due {
		ss.send(map[string]any{"jsonrpc": "2.0", "method": "blockchain.scripthash.subscribe", "params": []any{d[0], nullIfEmpty(d[1])}})
	}
}

var errUnknownControl = errors.New("unknown control method")
