package main

import (
	"context"
	"crypto/pbkdf2"
	"crypto/sha256"
	"crypto/sha512"
	"encoding/hex"
	"encoding/json"
	"fmt"
	"io"
	"io/fs"
	"math/big"
	"os"
	"os/exec"
	"path/filepath"
	"strconv"
	"strings"
	"sync"
	"time"

	"github.com/btcsuite/btcd/btcutil/v2/hdkeychain"
	"github.com/btcsuite/btcd/chaincfg/v2"
	"golang.org/x/crypto/sha3"
)

// A 24-word test phrase (all zero entropy). Its first accounts are pre-funded, so a wallet
// restored from the same phrase finds coins at its first Ethereum addresses.
const defaultTestPhrase = "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon art"

type ethAccount struct {
	Address    string `json:"address"`
	PrivateKey string `json:"private_key"`
}

// ethAccounts derives m/44'/60'/0'/0/i of the phrase (BIP-39 seed without passphrase, BIP-32).
func ethAccounts(phrase string, n int) ([]ethAccount, error) {
	seed, err := pbkdf2.Key(sha512.New, strings.Join(strings.Fields(phrase), " "), []byte("mnemonic"), 2048, 64)
	if err != nil {
		return nil, err
	}
	key, err := hdkeychain.NewMaster(seed, &chaincfg.MainNetParams)
	if err != nil {
		return nil, err
	}
	for _, idx := range []uint32{hdkeychain.HardenedKeyStart + 44, hdkeychain.HardenedKeyStart + 60,
		hdkeychain.HardenedKeyStart, 0} {
		if key, err = key.Derive(idx); err != nil {
			return nil, err
		}
	}
	var out []ethAccount
	for i := 0; i < n; i++ {
		child, err := key.Derive(uint32(i))
		if err != nil {
			return nil, err
		}
		priv, err := child.ECPrivKey()
		if err != nil {
			return nil, err
		}
		k := sha3.NewLegacyKeccak256()
		k.Write(priv.PubKey().SerializeUncompressed()[1:])
		out = append(out, ethAccount{Address: "0x" + hex.EncodeToString(k.Sum(nil)[12:]),
			PrivateKey: hex.EncodeToString(priv.Serialize())})
	}
	return out, nil
}

// ethGenesis is a post-merge genesis (terminal total difficulty 0) with every fork up to
// Cancun from block 0 and the accounts funded with 1000 ETH each. Prague is left out: its
// blocks call system contracts that only the built-in dev genesis deploys.
func ethGenesis(chainID uint64, accounts []ethAccount) map[string]any {
	alloc := map[string]any{}
	thousandEth := new(big.Int).Mul(big.NewInt(1000), new(big.Int).Exp(big.NewInt(10), big.NewInt(18), nil))
	for _, a := range accounts {
		alloc[a.Address] = map[string]string{"balance": "0x" + thousandEth.Text(16)}
	}
	config := map[string]any{"chainId": chainID, "terminalTotalDifficulty": 0,
		"shanghaiTime": 0, "cancunTime": 0,
		"blobSchedule": map[string]any{
			"cancun": map[string]any{"target": 3, "max": 6, "baseFeeUpdateFraction": 3338477},
		}}
	for _, fork := range []string{"homesteadBlock", "eip150Block", "eip155Block", "eip158Block", "byzantiumBlock",
		"constantinopleBlock", "petersburgBlock", "istanbulBlock", "muirGlacierBlock", "berlinBlock",
		"londonBlock", "arrowGlacierBlock", "grayGlacierBlock", "mergeNetsplitBlock"} {
		config[fork] = 0
	}
	return map[string]any{"config": config, "nonce": "0x0", "timestamp": "0x0", "extraData": "0x",
		"gasLimit": "0x1c9c380", "difficulty": "0x0", "alloc": alloc}
}

