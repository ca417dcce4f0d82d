package main

// A stock Electrum server (ElectrumX, from PyPI) over the local btcd, for tests that must also pass
// against a server this project did not write. ElectrumX talks to its node through the RPC of
// Bitcoin Core; btcd answers most of it, and coreAdapter, an HTTP JSON-RPC front on 127.0.0.1,
// covers what btcd lacks:
//
//   - getnetworkinfo: missing in btcd; answered with a node version ElectrumX accepts (31.0) and
//     btcd's relay fee from getinfo.
//   - getindexinfo: missing; btcd runs with --txindex and --addrindex, so both indexes ElectrumX
//     asks for are reported synced.
//   - getmempoolinfo: missing; the fee fields are btcd's relay fee, the size its mempool's.
//   - estimatesmartfee: missing; answered from estimatefee (or the rate a test fixed), with Core's
//     "errors" form when there is no estimate, which ElectrumX passes on as -1.
//   - getblock with a boolean verbosity: btcd takes only the number (false is 0, true is 1).
//   - sendrawtransaction: goes through the launcher's own broadcast, which refuses non-final
//     transactions as the real network does (btcd's regtest miner stalls on them).
//   - batches (a JSON array of calls): answered here call by call.
//
// Everything else is passed to btcd unchanged. The adapter checks the credentials it gave
// ElectrumX.

import (
	"context"
	"crypto/ecdsa"
	"crypto/subtle"
	"crypto/tls"
	"crypto/x509"
	"encoding/hex"
	"encoding/json"
	"encoding/pem"
	"fmt"
	"io"
	"net"
	"net/http"
	"os"
	"path/filepath"
	"strconv"
	"sync"
	"time"
)

type coreAdapter struct {
	b          *bitcoinChain
	listener   net.Listener
	http       *http.Server
	user, pass string
}

func startCoreAdapter(b *bitcoinChain) (*coreAdapter, error) {
	l, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		return nil, err
	}
	a := &coreAdapter{b: b, listener: l, user: "electrumx", pass: randomHex(16)}
	a.http = &http.Server{Handler: http.HandlerFunc(a.serve), ReadHeaderTimeout: 10 * time.Second}
	go func() { _ = a.http.Serve(l) }()
	return a, nil
}

// url is the daemon address ElectrumX is given, credentials included.
func (a *coreAdapter) url() string {
	return fmt.Sprintf("http://%s:%s@%s/", a.user, a.pass, a.listener.Addr().String())
}

func (a *coreAdapter) close() { _ = a.http.Close() }

type coreCall struct {
	ID     json.RawMessage   `json:"id"`
	Method string            `json:"method"`
	Params []json.RawMessage `json:"params"`
}

func (a *coreAdapter) serve(w http.ResponseWriter, r *http.Request) {
	user, pass, ok := r.BasicAuth()
	if !ok || subtle.ConstantTimeCompare([]byte(user), []byte(a.user)) != 1 ||
		subtle.ConstantTimeCompare([]byte(pass), []byte(a.pass)) != 1 {
		http.Error(w, "unauthorized", http.StatusUnauthorized)
		return
	}
	body, err := io.ReadAll(io.LimitReader(r.Body, 64<<20))
	if err != nil {
		http.Error(w, err.Error(), http.StatusBadRequest)
		return
	}
	var out any
	var batch []coreCall
	if json.Unmarshal(body, &batch) == nil {
		replies := make([]map[string]any, len(batch))
		var wg sync.WaitGroup
		slots := make(chan struct{}, 8)
		for i := range batch {
			wg.Add(1)
			slots <- struct{}{}
			go func(i int) {
				defer wg.Done()
				replies[i] = a.answer(batch[i])
				<-slots
			}(i)
		}
		wg.Wait()
		out = replies
	} else {
		var call coreCall
		if err := json.Unmarshal(body, &call); err != nil {
			http.Error(w, "parse error", http.StatusBadRequest)
			return
		}
		out = a.answer(call)
	}
	data, _ := json.Marshal(out)
	w.Header().Set("Content-Type", "application/json")
	_, _ = w.Write(data)
}

