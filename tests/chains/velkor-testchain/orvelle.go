package main

import (
	"context"
	"encoding/json"
	"errors"
	"fmt"
	"sync"
	"time"

	"github.com/btcsuite/btcd/chaincfg/v2"
	"github.com/btcsuite/btcd/chainhash/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

// orvelleParams are regtest's with the Orvelle test network's address prefix.
var orvelleParams = func() *chaincfg.Params {
	p := chaincfg.RegressionNetParams
	p.Name = "orvelle-test"
	p.Bech32HRPSegwit = "torv"
	return &p
}()

const (
	orvelleSubsidy        = 50 * 100000000
	orvelleMaxMoney       = 21000000 * 100000000
	orvelleCoinbaseMature = 100
	orvelleBits           = 0x207fffff
)

type utxo struct {
	out      *wire.TxOut
	height   int32 // 0 while the creating transaction is in the mempool
	coinbase bool
}

// orvelleChain is a whole Orvelle test chain in this process: blocks mined on request, a UTXO
// set, a mempool, and the full script and signature check of every spend it accepts.
type orvelleChain struct {
	mu       sync.Mutex
	ix       *index
	blocks   []*wire.MsgBlock
	utxos    map[wire.OutPoint]utxo
	mempool  []*wire.MsgTx
	memSpent map[wire.OutPoint]chainhash.Hash
	offset   time.Duration // the chain's clock runs ahead of the wall clock by this much
	wallet   *minerWallet
	electrum *electrumServer
	control  *controlServer
	caFile   string
	// refuse outputs below their dust limit, as the network's nodes relay none
	rejectDust bool
}

func startOrvelle(ctx context.Context, o options) (chain, error) {
	c, err := newOrvelle(o)
	if err != nil {
		return nil, err
	}
	w := c.wallet
	cert, caFile, err := makeTestCA(o.dir)
	if err != nil {
		return nil, err
	}
	c.caFile = caFile
	if c.electrum, err = startElectrum(c, cert); err != nil {
		return nil, err
	}
	mine := func(n int) error { c.mine(n); return nil }
	handlers := electrumControls(c.electrum, c.ix, mine)
	handlers["fund"] = fundControl(orvelleParams, w, c.ix, c.broadcast, mine)
	handlers["advance_time"] = func(p json.RawMessage) (any, error) {
		var a struct {
			Seconds int64 `json:"seconds"`
		}
		if err := json.Unmarshal(p, &a); err != nil {
			return nil, err
		}
		return c.advanceTime(a.Seconds)
	}
	handlers["reorganise"] = c.reorganise
	handlers["miner_respend"] = respendControl(w, c.ix)
	handlers["set_fee_rate"] = func(json.RawMessage) (any, error) {
		return nil, errors.New("the orvelle chain has a fixed fee")
	}
	if c.control, err = startControl(handlers); err != nil {
		c.electrum.close()
		return nil, err
	}
	return c, nil
}

// newOrvelle makes the chain with its pre-mined blocks, not yet served.
func newOrvelle(o options) (*orvelleChain, error) {
	w, err := newMinerWallet(orvelleParams)
	if err != nil {
		return nil, err
	}
	w.sign = func(tx *wire.MsgTx, idx int, value int64, _ txscript.PrevOutputFetcher) error {
		signOrvelleP2WPKH(tx, idx, value, w.key)
		return nil
	}
	c := &orvelleChain{ix: newIndex(orvelleParams), utxos: map[wire.OutPoint]utxo{},
		memSpent: map[wire.OutPoint]chainhash.Hash{}, wallet: w, rejectDust: o.rejectNonstandard}
	// Pre-mined blocks get timestamps a second apart that end now, so the median time past
	// starts just behind the wall clock.
	start := time.Now().Add(-time.Duration(o.premine+1) * time.Second)
	c.mineBlock([]byte{txscript.OP_RETURN}, start)
	for i := 0; i < o.premine; i++ {
		c.mineBlock(w.script, start.Add(time.Duration(i+1)*time.Second))
	}
	return c, nil
}

// advanceTime moves the chain's clock forward and mines until the median time past reaches it;
// returns the new median time past.
func (c *orvelleChain) advanceTime(seconds int64) (int64, error) {
	if seconds < 0 {
		return 0, errors.New("the clock only moves forward")
	}
	c.mu.Lock()
	c.offset += time.Duration(seconds) * time.Second
	c.mu.Unlock()
	// The median of the last 11 blocks reaches the new time once 6 of them carry it.
	c.mine(11)
	return c.ix.medianTimePast(), nil
}

func (c *orvelleChain) Endpoints() map[string]any {
	return map[string]any{"electrum": c.electrum.url(), "electrum_tcp": c.electrum.tcpAddress(),
		"electrum_honest": c.electrum.honest.url(), "electrum_honest_tcp": c.electrum.honest.tcpAddress(),
		"ca": c.caFile, "control": c.control.url(),
		"mining_address": c.wallet.addr}
}

func (c *orvelleChain) Stop() {
	c.control.close()
	c.electrum.close()
}

func (c *orvelleChain) index() *index { return c.ix }

func (c *orvelleChain) estimateFee(int) (float64, error) { return 0.00001, nil }
func (c *orvelleChain) relayFee() float64                { return 0.00001 }

func (c *orvelleChain) mine(n int) int32 {
	for i := 0; i < n; i++ {
		c.mineBlock(c.wallet.script, time.Time{})
	}
	return c.ix.height()
}

// mineBlock adds a block with the whole mempool, paying subsidy and fees to script. A zero
// timestamp means the chain's clock, kept above the median time past.
func (c *orvelleChain) mineBlock(script []byte, stamp time.Time) {
	c.mu.Lock()
	defer c.mu.Unlock()
	height := int32(len(c.blocks))
	if stamp.IsZero() {
		stamp = time.Now().Add(c.offset)
		if mtp := c.ix.medianTimePast(); height > 0 && stamp.Unix() <= mtp {
			stamp = time.Unix(mtp+1, 0)
		}
	}
	var fees int64
	for _, tx := range c.mempool {
		fees += c.fee(tx)
	}
	coinbase := wire.NewMsgTx(2)
	heightPush, _ := txscript.NewScriptBuilder().AddInt64(int64(height)).AddData([]byte("velkor")).Script()
	coinbase.AddTxIn(wire.NewTxIn(wire.NewOutPoint(&chainhash.Hash{}, wire.MaxPrevOutIndex), heightPush, nil))
	coinbase.AddTxOut(wire.NewTxOut(orvelleSubsidy+fees, script))
	txs := append([]*wire.MsgTx{coinbase}, c.mempool...)
	var prev chainhash.Hash
	if height > 0 {
		prev = c.blocks[height-1].BlockHash()
	}
	root := merkleRoot(txs)
	header := wire.NewBlockHeader(0x20000000, &prev, &root, orvelleBits, 0)
	header.Timestamp = time.Unix(stamp.Unix(), 0)
	// Wallets check every header's proof of work; at regtest's limit a nonce is always found.
	_ = solveHeader(header)
	block := wire.NewMsgBlock(header)
	for _, tx := range txs {
		_ = block.AddTransaction(tx)
	}
	c.blocks = append(c.blocks, block)
	if height > 0 {
		for _, tx := range txs {
			c.apply(tx, height)
		}
	}
	c.mempool = nil
	c.memSpent = map[wire.OutPoint]chainhash.Hash{}
	c.ix.addBlock(block)
	c.ix.setMempool(nil)
}

func (c *orvelleChain) apply(tx *wire.MsgTx, height int32) {
	coinbase := blockchainIsCoinbase(tx)
	if !coinbase {
		for _, in := range tx.TxIn {
			delete(c.utxos, in.PreviousOutPoint)
		}
	}
	id := tx.TxHash()
	for n, out := range tx.TxOut {
		c.utxos[wire.OutPoint{Hash: id, Index: uint32(n)}] = utxo{out: out, height: height, coinbase: coinbase}
	}
}

func (c *orvelleChain) fee(tx *wire.MsgTx) int64 {
	var in, out int64
	for _, txin := range tx.TxIn {
		in += c.utxos[txin.PreviousOutPoint].out.Value
	}
	for _, o := range tx.TxOut {
		out += o.Value
	}
	return in - out
}

func merkleRoot(txs []*wire.MsgTx) chainhash.Hash {
	hashes := make([]chainhash.Hash, len(txs))
	for i, tx := range txs {
		hashes[i] = tx.TxHash()
	}
	return merkleRootOf(hashes)
}

// broadcast checks a transaction as a node's mempool would and accepts it, or refuses it with
// the text a Bitcoin-derived node gives for the same fault.
func (c *orvelleChain) broadcast(raw []byte) (string, error) {
	var tx wire.MsgTx
	if err := tx.Deserialize(bytesReader(raw)); err != nil {
		return "", errors.New("TX decode failed")
	}
	c.mu.Lock()
	defer c.mu.Unlock()
	if err := c.admit(&tx); err != nil {
		return "", err
	}
	c.ix.setMempool(c.mempool)
	return tx.TxHash().String(), nil
}

// check holds the consensus and mempool rules of a spend. Caller holds the lock.
func (c *orvelleChain) check(tx *wire.MsgTx) error {
	id := tx.TxHash()
	if len(tx.TxIn) == 0 || len(tx.TxOut) == 0 {
		return errors.New("bad-txns-vin-empty or bad-txns-vout-empty")
	}
	if blockchainIsCoinbase(tx) {
		return errors.New("coinbase")
	}
	for _, m := range c.mempool {
		if m.TxHash() == id {
			return errors.New("txn-already-in-mempool")
		}
	}
	if _, ok := c.ix.rawTx(id.String()); ok {
		return errors.New("transaction already in block chain")
	}
	var outSum int64
	for _, o := range tx.TxOut {
		if o.Value < 0 || o.Value > orvelleMaxMoney {
			return errors.New("bad-txns-vout-toolarge")
		}
		outSum += o.Value
	}
	if outSum > orvelleMaxMoney {
		return errors.New("bad-txns-txouttotal-toolarge")
	}
	if c.rejectDust {
		for i, o := range tx.TxOut {
			if limit := dustThreshold(o); !txscript.IsNullData(o.PkScript) && o.Value < limit {
				return fmt.Errorf("dust: output %d pays %d, below %d", i, o.Value, limit)
			}
		}
	}
	tip := int32(len(c.blocks) - 1)
	seen := map[wire.OutPoint]bool{}
	var inSum int64
	prevs := make([]*wire.TxOut, len(tx.TxIn))
	for i, in := range tx.TxIn {
		op := in.PreviousOutPoint
		if seen[op] {
			return errors.New("bad-txns-inputs-duplicate")
		}
		seen[op] = true
		if spender, ok := c.memSpent[op]; ok {
			return fmt.Errorf("txn-mempool-conflict: output %s already spent by %s in the mempool", op, spender)
		}
		u, ok := c.utxos[op]
		if !ok {
			return errors.New("bad-txns-inputs-missingorspent")
		}
		if u.coinbase && tip+1-u.height < orvelleCoinbaseMature {
			return errors.New("bad-txns-premature-spend-of-coinbase")
		}
		inSum += u.out.Value
		prevs[i] = u.out
	}
	if inSum < outSum {
		return fmt.Errorf("bad-txns-in-belowout, value in (%d) < value out (%d)", inSum, outSum)
	}
	if !c.ix.final(tx, tip+1) {
		return errors.New("non-final")
	}
	coinHeights := make([]int32, len(tx.TxIn))
	for i, in := range tx.TxIn {
		if coinHeights[i] = c.utxos[in.PreviousOutPoint].height; coinHeights[i] == 0 {
			coinHeights[i] = tip + 1
		}
	}
	if !relativeLocksPassed(tx, coinHeights, tip+1, c.ix.medianTimePastAt) {
		return errors.New("non-BIP68-final")
	}
	for i := range tx.TxIn {
		if err := verifyInput(tx, i, prevs[i]); err != nil {
			return fmt.Errorf("mandatory-script-verify-flag-failed (%v)", err)
		}
	}
	return nil
}

// dustThreshold is the smallest value the network's nodes relay in the output: three units per
// virtual byte of the output and of a typical input spending it (outpoint, script length and
// sequence, then a signature and key, at a quarter of their bytes in a witness).
func dustThreshold(out *wire.TxOut) int64 {
	size := int64(out.SerializeSize()) + 41
	if txscript.IsWitnessProgram(out.PkScript) {
		size += 107 / 4
	} else {
		size += 107
	}
	return 3 * size
}

// reorganise takes back the top depth blocks and mines blocks new ones in their place, as
// reorganiseControl does on btcd (see reorgRequest); what was taken back returns to the pool where
// it is still valid. Returns the new height.
func (c *orvelleChain) reorganise(p json.RawMessage) (any, error) {
	r, raws, err := parseReorgRequest(p)
	if err != nil {
		return nil, err
	}
	given := make([]*wire.MsgTx, 0, len(raws))
	for _, raw := range raws {
		var tx wire.MsgTx
		if err := tx.Deserialize(bytesReader(raw)); err != nil {
			return nil, err
		}
		given = append(given, &tx)
	}
	c.mu.Lock()
	keep := len(c.blocks) - r.Depth
	if keep < 2 {
		c.mu.Unlock()
		return nil, errors.New("cannot take back that many blocks")
	}
	oldTime := c.blocks[len(c.blocks)-1].Header.Timestamp
	// What the blocks taken back held, and what waited in the pool, may return to the pool.
	var back []*wire.MsgTx
	for _, block := range c.blocks[keep:] {
		back = append(back, block.Transactions[1:]...)
	}
	back = append(back, c.mempool...)
	c.blocks = c.blocks[:keep]
	c.utxos = map[wire.OutPoint]utxo{}
	for height, block := range c.blocks[1:] {
		for _, tx := range block.Transactions {
			c.apply(tx, int32(height+1))
		}
	}
	c.setPool(nil)
	c.ix.rollback(int32(keep - 1))
	c.mu.Unlock()
	// The new blocks are stamped after the ones they replace, as on a real network.
	stamp := oldTime
	for i := range r.Blocks {
		stamp = stamp.Add(time.Second)
		if clock := time.Now().Add(c.offset); clock.After(stamp) {
			stamp = clock
		}
		c.mu.Lock()
		if r.held(i) {
			c.setPool(nil)
			if i == 0 {
				if err := c.setPool(given); err != nil {
					c.mu.Unlock()
					return nil, err
				}
			}
		} else {
			_ = c.setPool(back)
			back = nil
		}
		c.mu.Unlock()
		c.mineBlock(c.wallet.script, stamp)
	}
	c.mu.Lock()
	_ = c.setPool(back)
	c.ix.setMempool(c.mempool)
	c.mu.Unlock()
	return c.ix.height(), nil
}

// setPool empties the pool and admits txs to it in order; the first refusal is returned, the
// transactions after it are still tried. Caller holds the lock.
func (c *orvelleChain) setPool(txs []*wire.MsgTx) error {
	for _, tx := range c.mempool {
		id := tx.TxHash()
		for n := range tx.TxOut {
			delete(c.utxos, wire.OutPoint{Hash: id, Index: uint32(n)})
		}
	}
	c.mempool, c.memSpent = nil, map[wire.OutPoint]chainhash.Hash{}
	var first error
	for _, tx := range txs {
		if err := c.admit(tx); err != nil && first == nil {
			first = fmt.Errorf("transaction %s: %w", tx.TxHash(), err)
		}
	}
	return first
}

// admit checks a transaction as a node's mempool would and adds it to the pool. Caller holds the
// lock.
func (c *orvelleChain) admit(tx *wire.MsgTx) error {
	if err := c.check(tx); err != nil {
		return err
	}
	id := tx.TxHash()
	for _, in := range tx.TxIn {
		c.memSpent[in.PreviousOutPoint] = id
	}
	for n, out := range tx.TxOut {
		c.utxos[wire.OutPoint{Hash: id, Index: uint32(n)}] = utxo{out: out, height: 0}
	}
	c.mempool = append(c.mempool, tx)
	return nil
}