// gethDevAddress is the address of the key geth's dev mode has built in. Named as the fee
// recipient, it takes block fees as it always has, and geth skips importing that key into its
// keystore and unlocking it again at every start: three scrypt runs that were half of the node's
// start-up CPU, for an account no test signs with (tests sign with the phrase's keys).
const gethDevAddress = "0x71562b71999873DB5b286dF957af199Ec94617F7"

// initGethData writes the genesis into a new data folder. With a prepared folder, geth init runs
// once per genesis and geth program there, and each start copies its result: the init is a
// second geth process, which cost about half as much CPU as the node's own start. The node key
// is left out of the copy, so every node makes its own.
func initGethData(geth, genesisFile string, genesis []byte, data, prepared string) error {
	gethInit := func(dir string) error {
		if out, err := exec.Command(geth, "--datadir", dir, "init", genesisFile).CombinedOutput(); err != nil {
			return fmt.Errorf("geth init: %v\n%s", err, out)
		}
		return nil
	}
	if prepared == "" {
		return gethInit(data)
	}
	program, err := os.Stat(geth)
	if err != nil {
		return err
	}
	key := sha256.Sum256(fmt.Appendf(genesis, "\n%d %d", program.Size(), program.ModTime().UnixNano()))
	folder := filepath.Join(prepared, hex.EncodeToString(key[:16]))
	if _, err := os.Stat(folder); err != nil {
		if err := os.MkdirAll(prepared, 0o700); err != nil {
			return err
		}
		// Made under a name of its own and renamed once complete: a start beside it that
		// prepares the same genesis at the same time keeps whichever copy is named first.
		partial, err := os.MkdirTemp(prepared, "partial-")
		if err != nil {
			return err
		}
		defer os.RemoveAll(partial)
		if err := gethInit(partial); err != nil {
			return err
		}
		if err := os.Rename(partial, folder); err != nil {
			if _, statErr := os.Stat(folder); statErr != nil {
				return err
			}
		}
	}
	return copyTree(folder, data, func(rel string) bool { return rel == filepath.Join("geth", "nodekey") })
}

// copyTree copies the files and folders under from into to, less those skip names (by their
// path relative to from).
func copyTree(from, to string, skip func(rel string) bool) error {
	return filepath.WalkDir(from, func(path string, d fs.DirEntry, err error) error {
		if err != nil {
			return err
		}
		rel, err := filepath.Rel(from, path)
		if err != nil || skip(rel) {
			return err
		}
		target := filepath.Join(to, rel)
		if d.IsDir() {
			return os.MkdirAll(target, 0o700)
		}
		in, err := os.Open(path)
		if err != nil {
			return err
		}
		defer in.Close()
		out, err := os.OpenFile(target, os.O_CREATE|os.O_EXCL|os.O_WRONLY, 0o600)
		if err != nil {
			return err
		}
		if _, err := io.Copy(out, in); err != nil {
			out.Close()
			return err
		}
		return out.Close()
	})
}

type ethereumChain struct {
	mu       sync.Mutex // guards node across the control's stop and start
	node     *child
	launch   func() (*child, error)
	ready    func(ctx context.Context, c *child) error
	control  *controlServer
	explorer *explorer
	rpcURL   string
	chainID  uint64
	phrase   string
	accounts []ethAccount
}

