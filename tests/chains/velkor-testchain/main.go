// Command velkor-testchain starts one local chain for tests and manual runs.
//
//	velkor-testchain bitcoin|orvelle|ethereum|monero --dir DIR [flags]
//
// Once the chain answers, it prints one JSON line with its endpoints on standard output; it then
// runs until SIGINT or SIGTERM (or, with --stop-on-eof, until its standard input closes) and
// stops every process it started before it exits. Children also get SIGKILL when this process
// dies, so a crashed test leaves no node behind.
package main

import (
	"context"
	"encoding/json"
	"flag"
	"fmt"
	"io"
	"os"
	"os/signal"
	"path/filepath"
	"syscall"
	"time"
)

// chain is one running chain: what to print when ready and how to stop it.
type chain interface {
	Endpoints() map[string]any
	Stop()
}

type options struct {
	dir       string
	binDir    string
	timeout   time.Duration
	chainID   uint64
	phrase    string
	accounts  int
	premine   int
	stopOnEOF bool
	// monero: the daemon serves its RPC over TLS with this certificate and key;
	// rpcSSLCA is the CA the launcher's own client trusts it through.
	rpcSSLCert string
	rpcSSLKey  string
	rpcSSLCA   string
	// ethereum: folder where geth's initialised data folder for each genesis is kept and copied
	// from; empty: geth init runs at every start.
	prepared string
	// bitcoin: the ElectrumX program to run over the chain as well, beside the front.
	electrumx string
	// bitcoin, orvelle: refuse what a node of the real network refuses to relay.
	rejectNonstandard bool
}

func main() {
	if len(os.Args) < 2 {
		fmt.Fprintln(os.Stderr, "usage: velkor-testchain bitcoin|orvelle|ethereum|monero --dir DIR [flags]")
		os.Exit(2)
	}
	kind := os.Args[1]
	fs := flag.NewFlagSet(kind, flag.ExitOnError)
	var o options
	exe, _ := os.Executable()
	fs.StringVar(&o.dir, "dir", "", "data folder of the chain (created when missing)")
	fs.StringVar(&o.binDir, "bin", filepath.Dir(exe), "folder holding btcd and geth")
	fs.DurationVar(&o.timeout, "timeout", 90*time.Second, "how long the node may take to answer")
	fs.Uint64Var(&o.chainID, "chain-id", 11155111, "ethereum: chain id of the genesis")
	fs.StringVar(&o.phrase, "phrase", defaultTestPhrase, "ethereum: phrase whose first accounts are pre-funded")
	fs.IntVar(&o.accounts, "accounts", 4, "ethereum: number of pre-funded accounts")
	fs.IntVar(&o.premine, "premine", 101, "bitcoin, orvelle: blocks mined at start (101 makes the first coinbase spendable)")
	fs.StringVar(&o.prepared, "prepared", "", "ethereum: folder keeping geth's initialised data folder of each genesis, made once and copied at every start")
	fs.StringVar(&o.rpcSSLCert, "rpc-ssl-cert", "", "monero: PEM certificate the daemon's RPC serves TLS with")
	fs.StringVar(&o.rpcSSLKey, "rpc-ssl-key", "", "monero: PEM private key of that certificate")
	fs.StringVar(&o.rpcSSLCA, "rpc-ssl-ca", "", "monero: PEM file of the CA that signed it")
	fs.StringVar(&o.electrumx, "electrumx", "", "bitcoin: path of electrumx_server, run over the chain beside the front")
	fs.BoolVar(&o.rejectNonstandard, "reject-nonstandard", false,
		"bitcoin: btcd refuses non-standard transactions (dust outputs among them) as on the main network; "+
			"orvelle: outputs below the dust limit are refused as the network's nodes do")
	fs.BoolVar(&o.stopOnEOF, "stop-on-eof", false, "stop when standard input closes (for a parent process)")
	_ = fs.Parse(os.Args[2:])
	if o.dir == "" {
		fmt.Fprintln(os.Stderr, "--dir is required")
		os.Exit(2)
	}
	if err := os.MkdirAll(o.dir, 0o700); err != nil {
		fatal(err)
	}

	ctx, cancel := signal.NotifyContext(context.Background(), syscall.SIGINT, syscall.SIGTERM)
	defer cancel()
	if o.stopOnEOF {
		go func() {
			_, _ = io.Copy(io.Discard, os.Stdin)
			cancel()
		}()
	}

	var c chain
	var err error
	switch kind {
	case "bitcoin":
		c, err = startBitcoin(ctx, o)
	case "orvelle":
		c, err = startOrvelle(ctx, o)
	case "ethereum":
		c, err = startEthereum(ctx, o)
	case "monero":
		c, err = startMonero(ctx, o)
	default:
		err = fmt.Errorf("unknown chain %q", kind)
	}
	if err != nil {
		fatal(err)
	}
	ready := c.Endpoints()
	ready["kind"] = kind
	ready["pid"] = os.Getpid()
	line, _ := json.Marshal(ready)
	fmt.Println(string(line))
	<-ctx.Done()
	c.Stop()
}

func fatal(err error) {
	fmt.Fprintln(os.Stderr, "velkor-testchain:", err)
	os.Exit(1)
}
