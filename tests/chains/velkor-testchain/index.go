package main

import (
	"bytes"
	"crypto/sha256"
	"encoding/hex"
	"fmt"
	"sort"
	"strconv"
	"sync"

	"github.com/btcsuite/btcd/chaincfg/v2"
	"github.com/btcsuite/btcd/chainhash/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

// scriptHash is the Electrum script hash of an output script: its SHA-256, byte-reversed, as hex.
func scriptHash(script []byte) string {
	h := sha256.Sum256(script)
	for i, j := 0, len(h)-1; i < j; i, j = i+1, j-1 {
		h[i], h[j] = h[j], h[i]
	}
	return hex.EncodeToString(h[:])
}

type indexedTx struct {
	tx     *wire.MsgTx
	height int32 // 0 while in the mempool
	pos    int   // position in its block, for the history order
	fee    int64 // -1 when an input's value is unknown (coinbase)
}

type indexedOut struct {
	script []byte
	sh     string
	value  int64
}

// event tells the subscribers what changed: a new tip and the script hashes whose history moved,
// or, with recheck, that any subscribed script's status may have changed (the front's lies did).
type event struct {
	newTip  bool
	scripts map[string]bool
	recheck bool
}

// index keeps, for one chain, the blocks and mempool transactions it was given and answers the
// script-hash questions of the Electrum protocol. It never asks the node: its owner feeds it
// every block in order and the current mempool.
type index struct {
	mu      sync.RWMutex
	params  *chaincfg.Params
	headers []wire.BlockHeader
	blocks  [][]chainhash.Hash // the transaction ids of each block, in block order
	txs     map[chainhash.Hash]*indexedTx
	outs    map[wire.OutPoint]indexedOut
	spent   map[wire.OutPoint]chainhash.Hash
	scripts map[string]map[chainhash.Hash]bool
	subs    map[chan event]bool
	// What a rollback changed, told to the subscribers with the blocks of the winning chain, so
	// they see one move from the old tip to the new one, as a real server reports a reorganisation.
	held map[string]bool
}

func newIndex(params *chaincfg.Params) *index {
	return &index{params: params, txs: map[chainhash.Hash]*indexedTx{},
		outs: map[wire.OutPoint]indexedOut{}, spent: map[wire.OutPoint]chainhash.Hash{},
		scripts: map[string]map[chainhash.Hash]bool{}, subs: map[chan event]bool{}}
}

func (ix *index) subscribe() chan event {
	ix.mu.Lock()
	defer ix.mu.Unlock()
	ch := make(chan event, 64)
	ix.subs[ch] = true
	return ch
}

func (ix *index) unsubscribe(ch chan event) {
	ix.mu.Lock()
	defer ix.mu.Unlock()
	delete(ix.subs, ch)
}

// recheck tells every subscriber to compare each subscribed script's status with the last one
// it sent.
func (ix *index) recheck() {
	ix.mu.Lock()
	defer ix.mu.Unlock()
	ix.publish(event{recheck: true})
}

func (ix *index) publish(ev event) {
	for ch := range ix.subs {
		select {
		case ch <- ev:
		default: // a subscriber that does not read loses events rather than stalling the chain
		}
	}
}

// height is the tip's height, -1 before the genesis block.
func (ix *index) height() int32 {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	return int32(len(ix.headers)) - 1
}

func (ix *index) header(height int32) (wire.BlockHeader, bool) {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	if height < 0 || int(height) >= len(ix.headers) {
		return wire.BlockHeader{}, false
	}
	return ix.headers[height], true
}

// final tells whether tx may enter the block at height: its lock time, a height or a Unix
// time, must have passed (times against the median time past), unless every input opts out.
func (ix *index) final(tx *wire.MsgTx, height int32) bool {
	if tx.LockTime == 0 {
		return true
	}
	limit := int64(height)
	if tx.LockTime >= lockTimeThreshold {
		limit = ix.medianTimePast()
	}
	if int64(tx.LockTime) < limit {
		return true
	}
	for _, in := range tx.TxIn {
		if in.Sequence != wire.MaxTxInSequenceNum {
			return false
		}
	}
	return true
}

// medianTimePast is the median timestamp of the last 11 blocks, the clock lock times are
// checked against.
func (ix *index) medianTimePast() int64 {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	return ix.medianTimePastAtLocked(int32(len(ix.headers)) - 1)
}

// medianTimePastAt is the median time past as it was with the block at height on top.
func (ix *index) medianTimePastAt(height int32) int64 {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	return ix.medianTimePastAtLocked(height)
}

func (ix *index) medianTimePastAtLocked(height int32) int64 {
	if int(height) >= len(ix.headers) {
		height = int32(len(ix.headers)) - 1
	}
	var times []int64
	for i := int(height); i >= 0 && len(times) < 11; i-- {
		times = append(times, ix.headers[i].Timestamp.Unix())
	}
	if len(times) == 0 {
		return 0
	}
	sort.Slice(times, func(i, j int) bool { return times[i] < times[j] })
	return times[len(times)/2]
}

func headerHex(h wire.BlockHeader) string {
	var b bytes.Buffer
	_ = h.Serialize(&b)
	return hex.EncodeToString(b.Bytes())
}

// addTx records a transaction's outputs and spends. Caller holds the lock.
func (ix *index) addTx(tx *wire.MsgTx, height int32, pos int, changed map[string]bool) {
	id := tx.TxHash()
	if old, ok := ix.txs[id]; ok {
		old.height, old.pos = height, pos
		ix.touch(tx, changed)
		return
	}
	e := &indexedTx{tx: tx, height: height, pos: pos, fee: -1}
	ix.txs[id] = e
	var in int64
	known := !blockchainIsCoinbase(tx)
	for _, txin := range tx.TxIn {
		if !known {
			break
		}
		out, ok := ix.outs[txin.PreviousOutPoint]
		if !ok {
			known = false
			break
		}
		in += out.value
	}
	if known {
		var outSum int64
		for _, o := range tx.TxOut {
			outSum += o.Value
		}
		e.fee = in - outSum
	}
	for _, txin := range tx.TxIn {
		if blockchainIsCoinbase(tx) {
			break
		}
		ix.spent[txin.PreviousOutPoint] = id
	}
	for n, o := range tx.TxOut {
		sh := scriptHash(o.PkScript)
		ix.outs[wire.OutPoint{Hash: id, Index: uint32(n)}] = indexedOut{script: o.PkScript, sh: sh, value: o.Value}
	}
	ix.touch(tx, changed)
	for sh := range ix.scriptsOf(tx) {
		if ix.scripts[sh] == nil {
			ix.scripts[sh] = map[chainhash.Hash]bool{}
		}
		ix.scripts[sh][id] = true
	}
}

// scriptsOf lists the script hashes a transaction pays to or spends from. Caller holds the lock.
func (ix *index) scriptsOf(tx *wire.MsgTx) map[string]bool {
	s := map[string]bool{}
	for _, o := range tx.TxOut {
		s[scriptHash(o.PkScript)] = true
	}
	if !blockchainIsCoinbase(tx) {
		for _, txin := range tx.TxIn {
			if out, ok := ix.outs[txin.PreviousOutPoint]; ok {
				s[out.sh] = true
			}
		}
	}
	return s
}

func (ix *index) touch(tx *wire.MsgTx, changed map[string]bool) {
	for sh := range ix.scriptsOf(tx) {
		changed[sh] = true
	}
}

// removeTx forgets a mempool transaction that left the mempool without being mined.
func (ix *index) removeTx(id chainhash.Hash, changed map[string]bool) {
	if e, ok := ix.txs[id]; ok && e.height == 0 {
		ix.forget(id, changed)
	}
}

// forget drops a transaction with its outputs and its spends, mined or not. Caller holds the lock.
func (ix *index) forget(id chainhash.Hash, changed map[string]bool) {
	e, ok := ix.txs[id]
	if !ok {
		return
	}
	ix.touch(e.tx, changed)
	for sh := range ix.scriptsOf(e.tx) {
		delete(ix.scripts[sh], id)
	}
	for _, txin := range e.tx.TxIn {
		if ix.spent[txin.PreviousOutPoint] == id {
			delete(ix.spent, txin.PreviousOutPoint)
		}
	}
	for n := range e.tx.TxOut {
		delete(ix.outs, wire.OutPoint{Hash: id, Index: uint32(n)})
	}
	delete(ix.txs, id)
}

// tipHash is the hash of the tip's block; zero before the genesis block.
func (ix *index) tipHash() chainhash.Hash {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	if len(ix.headers) == 0 {
		return chainhash.Hash{}
	}
	return ix.headers[len(ix.headers)-1].BlockHash()
}

// rollback takes back every block above height, as the node does on a reorganisation: their
// transactions leave the index, and so does the mempool, which its owner reads again from the
// node (which puts what it took back into its pool, where still valid). Subscribers hear of it
// with the next block or mempool change.
func (ix *index) rollback(height int32) {
	ix.mu.Lock()
	defer ix.mu.Unlock()
	if height < 0 || int(height) >= len(ix.headers)-1 {
		return
	}
	if ix.held == nil {
		ix.held = map[string]bool{}
	}
	// The mempool first: its transactions may spend outputs of the blocks taken back.
	for id, e := range ix.txs {
		if e.height == 0 {
			ix.forget(id, ix.held)
		}
	}
	for h := len(ix.blocks) - 1; h > int(height); h-- {
		ids := ix.blocks[h]
		for i := len(ids) - 1; i >= 0; i-- {
			ix.forget(ids[i], ix.held)
		}
	}
	ix.headers = ix.headers[:height+1]
	ix.blocks = ix.blocks[:height+1]
}

// takeHeld moves what a rollback changed into changed and tells whether there was a rollback.
// Caller holds the lock.
func (ix *index) takeHeld(changed map[string]bool) bool {
	if ix.held == nil {
		return false
	}
	for sh := range ix.held {
		changed[sh] = true
	}
	ix.held = nil
	return true
}

// addBlock appends the next block; its transactions leave the mempool.
func (ix *index) addBlock(b *wire.MsgBlock) {
	ix.mu.Lock()
	defer ix.mu.Unlock()
	changed := map[string]bool{}
	ix.takeHeld(changed)
	ix.headers = append(ix.headers, b.Header)
	ids := make([]chainhash.Hash, len(b.Transactions))
	for i, tx := range b.Transactions {
		ids[i] = tx.TxHash()
	}
	ix.blocks = append(ix.blocks, ids)
	height := int32(len(ix.headers) - 1)
	// The genesis block's outputs can never be spent, and leaving them out keeps height 0
	// free to mean "in the mempool".
	if height > 0 {
		for pos, tx := range b.Transactions {
			ix.addTx(tx, height, pos, changed)
		}
	}
	ix.publish(event{newTip: true, scripts: changed})
}

// setMempool makes the given transactions the mempool: new ones are added in order, those no
// longer present are removed.
func (ix *index) setMempool(txs []*wire.MsgTx) {
	ix.mu.Lock()
	defer ix.mu.Unlock()
	changed := map[string]bool{}
	tipMoved := ix.takeHeld(changed)
	keep := map[chainhash.Hash]bool{}
	for _, tx := range txs {
		keep[tx.TxHash()] = true
	}
	for id, e := range ix.txs {
		if e.height == 0 && !keep[id] {
			ix.removeTx(id, changed)
		}
	}
	for _, tx := range txs {
		if _, ok := ix.txs[tx.TxHash()]; !ok {
			ix.addTx(tx, 0, 0, changed)
		}
	}
	if len(changed) > 0 || tipMoved {
		ix.publish(event{newTip: tipMoved, scripts: changed})
	}
}

func (ix *index) mempoolIDs() map[chainhash.Hash]bool {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	ids := map[chainhash.Hash]bool{}
	for id, e := range ix.txs {
		if e.height == 0 {
			ids[id] = true
		}
	}
	return ids
}

type historyItem struct {
	Height int32  `json:"height"`
	TxHash string `json:"tx_hash"`
	Fee    *int64 `json:"fee,omitempty"`
}

// history lists a script's transactions: confirmed ones in chain order, then the mempool ones
// with height 0, or -1 when they spend an unconfirmed output.
func (ix *index) history(sh string) []historyItem {
	return ix.historyHiding(sh, nil)
}

// historyHiding is history without the transactions in hidden, as a server that never saw them
// lists it.
func (ix *index) historyHiding(sh string, hidden map[chainhash.Hash]bool) []historyItem {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	var confirmed, pending []*indexedTx
	for id := range ix.scripts[sh] {
		if hidden[id] {
			continue
		}
		e := ix.txs[id]
		if e.height > 0 {
			confirmed = append(confirmed, e)
		} else {
			pending = append(pending, e)
		}
	}
	sort.Slice(confirmed, func(i, j int) bool {
		if confirmed[i].height != confirmed[j].height {
			return confirmed[i].height < confirmed[j].height
		}
		return confirmed[i].pos < confirmed[j].pos
	})
	sort.Slice(pending, func(i, j int) bool {
		return pending[i].tx.TxHash().String() < pending[j].tx.TxHash().String()
	})
	items := []historyItem{}
	for _, e := range confirmed {
		items = append(items, historyItem{Height: e.height, TxHash: e.tx.TxHash().String()})
	}
	for _, e := range pending {
		h := int32(0)
		for _, txin := range e.tx.TxIn {
			if parent, ok := ix.txs[txin.PreviousOutPoint.Hash]; ok && parent.height == 0 {
				h = -1
			}
		}
		fee := e.fee
		items = append(items, historyItem{Height: h, TxHash: e.tx.TxHash().String(), Fee: &fee})
	}
	return items
}

// status is the Electrum status of a script: the SHA-256 of its history as "txid:height:"
// pieces, or empty (sent as null) for a script without history.
func (ix *index) status(sh string) string {
	return statusOf(ix.history(sh))
}

// statusOf is the Electrum status of a history as listed by get_history.
func statusOf(items []historyItem) string {
	if len(items) == 0 {
		return ""
	}
	var b bytes.Buffer
	for _, it := range items {
		b.WriteString(it.TxHash + ":" + strconv.Itoa(int(it.Height)) + ":")
	}
	h := sha256.Sum256(b.Bytes())
	return hex.EncodeToString(h[:])
}

func (ix *index) balance(sh string) (confirmed, unconfirmed int64) {
	return ix.balanceHiding(sh, nil)
}

// balanceHiding is balance without the transactions in hidden: what they pay is missing, and what
// they spend counts as unspent.
func (ix *index) balanceHiding(sh string, hidden map[chainhash.Hash]bool) (confirmed, unconfirmed int64) {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	for id := range ix.scripts[sh] {
		if hidden[id] {
			continue
		}
		e := ix.txs[id]
		delta := int64(0)
		for _, o := range e.tx.TxOut {
			if scriptHash(o.PkScript) == sh {
				delta += o.Value
			}
		}
		if !blockchainIsCoinbase(e.tx) {
			for _, txin := range e.tx.TxIn {
				if out, ok := ix.outs[txin.PreviousOutPoint]; ok && out.sh == sh {
					delta -= out.value
				}
			}
		}
		if e.height > 0 {
			confirmed += delta
		} else {
			unconfirmed += delta
		}
	}
	return
}

type unspentItem struct {
	TxPos  uint32 `json:"tx_pos"`
	Value  int64  `json:"value"`
	TxHash string `json:"tx_hash"`
	Height int32  `json:"height"`
}

// unspent lists a script's outputs that no confirmed or mempool transaction spends.
func (ix *index) unspent(sh string) []unspentItem {
	return ix.unspentHiding(sh, nil)
}

// unspentHiding is unspent without the transactions in hidden: their outputs are missing, and
// the outputs they spend are listed as unspent.
func (ix *index) unspentHiding(sh string, hidden map[chainhash.Hash]bool) []unspentItem {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	items := []unspentItem{}
	for id := range ix.scripts[sh] {
		if hidden[id] {
			continue
		}
		e := ix.txs[id]
		for n, o := range e.tx.TxOut {
			op := wire.OutPoint{Hash: id, Index: uint32(n)}
			if spender, isSpent := ix.spent[op]; (isSpent && !hidden[spender]) || scriptHash(o.PkScript) != sh {
				continue
			}
			items = append(items, unspentItem{TxPos: uint32(n), Value: o.Value, TxHash: id.String(), Height: e.height})
		}
	}
	sort.Slice(items, func(i, j int) bool {
		if items[i].Height != items[j].Height {
			return items[i].Height < items[j].Height
		}
		if items[i].TxHash != items[j].TxHash {
			return items[i].TxHash < items[j].TxHash
		}
		return items[i].TxPos < items[j].TxPos
	})
	return items
}

// spendable lists a script's unspent outputs that a new transaction may spend: confirmed ones
// (coinbase outputs once they have 100 confirmations), then unconfirmed ones.
func (ix *index) spendable(script []byte) []wire.OutPoint {
	sh := scriptHash(script)
	tip := ix.height()
	var confirmed, pending []wire.OutPoint
	for _, u := range ix.unspent(sh) {
		id, _ := chainhash.NewHashFromStr(u.TxHash)
		op := wire.OutPoint{Hash: *id, Index: u.TxPos}
		if u.Height == 0 {
			pending = append(pending, op)
			continue
		}
		ix.mu.RLock()
		coinbase := blockchainIsCoinbase(ix.txs[*id].tx)
		ix.mu.RUnlock()
		if coinbase && tip-u.Height+1 < 100 {
			continue
		}
		confirmed = append(confirmed, op)
	}
	return append(confirmed, pending...)
}

func (ix *index) output(op wire.OutPoint) (indexedOut, bool) {
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	o, ok := ix.outs[op]
	return o, ok
}

func (ix *index) rawTx(txid string) (*wire.MsgTx, bool) {
	id, err := chainhash.NewHashFromStr(txid)
	if err != nil {
		return nil, false
	}
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	e, ok := ix.txs[*id]
	if !ok {
		return nil, false
	}
	return e.tx, true
}

func txHex(tx *wire.MsgTx) string {
	var b bytes.Buffer
	_ = tx.Serialize(&b)
	return hex.EncodeToString(b.Bytes())
}

// verbose describes a transaction the way Bitcoin nodes do in their verbose transaction reply.
func (ix *index) verbose(txid string) (map[string]any, error) {
	id, err := chainhash.NewHashFromStr(txid)
	if err != nil {
		return nil, fmt.Errorf("invalid transaction id")
	}
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	e, ok := ix.txs[*id]
	if !ok {
		return nil, fmt.Errorf("No such mempool or blockchain transaction")
	}
	tx := e.tx
	var base, full bytes.Buffer
	_ = tx.SerializeNoWitness(&base)
	_ = tx.Serialize(&full)
	weight := base.Len()*3 + full.Len()
	vin := []map[string]any{}
	for _, txin := range tx.TxIn {
		in := map[string]any{"sequence": txin.Sequence}
		if blockchainIsCoinbase(tx) {
			in["coinbase"] = hex.EncodeToString(txin.SignatureScript)
		} else {
			asm, _ := txscript.DisasmString(txin.SignatureScript)
			in["txid"] = txin.PreviousOutPoint.Hash.String()
			in["vout"] = txin.PreviousOutPoint.Index
			in["scriptSig"] = map[string]any{"asm": asm, "hex": hex.EncodeToString(txin.SignatureScript)}
		}
		if len(txin.Witness) > 0 {
			w := []string{}
			for _, item := range txin.Witness {
				w = append(w, hex.EncodeToString(item))
			}
			in["txinwitness"] = w
		}
		vin = append(vin, in)
	}
	vout := []map[string]any{}
	for n, o := range tx.TxOut {
		asm, _ := txscript.DisasmString(o.PkScript)
		class, addrs, _, _ := txscript.ExtractPkScriptAddrs(o.PkScript, ix.params)
		spk := map[string]any{"asm": asm, "hex": hex.EncodeToString(o.PkScript), "type": class.String()}
		if len(addrs) == 1 {
			spk["address"] = addrs[0].EncodeAddress()
		}
		vout = append(vout, map[string]any{"value": float64(o.Value) / 1e8, "n": n, "scriptPubKey": spk})
	}
	v := map[string]any{
		"txid": id.String(), "hash": tx.WitnessHash().String(), "version": tx.Version,
		"size": full.Len(), "vsize": (weight + 3) / 4, "weight": weight, "locktime": tx.LockTime,
		"vin": vin, "vout": vout, "hex": hex.EncodeToString(full.Bytes()),
	}
	if e.height > 0 {
		h := ix.headers[e.height]
		v["blockhash"] = h.BlockHash().String()
		v["confirmations"] = int32(len(ix.headers)) - e.height
		v["time"] = h.Timestamp.Unix()
		v["blocktime"] = h.Timestamp.Unix()
	}
	return v, nil
}

func blockchainIsCoinbase(tx *wire.MsgTx) bool {
	if len(tx.TxIn) != 1 {
		return false
	}
	prev := tx.TxIn[0].PreviousOutPoint
	return prev.Index == wire.MaxPrevOutIndex && prev.Hash == (chainhash.Hash{})
}

// merkle answers "blockchain.transaction.get_merkle": the branch that links a mined transaction to
// its block's merkle root, as hashes in display order, and its position in the block.
func (ix *index) merkle(txid string, height int32) (map[string]any, error) {
	id, err := chainhash.NewHashFromStr(txid)
	if err != nil {
		return nil, err
	}
	ix.mu.RLock()
	defer ix.mu.RUnlock()
	if height < 0 || int(height) >= len(ix.blocks) {
		return nil, fmt.Errorf("height %d out of range", height)
	}
	level := append([]chainhash.Hash(nil), ix.blocks[height]...)
	pos := -1
	for i, h := range level {
		if h == *id {
			pos = i
		}
	}
	if pos < 0 {
		return nil, fmt.Errorf("tx %s not in block at height %d", txid, height)
	}
	branch := []string{}
	for i := pos; len(level) > 1; i /= 2 {
		if len(level)%2 == 1 {
			level = append(level, level[len(level)-1])
		}
		branch = append(branch, level[i^1].String())
		next := make([]chainhash.Hash, len(level)/2)
		for j := range next {
			var pair [64]byte
			copy(pair[:32], level[2*j][:])
			copy(pair[32:], level[2*j+1][:])
			next[j] = chainhash.DoubleHashH(pair[:])
		}
		level = next
	}
	return map[string]any{"block_height": height, "merkle": branch, "pos": pos}, nil
}