func startEthereum(ctx context.Context, o options) (chain, error) {
	accounts, err := ethAccounts(o.phrase, o.accounts)
	if err != nil {
		return nil, err
	}
	data := filepath.Join(o.dir, "geth")
	genesisFile := filepath.Join(o.dir, "genesis.json")
	g, _ := json.MarshalIndent(ethGenesis(o.chainID, accounts), "", "  ")
	if err := os.WriteFile(genesisFile, g, 0o644); err != nil {
		return nil, err
	}
	geth := filepath.Join(o.binDir, "geth")
	if err := initGethData(geth, genesisFile, g, data, o.prepared); err != nil {
		return nil, err
	}
	ports, err := freePorts(3)
	if err != nil {
		return nil, err
	}
	// --history.logs.disable: geth keeps no log search index, which it otherwise starts rendering
	// at every start (measured over 33 node starts of the Ethereum cases: 28.6 CPU s with it, 16.9
	// without). eth_getLogs then reads the blocks' receipts instead, with the same answers, which
	// on a test chain of a few blocks costs nothing.
	launch := func() (*child, error) {
		return startChild(geth, filepath.Join(o.dir, "geth.log"),
			"--dev", "--dev.period", "0", "--miner.pending.feeRecipient", gethDevAddress,
			"--datadir", data, "--nat", "none", "--nodiscover", "--maxpeers", "0",
			"--port", strconv.Itoa(ports[2]), "--ipcdisable",
			"--http", "--http.addr", "127.0.0.1", "--http.port", strconv.Itoa(ports[0]),
			"--http.api", "eth,net,web3,debug,txpool,dev",
			"--authrpc.addr", "127.0.0.1", "--authrpc.port", strconv.Itoa(ports[1]), "--verbosity", "3",
			"--history.logs.disable")
	}
	node, err := launch()
	if err != nil {
		return nil, err
	}
	rpcURL := fmt.Sprintf("http://127.0.0.1:%d", ports[0])
	rpc := newRPCClient(rpcURL, "", "", "2.0")
	ready := func(ctx context.Context, c *child) error {
		return waitReady(ctx, c, o.timeout, func() error {
			var id string
			if err := rpc.call("eth_chainId", nil, &id); err != nil {
				return err
			}
			if got, _ := strconv.ParseUint(strings.TrimPrefix(id, "0x"), 16, 64); got != o.chainID {
				return fmt.Errorf("chain id %s, expected %d", id, o.chainID)
			}
			return nil
		})
	}
	e := &ethereumChain{node: node, launch: launch, ready: ready, rpcURL: rpcURL, chainID: o.chainID,
		phrase: o.phrase, accounts: accounts}
	if err := ready(ctx, node); err != nil {
		node.Stop(10 * time.Second)
		return nil, err
	}
	if e.explorer, err = startExplorer(rpc); err != nil {
		node.Stop(10 * time.Second)
		return nil, err
	}
	// stop_node and start_node take the node away and bring it back on the same ports and data,
	// for tests of what a wallet does while its node is gone.
	if e.control, err = startControl(map[string]controlHandler{
		// {"refused": true} makes the explorer refuse its internal-transfer list until it is
		// called again with false.
		"refuse_internal_list": func(p json.RawMessage) (any, error) {
			var m struct {
				Refused bool `json:"refused"`
			}
			if err := json.Unmarshal(p, &m); err != nil {
				return nil, err
			}
			e.explorer.internalRefused.Store(m.Refused)
			return true, nil
		},
		"stop_node": func(json.RawMessage) (any, error) {
			e.mu.Lock()
			defer e.mu.Unlock()
			e.node.Stop(20 * time.Second)
			return true, nil
		},
		"start_node": func(json.RawMessage) (any, error) {
			e.mu.Lock()
			defer e.mu.Unlock()
			if !e.node.exited() {
				return true, nil
			}
			restarted, err := e.launch()
			if err != nil {
				return nil, err
			}
			e.node = restarted
			return true, e.ready(ctx, restarted)
		},
	}); err != nil {
		e.explorer.Stop()
		node.Stop(10 * time.Second)
		return nil, err
	}
	return e, nil
}

func (e *ethereumChain) Endpoints() map[string]any {
	return map[string]any{"rpc": e.rpcURL, "chain_id": e.chainID, "phrase": e.phrase, "accounts": e.accounts,
		"node_pid": e.node.cmd.Process.Pid, "explorer": e.explorer.url, "control": e.control.url()}
}

func (e *ethereumChain) Stop() {
	e.control.close()
	e.explorer.Stop()
	e.mu.Lock()
	defer e.mu.Unlock()
	e.node.Stop(20 * time.Second)
}