func (a *coreAdapter) answer(call coreCall) map[string]any {
	result, err := a.dispatch(call.Method, call.Params)
	reply := map[string]any{"id": call.ID, "result": result, "error": nil}
	if err != nil {
		reply["result"] = nil
		if rerr, ok := err.(*rpcError); ok {
			reply["error"] = rerr
		} else {
			reply["error"] = &rpcError{Code: -1, Message: err.Error()}
		}
	}
	return reply
}

func (a *coreAdapter) dispatch(method string, params []json.RawMessage) (any, error) {
	b := a.b
	relay := 0.0
	switch method {
	case "getnetworkinfo", "getmempoolinfo":
		relay = b.relayFee()
	}
	switch method {
	case "getnetworkinfo":
		return map[string]any{"version": 310000, "subversion": "/btcd-adapter/", "protocolversion": 70016,
			"relayfee": relay, "incrementalfee": relay, "networks": []any{}, "warnings": ""}, nil
	case "getindexinfo":
		h := b.ix.height()
		return map[string]any{"txindex": map[string]any{"synced": true, "best_block_height": h},
			"txospenderindex": map[string]any{"synced": true, "best_block_height": h}}, nil
	case "getmempoolinfo":
		var ids []string
		if err := b.rpc.call("getrawmempool", []any{false}, &ids); err != nil {
			return nil, err
		}
		return map[string]any{"loaded": true, "size": len(ids), "bytes": 0, "usage": 0, "maxmempool": 300000000,
			"mempoolminfee": relay, "minrelaytxfee": relay, "incrementalrelayfee": relay}, nil
	case "estimatesmartfee":
		blocks := 1
		if len(params) > 0 {
			_ = json.Unmarshal(params[0], &blocks)
		}
		rate, err := b.estimateFee(blocks)
		if err != nil {
			return nil, err
		}
		if rate > 0 {
			return map[string]any{"feerate": rate, "blocks": blocks}, nil
		}
		return map[string]any{"errors": []string{"Insufficient data or no feerate found"}, "blocks": blocks}, nil
	case "getblock":
		if len(params) > 1 {
			var verbose bool
			if json.Unmarshal(params[1], &verbose) == nil {
				n := 0
				if verbose {
					n = 1
				}
				params[1] = json.RawMessage(strconv.Itoa(n))
			}
		}
	case "sendrawtransaction":
		var rawHex string
		if len(params) == 0 || json.Unmarshal(params[0], &rawHex) != nil {
			return nil, &rpcError{Code: -22, Message: "TX decode failed"}
		}
		raw, err := hex.DecodeString(rawHex)
		if err != nil {
			return nil, &rpcError{Code: -22, Message: "TX decode failed"}
		}
		txid, err := b.broadcast(raw)
		if err != nil {
			return nil, &rpcError{Code: -26, Message: err.Error()}
		}
		return txid, nil
	}
	var result json.RawMessage
	forwarded := make([]any, len(params))
	for i, p := range params {
		forwarded[i] = p
	}
	if err := b.rpc.call(method, forwarded, &result); err != nil {
		return nil, err
	}
	return result, nil
}

// electrumX is one ElectrumX process serving the chain through the adapter.
type electrumX struct {
	adapter *coreAdapter
	node    *child
	wss     string // wss://127.0.0.1:PORT
	tcp     string // 127.0.0.1:PORT, one JSON message per line
}

