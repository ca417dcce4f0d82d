package main

import (
	"bytes"
	"context"
	"encoding/hex"
	"encoding/json"
	"errors"
	"fmt"
	"path/filepath"
	"strconv"
	"sync"
	"time"

	"github.com/btcsuite/btcd/chaincfg/v2"
	"github.com/btcsuite/btcd/chainhash/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

// bitcoinChain is btcd in regtest with the Electrum front in front of it.
type bitcoinChain struct {
	node     *child
	rpc      *rpcClient
	rpcURL   string
	ix       *index
	wallet   *minerWallet
	electrum *electrumServer
	x        *electrumX // nil unless asked for
	control  *controlServer
	caFile   string
	syncMu   sync.Mutex
	cancel   context.CancelFunc
	loopDone chan struct{}
	feeRate  float64 // fixed estimatefee answer set by a test; 0 asks btcd
	feeMu    sync.Mutex
	// btcd refuses a generate call while another one runs ("already CPU mining"), and tests mine
	// from several threads at once.
	mineMu sync.Mutex
}

func serializeTx(tx *wire.MsgTx) []byte {
	var b bytes.Buffer
	_ = tx.Serialize(&b)
	return b.Bytes()
}

// walletTestnetParams are regtest's with the segwit address part of the test network ("tb"): the
// wallet knows main and test networks only, so the front shows the chain's addresses the way a
// wallet on the test network writes them. Base58 prefixes are the same on both.
var walletTestnetParams = func() *chaincfg.Params {
	p := chaincfg.RegressionNetParams
	p.Bech32HRPSegwit = chaincfg.TestNet3Params.Bech32HRPSegwit
	return &p
}()

func startBitcoin(ctx context.Context, o options) (chain, error) {
	params := &chaincfg.RegressionNetParams
	w, err := newMinerWallet(params)
	if err != nil {
		return nil, err
	}
	w.sign = func(tx *wire.MsgTx, idx int, value int64, prev txscript.PrevOutputFetcher) error {
		wit, err := txscript.WitnessSignature(tx, txscript.NewTxSigHashes(tx, prev), idx, value,
			w.script, txscript.SigHashAll, w.key, true)
		tx.TxIn[idx].Witness = wit
		return err
	}
	ports, err := freePorts(2)
	if err != nil {
		return nil, err
	}
	user, pass := "velkor", randomHex(16)
	data := filepath.Join(o.dir, "btcd")
	// --utxocachemaxsize: btcd sizes its coin cache's table for the main network's 250 MiB at
	// start, and then scans it at every collection; a test chain holds a few thousand coins, and
	// at 10 MiB btcd spends half the CPU on starting (the cache is written out when full, as before).
	args := []string{"--regtest", "--datadir=" + data, "--logdir=" + filepath.Join(data, "logs"),
		"--rpcuser=" + user, "--rpcpass=" + pass, "--notls",
		"--rpclisten=127.0.0.1:" + strconv.Itoa(ports[0]), "--listen=127.0.0.1:" + strconv.Itoa(ports[1]),
		"--nodnsseed", "--noonion", "--utxocachemaxsize=10", "--txindex", "--addrindex", "--miningaddr=" + w.addr}
	if o.rejectNonstandard {
		// Regtest relays non-standard transactions by default; a main-network node does not.
		args = append(args, "--rejectnonstd")
	}
	node, err := startChild(filepath.Join(o.binDir, "btcd"), filepath.Join(o.dir, "btcd.log"), args...)
	if err != nil {
		return nil, err
	}
	b := &bitcoinChain{node: node, ix: newIndex(walletTestnetParams), wallet: w,
		rpcURL: fmt.Sprintf("http://%s:%s@127.0.0.1:%d", user, pass, ports[0])}
	b.rpc = newRPCClient(fmt.Sprintf("http://127.0.0.1:%d", ports[0]), user, pass, "1.0")
	fail := func(err error) (chain, error) {
		b.Stop()
		return nil, err
	}
	if err := waitReady(ctx, node, o.timeout, func() error {
		var n int64
		return b.rpc.call("getblockcount", nil, &n)
	}); err != nil {
		return fail(err)
	}
	if o.premine > 0 {
		if err := b.mine(o.premine); err != nil {
			return fail(err)
		}
	} else if err := b.sync(); err != nil {
		return fail(err)
	}
	cert, caFile, err := makeTestCA(o.dir)
	if err != nil {
		return fail(err)
	}
	b.caFile = caFile
	if b.electrum, err = startElectrum(b, cert); err != nil {
		return fail(err)
	}
	handlers := electrumControls(b.electrum, b.ix, b.mine)
	if o.electrumx != "" {
		// The index follows the node from here on; ElectrumX only needs the blocks so far.
		if b.x, err = startElectrumX(ctx, b, o.electrumx, o.dir, cert, o.timeout); err != nil {
			return fail(err)
		}
	}
	handlers["fund"] = fundControl(walletTestnetParams, w, b.ix, b.broadcast, b.mine)
	handlers["mine_with"] = b.mineWithControl
	handlers["reorganise"] = b.reorganiseControl
	handlers["miner_respend"] = respendControl(w, b.ix)
	handlers["set_fee_rate"] = func(p json.RawMessage) (any, error) {
		var f struct {
			Rate float64 `json:"rate"`
		}
		if err := json.Unmarshal(p, &f); err != nil {
			return nil, err
		}
		b.feeMu.Lock()
		b.feeRate = f.Rate
		b.feeMu.Unlock()
		return f.Rate, nil
	}
	if b.control, err = startControl(handlers); err != nil {
		return fail(err)
	}
	loopCtx, cancel := context.WithCancel(context.Background())
	b.cancel, b.loopDone = cancel, make(chan struct{})
	go b.follow(loopCtx)
	return b, nil
}

func (b *bitcoinChain) Endpoints() map[string]any {
	e := map[string]any{"electrum": b.electrum.url(), "electrum_tcp": b.electrum.tcpAddress(),
		"electrum_honest": b.electrum.honest.url(), "electrum_honest_tcp": b.electrum.honest.tcpAddress(),
		"ca": b.caFile, "control": b.control.url(),
		"rpc": b.rpcURL, "mining_address": b.wallet.addr, "node_pid": b.node.cmd.Process.Pid}
	if b.x != nil {
		e["electrumx"], e["electrumx_tcp"], e["electrumx_pid"] = b.x.wss, b.x.tcp, b.x.node.cmd.Process.Pid
	}
	return e
}

func (b *bitcoinChain) Stop() {
	if b.cancel != nil {
		b.cancel()
		<-b.loopDone
	}
	if b.control != nil {
		b.control.close()
	}
	if b.electrum != nil {
		b.electrum.close()
	}
	b.x.stop()
	b.node.Stop(20 * time.Second)
}

func (b *bitcoinChain) index() *index { return b.ix }

// follow keeps the index up to date with blocks and mempool changes made by anyone else. What the
// launcher does itself (mining, broadcasts from either Electrum server, funding) is read into the
// index before its answer, so this look only catches what btcd changes on its own or what reaches
// it past the launcher: once a second is enough. Every 100 ms it took two RPCs ten times a second,
// about 1.4% of a core for the launcher and as much for btcd through every minute a case waits on
// a lock time.
func (b *bitcoinChain) follow(ctx context.Context) {
	defer close(b.loopDone)
	for {
		select {
		case <-ctx.Done():
			return
		case <-time.After(time.Second):
			_ = b.sync()
		}
	}
}

// sync reads new blocks and the mempool from btcd into the index.
func (b *bitcoinChain) sync() error {
	b.syncMu.Lock()
	defer b.syncMu.Unlock()
	// The height and the mempool in one request: the mempool as it was at that height, so none
	// of its transactions is in a block read below.
	var count int32
	var best string
	var ids []string
	if err := b.rpc.batch([]rpcCall{{"getblockcount", []any{}, &count}, {"getbestblockhash", []any{}, &best},
		{"getrawmempool", []any{false}, &ids}}); err != nil {
		return err
	}
	if err := b.followReorganisation(count, best); err != nil {
		return err
	}
	// New blocks in two requests per hundred, their hashes and then the blocks.
	for first := b.ix.height() + 1; first <= count; first += 100 {
		if err := b.syncBlocks(first, min(count, first+99)); err != nil {
			return err
		}
	}
	known := b.ix.mempoolIDs()
	var txs []*wire.MsgTx
	for _, id := range ids {
		h, err := chainhash.NewHashFromStr(id)
		if err != nil {
			continue
		}
		if known[*h] {
			tx, _ := b.ix.rawTx(id)
			txs = append(txs, tx)
			continue
		}
		var raw string
		if err := b.rpc.call("getrawtransaction", []any{id, 0}, &raw); err != nil {
			continue // mined or evicted since the list was read
		}
		data, _ := hex.DecodeString(raw)
		var tx wire.MsgTx
		if err := tx.Deserialize(bytes.NewReader(data)); err == nil {
			txs = append(txs, &tx)
		}
	}
	b.ix.setMempool(orderParentsFirst(txs))
	return nil
}

// followReorganisation takes back the index's blocks the node no longer has on its best chain
// (count and best are the node's height and tip), down to the last block both share, as an
// Electrum server does when its node reorganises.
func (b *bitcoinChain) followReorganisation(count int32, best string) error {
	tip := b.ix.height()
	if tip < 0 || (count == tip && b.ix.tipHash().String() == best) {
		return nil
	}
	for h := min(tip, count); h >= 0; h-- {
		var hash string
		if err := b.rpc.call("getblockhash", []any{h}, &hash); err != nil {
			return err
		}
		if mine, _ := b.ix.header(h); mine.BlockHash().String() == hash {
			b.ix.rollback(h)
			return nil
		}
	}
	return errors.New("the node shares no block with the index")
}

// syncBlocks reads the blocks from first to last into the index.
func (b *bitcoinChain) syncBlocks(first, last int32) error {
	n := int(last - first + 1)
	hashes, raws, calls := make([]string, n), make([]string, n), make([]rpcCall, n)
	for i := range n {
		calls[i] = rpcCall{"getblockhash", []any{first + int32(i)}, &hashes[i]}
	}
	if err := b.rpc.batch(calls); err != nil {
		return err
	}
	for i := range n {
		calls[i] = rpcCall{"getblock", []any{hashes[i], 0}, &raws[i]}
	}
	if err := b.rpc.batch(calls); err != nil {
		return err
	}
	for _, raw := range raws {
		data, err := hex.DecodeString(raw)
		if err != nil {
			return err
		}
		var block wire.MsgBlock
		if err := block.Deserialize(bytes.NewReader(data)); err != nil {
			return err
		}
		if block.Header.PrevBlock != b.ix.tipHash() {
			// The node reorganised between the calls: the next pass takes the old blocks back.
			return errors.New("the node's chain changed while reading it")
		}
		b.ix.addBlock(&block)
	}
	return nil
}

// orderParentsFirst puts every mempool transaction after the ones it spends from, so the index
// knows an input's value before it meets the spender.
func orderParentsFirst(txs []*wire.MsgTx) []*wire.MsgTx {
	byID := map[chainhash.Hash]*wire.MsgTx{}
	for _, tx := range txs {
		byID[tx.TxHash()] = tx
	}
	done := map[chainhash.Hash]bool{}
	var out []*wire.MsgTx
	var visit func(tx *wire.MsgTx)
	visit = func(tx *wire.MsgTx) {
		id := tx.TxHash()
		if done[id] {
			return
		}
		done[id] = true
		for _, in := range tx.TxIn {
			if parent, ok := byID[in.PreviousOutPoint.Hash]; ok {
				visit(parent)
			}
		}
		out = append(out, tx)
	}
	for _, tx := range txs {
		visit(tx)
	}
	return out
}

func (b *bitcoinChain) mine(blocks int) error {
	b.mineMu.Lock()
	err := b.rpc.call("generate", []any{blocks}, nil)
	b.mineMu.Unlock()
	if err != nil {
		return err
	}
	return b.sync()
}

func (b *bitcoinChain) broadcast(raw []byte) (string, error) {
	// btcd in regtest takes non-standard transactions, and with them ones whose lock time the
	// median time past has not reached; its miner then fails on every block until that time,
	// which no block can bring. Refuse them as a node of the real network does.
	var tx wire.MsgTx
	if err := tx.Deserialize(bytes.NewReader(raw)); err == nil && !b.ix.final(&tx, b.ix.height()+1) {
		return "", errors.New("non-final")
	}
	var txid string
	if err := b.rpc.call("sendrawtransaction", []any{hex.EncodeToString(raw)}, &txid); err != nil {
		return "", err
	}
	return txid, b.sync()
}

func (b *bitcoinChain) estimateFee(blocks int) (float64, error) {
	b.feeMu.Lock()
	rate := b.feeRate
	b.feeMu.Unlock()
	if rate > 0 {
		return rate, nil
	}
	var fee float64
	if err := b.rpc.call("estimatefee", []any{blocks}, &fee); err != nil {
		// btcd answers an error of its own while it has too little to estimate from: that is
		// "no estimate". A node that could not be asked at all (too busy for another client, no
		// answer in time) is an error, as a real server reports its daemon's failure: answered
		// as -1 it sent the wallet to the relay fee while the other side of a swap, a moment
		// later, got the node's real estimate.
		var answered *rpcError
		if !errors.As(err, &answered) {
			return 0, err
		}
		return -1, nil
	}
	if fee <= 0 {
		return -1, nil
	}
	return fee, nil
}

func (b *bitcoinChain) relayFee() float64 {
	var info struct {
		RelayFee float64 `json:"relayfee"`
	}
	if err := b.rpc.call("getinfo", nil, &info); err != nil {
		return 0.00001
	}
	return info.RelayFee
}
