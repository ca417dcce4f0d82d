package main

import (
	"context"
	"crypto/ed25519"
	"crypto/rand"
	"crypto/tls"
	"crypto/x509"
	"encoding/json"
	"errors"
	"fmt"
	"math/big"
	"net/http"
	"os"
	"path/filepath"
	"strconv"
	"time"

	"golang.org/x/crypto/sha3"
)

type moneroChain struct {
	node    *child
	rpc     *rpcClient
	rpcRoot string
	port    int
	address string
	control *controlServer
}

// moneroAddress makes a standard main-network address (the format regtest uses) from two
// fresh public keys. Nobody holds its spend key: it only receives mined coins.
func moneroAddress() (string, error) {
	var data []byte
	data = append(data, 0x12) // main-network standard address prefix, as a one-byte varint
	for i := 0; i < 2; i++ {
		pub, _, err := ed25519.GenerateKey(rand.Reader)
		if err != nil {
			return "", err
		}
		data = append(data, pub...)
	}
	k := sha3.NewLegacyKeccak256()
	k.Write(data)
	data = append(data, k.Sum(nil)[:4]...)
	return moneroBase58(data), nil
}

// moneroBase58 encodes in 8-byte blocks of 11 characters; a shorter last block gets the
// length its byte count needs.
func moneroBase58(data []byte) string {
	const alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"
	sizes := []int{0, 2, 3, 5, 6, 7, 9, 10, 11}
	var out []byte
	for i := 0; i < len(data); i += 8 {
		end := min(i+8, len(data))
		n := new(big.Int).SetBytes(data[i:end])
		block := make([]byte, sizes[end-i])
		for j := range block {
			block[j] = alphabet[0]
		}
		base := big.NewInt(58)
		for j := len(block) - 1; j >= 0 && n.Sign() > 0; j-- {
			m := new(big.Int)
			n.DivMod(n, base, m)
			block[j] = alphabet[m.Int64()]
		}
		out = append(out, block...)
	}
	return string(out)
}

func startMonero(ctx context.Context, o options) (chain, error) {
	address, err := moneroAddress()
	if err != nil {
		return nil, err
	}
	ports, err := freePorts(2)
	if err != nil {
		return nil, err
	}
	// --keep-fakechain: a regtest daemon otherwise deletes its chain when it starts and when it
	// stops, and tests start from a copy of a chain mined once.
	args := []string{"--regtest", "--keep-fakechain", "--offline", "--no-igd", "--no-zmq", "--fixed-difficulty", "1", "--non-interactive",
		"--data-dir", filepath.Join(o.dir, "monerod"), "--log-file", filepath.Join(o.dir, "monerod.log"),
		"--rpc-bind-ip", "127.0.0.1", "--rpc-bind-port", strconv.Itoa(ports[0]),
		"--p2p-bind-ip", "127.0.0.1", "--p2p-bind-port", strconv.Itoa(ports[1]),
		// Every wallet of a test, its wallet-rpc processes and the test itself reach the daemon
		// from 127.0.0.1: at the default of 25 connections per private address, a case with many
		// wallets at once has new connections closed unanswered.
		"--rpc-max-connections-per-private-ip", "1000", "--rpc-max-connections", "1000"}
	scheme := "http"
	var roots *x509.CertPool
	if o.rpcSSLCert != "" || o.rpcSSLKey != "" || o.rpcSSLCA != "" {
		if o.rpcSSLCert == "" || o.rpcSSLKey == "" || o.rpcSSLCA == "" {
			return nil, errors.New("--rpc-ssl-cert, --rpc-ssl-key and --rpc-ssl-ca go together")
		}
		pem, err := os.ReadFile(o.rpcSSLCA)
		if err != nil {
			return nil, err
		}
		roots = x509.NewCertPool()
		if !roots.AppendCertsFromPEM(pem) {
			return nil, fmt.Errorf("no certificate in %s", o.rpcSSLCA)
		}
		scheme = "https"
		args = append(args, "--rpc-ssl", "enabled", "--rpc-ssl-certificate", o.rpcSSLCert,
			"--rpc-ssl-private-key", o.rpcSSLKey)
	} else {
		// The daemon's default offers TLS on the same port with a certificate it makes at every
		// start in a fresh folder, an RSA key that costs it about half of its start's CPU time;
		// the tests reach it over plain HTTP.
		args = append(args, "--rpc-ssl", "disabled")
	}
	node, err := startChild("monerod", filepath.Join(o.dir, "monerod.out"), args...)
	if err != nil {
		return nil, err
	}
	m := &moneroChain{node: node, port: ports[0], address: address,
		rpcRoot: fmt.Sprintf("%s://127.0.0.1:%d", scheme, ports[0])}
	m.rpc = newRPCClient(m.rpcRoot+"/json_rpc", "", "", "2.0")
	if roots != nil {
		// The launcher checks the daemon's certificate as a client of the run's CA would.
		m.rpc.http.Transport = &http.Transport{TLSClientConfig: &tls.Config{RootCAs: roots, MinVersion: tls.VersionTLS12}}
	}
	if err := waitReady(ctx, node, o.timeout, func() error {
		var info struct {
			Status string `json:"status"`
		}
		if err := m.rpc.call("get_info", map[string]any{}, &info); err != nil {
			return err
		}
		if info.Status != "OK" {
			return fmt.Errorf("status %q", info.Status)
		}
		return nil
	}); err != nil {
		node.Stop(10 * time.Second)
		return nil, err
	}
	m.control, err = startControl(map[string]controlHandler{
		"mine": func(p json.RawMessage) (any, error) {
			var req struct {
				Blocks  int    `json:"blocks"`
				Address string `json:"address"`
			}
			if err := json.Unmarshal(p, &req); err != nil {
				return nil, err
			}
			if req.Blocks <= 0 {
				req.Blocks = 1
			}
			if req.Address == "" {
				req.Address = m.address
			}
			var r struct {
				Height int64 `json:"height"`
			}
			if err := m.rpc.call("generateblocks", map[string]any{"amount_of_blocks": req.Blocks,
				"wallet_address": req.Address}, &r); err != nil {
				return nil, err
			}
			return r.Height, nil
		},
	})
	if err != nil {
		node.Stop(10 * time.Second)
		return nil, err
	}
	return m, nil
}

func (m *moneroChain) Endpoints() map[string]any {
	return map[string]any{"rpc": m.rpcRoot, "daemon_address": "127.0.0.1:" + strconv.Itoa(m.port),
		"control": m.control.url(), "mining_address": m.address, "node_pid": m.node.cmd.Process.Pid}
}

func (m *moneroChain) Stop() {
	m.control.close()
	m.node.Stop(30 * time.Second)
}