// startElectrumX runs the ElectrumX program at path over the chain, with the front's TLS
// certificate, and waits until it has caught up with the node's tip.
func startElectrumX(ctx context.Context, b *bitcoinChain, path, dir string, cert tls.Certificate, timeout time.Duration) (*electrumX, error) {
	certFile, keyFile, err := writeServerPEM(dir, cert)
	if err != nil {
		return nil, err
	}
	adapter, err := startCoreAdapter(b)
	if err != nil {
		return nil, err
	}
	ports, err := freePorts(2)
	if err != nil {
		adapter.close()
		return nil, err
	}
	data := filepath.Join(dir, "electrumx")
	if err := os.MkdirAll(data, 0o700); err != nil {
		adapter.close()
		return nil, err
	}
	x := &electrumX{adapter: adapter, wss: fmt.Sprintf("wss://127.0.0.1:%d", ports[0]),
		tcp: fmt.Sprintf("127.0.0.1:%d", ports[1])}
	env := append(os.Environ(),
		"COIN=Bitcoin", "NET=regtest", "DB_DIRECTORY="+data, "DAEMON_URL="+adapter.url(),
		fmt.Sprintf("SERVICES=wss://127.0.0.1:%d,tcp://127.0.0.1:%d", ports[0], ports[1]),
		"SSL_CERTFILE="+certFile, "SSL_KEYFILE="+keyFile,
		// Nothing leaves the machine: no peers are looked for or told about.
		"PEER_DISCOVERY=off", "PEER_ANNOUNCE=", "REPORT_SERVICES=",
		// Tests mine on demand and wait for the result; a stock server looks every 5 s.
		"DAEMON_POLL_INTERVAL_BLOCKS=200", "DAEMON_POLL_INTERVAL_MEMPOOL=200",
		"DB_ENGINE=leveldb", "ALLOW_ROOT=1", "CACHE_MB=200", "LOG_LEVEL=info")
	x.node, err = startChildEnv(path, filepath.Join(dir, "electrumx.log"), env)
	if err != nil {
		adapter.close()
		return nil, err
	}
	tip := b.ix.height()
	probe := func() error {
		c, err := net.DialTimeout("tcp", x.tcp, time.Second)
		if err != nil {
			return err
		}
		defer c.Close()
		_ = c.SetDeadline(time.Now().Add(2 * time.Second))
		_, _ = c.Write([]byte(`{"id":1,"method":"server.version","params":["probe","1.4"]}` + "\n" +
			`{"id":2,"method":"blockchain.headers.subscribe","params":[]}` + "\n"))
		buf := make([]byte, 4096)
		got := ""
		for {
			n, err := c.Read(buf)
			got += string(buf[:n])
			var tipReply struct {
				Result struct {
					Height int32 `json:"height"`
				} `json:"result"`
			}
			for _, line := range splitLines(got) {
				if json.Unmarshal([]byte(line), &tipReply) == nil && tipReply.Result.Height >= tip {
					return nil
				}
			}
			if err != nil {
				return fmt.Errorf("electrumx not at height %d yet", tip)
			}
		}
	}
	if err := waitReady(ctx, x.node, timeout, probe); err != nil {
		x.stop()
		return nil, err
	}
	return x, nil
}

func (x *electrumX) stop() {
	if x == nil {
		return
	}
	x.node.Stop(20 * time.Second)
	x.adapter.close()
}

func splitLines(s string) []string {
	var lines []string
	start := 0
	for i := 0; i < len(s); i++ {
		if s[i] == '\n' {
			lines = append(lines, s[start:i])
			start = i + 1
		}
	}
	return lines
}

// writeServerPEM writes the certificate chain and its key (readable by the owner only) for a
// server program that takes files.
func writeServerPEM(dir string, cert tls.Certificate) (string, string, error) {
	var chainPEM []byte
	for _, der := range cert.Certificate {
		chainPEM = append(chainPEM, pem.EncodeToMemory(&pem.Block{Type: "CERTIFICATE", Bytes: der})...)
	}
	key, ok := cert.PrivateKey.(*ecdsa.PrivateKey)
	if !ok {
		return "", "", fmt.Errorf("unexpected key type %T", cert.PrivateKey)
	}
	keyDER, err := x509.MarshalECPrivateKey(key)
	if err != nil {
		return "", "", err
	}
	certFile, keyFile := filepath.Join(dir, "server.pem"), filepath.Join(dir, "server.key")
	if err := os.WriteFile(certFile, chainPEM, 0o644); err != nil {
		return "", "", err
	}
	if err := os.WriteFile(keyFile, pem.EncodeToMemory(&pem.Block{Type: "EC PRIVATE KEY", Bytes: keyDER}), 0o600); err != nil {
		return "", "", err
	}
	return certFile, keyFile, nil
}
