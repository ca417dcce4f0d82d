package main

import (
	"bytes"
	"encoding/hex"
	"encoding/json"
	"errors"
	"fmt"
	"strconv"
	"time"

	"github.com/btcsuite/btcd/blockchain"
	"github.com/btcsuite/btcd/chainhash/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

// mineWith mines one block on the node's tip that holds the given transactions, in that order, as
// a miner does who takes transactions the node's own pool refuses: btcd checks every spend against
// its relay rules (a branch selector other than 0x01 among them) even in regtest, while a block is
// judged by consensus alone. The block is stamped no earlier than notBefore. Returns the new
// block's hash.
func (b *bitcoinChain) mineWith(raws [][]byte, notBefore time.Time) (string, error) {
	b.mineMu.Lock()
	defer b.mineMu.Unlock()
	var tipHash string
	if err := b.rpc.call("getbestblockhash", nil, &tipHash); err != nil {
		return "", err
	}
	var tip struct {
		Height int64  `json:"height"`
		Time   int64  `json:"time"`
		Bits   string `json:"bits"`
	}
	if err := b.rpc.call("getblockheader", []any{tipHash, true}, &tip); err != nil {
		return "", err
	}
	bits, err := strconv.ParseUint(tip.Bits, 16, 32)
	if err != nil {
		return "", fmt.Errorf("tip bits %q: %w", tip.Bits, err)
	}
	prev, err := chainhash.NewHashFromStr(tipHash)
	if err != nil {
		return "", err
	}
	txs := make([]*wire.MsgTx, 0, len(raws)+1)
	txs = append(txs, nil) // the coinbase, made once the witness commitment is known
	for _, raw := range raws {
		var tx wire.MsgTx
		if err := tx.Deserialize(bytes.NewReader(raw)); err != nil {
			return "", fmt.Errorf("transaction %d: %w", len(txs)-1, err)
		}
		txs = append(txs, &tx)
	}
	height := tip.Height + 1
	sigScript, err := txscript.NewScriptBuilder().AddInt64(height).AddInt64(time.Now().UnixNano() & 0x7fffffff).Script()
	if err != nil {
		return "", err
	}
	// The coinbase claims nothing: a block may pay less than its subsidy and fees.
	coinbase := wire.NewMsgTx(1)
	coinbase.AddTxIn(&wire.TxIn{PreviousOutPoint: wire.OutPoint{Index: wire.MaxPrevOutIndex}, SignatureScript: sigScript,
		Sequence: wire.MaxTxInSequenceNum, Witness: wire.TxWitness{make([]byte, 32)}})
	coinbase.AddTxOut(wire.NewTxOut(0, b.wallet.script))
	txs[0] = coinbase
	// The witness commitment: the merkle root of the witness hashes (the coinbase's counts as zero)
	// hashed with the coinbase's witness nonce of 32 zero bytes.
	witnessHashes := make([]chainhash.Hash, len(txs))
	for i := 1; i < len(txs); i++ {
		witnessHashes[i] = txs[i].WitnessHash()
	}
	witnessRoot := merkleRootOf(witnessHashes)
	commitment := chainhash.DoubleHashB(append(witnessRoot[:], make([]byte, 32)...))
	commitScript, err := txscript.NewScriptBuilder().AddOp(txscript.OP_RETURN).
		AddData(append([]byte{0xaa, 0x21, 0xa9, 0xed}, commitment...)).Script()
	if err != nil {
		return "", err
	}
	coinbase.AddTxOut(wire.NewTxOut(0, commitScript))
	block := wire.MsgBlock{Header: wire.BlockHeader{Version: 0x20000000, PrevBlock: *prev, MerkleRoot: merkleRoot(txs),
		Timestamp: time.Unix(max(time.Now().Unix(), tip.Time+1, notBefore.Unix()), 0), Bits: uint32(bits)}, Transactions: txs}
	if err := solveHeader(&block.Header); err != nil {
		return "", err
	}
	var raw bytes.Buffer
	if err := block.Serialize(&raw); err != nil {
		return "", err
	}
	var refusal *string
	if err := b.rpc.call("submitblock", []any{hex.EncodeToString(raw.Bytes())}, &refusal); err != nil {
		return "", err
	}
	if refusal != nil && *refusal != "" {
		return "", fmt.Errorf("block refused: %s", *refusal)
	}
	hash := block.Header.BlockHash().String()
	return hash, b.sync()
}

// mineWithControl serves "mine_with": {"transactions": [hex, ...]} mines one block holding them.
func (b *bitcoinChain) mineWithControl(p json.RawMessage) (any, error) {
	var m struct {
		Transactions []string `json:"transactions"`
	}
	if err := json.Unmarshal(p, &m); err != nil {
		return nil, err
	}
	raws := make([][]byte, 0, len(m.Transactions))
	for _, text := range m.Transactions {
		raw, err := hex.DecodeString(text)
		if err != nil {
			return nil, err
		}
		raws = append(raws, raw)
	}
	return b.mineWith(raws, time.Time{})
}

// merkleRootOf is the root of the hash tree over the hashes, the last of an odd level paired with
// itself.
func merkleRootOf(hashes []chainhash.Hash) chainhash.Hash {
	level := append([]chainhash.Hash(nil), hashes...)
	for len(level) > 1 {
		if len(level)%2 == 1 {
			level = append(level, level[len(level)-1])
		}
		next := make([]chainhash.Hash, 0, len(level)/2)
		for i := 0; i < len(level); i += 2 {
			var both [64]byte
			copy(both[:32], level[i][:])
			copy(both[32:], level[i+1][:])
			next = append(next, chainhash.DoubleHashH(both[:]))
		}
		level = next
	}
	return level[0]
}

// meetsTarget tells whether the header's hash, read as a number, is at most the target its bits
// give: the proof of work a client checks of every header.
func meetsTarget(h *wire.BlockHeader) bool {
	hash := h.BlockHash()
	return blockchain.HashToBig(&hash).Cmp(blockchain.CompactToBig(h.Bits)) <= 0
}

// solveHeader sets the header's nonce to the first one from zero that meets its target, as a
// miner does (at regtest's limit, two tries on average).
func solveHeader(h *wire.BlockHeader) error {
	for h.Nonce = 0; !meetsTarget(h); h.Nonce++ {
		if h.Nonce == ^uint32(0) {
			return errors.New("no nonce meets the target")
		}
	}
	return nil
}

// reorgRequest is the "reorganise" control's parameters: take back the top depth blocks and mine
// blocks new ones in their place. With first (raw transactions, hex; an empty list for an empty
// block) the first new block holds those alone; the others hold the node's pool, which then holds
// what was taken back, unless empty asks for blocks that hold nothing else.
type reorgRequest struct {
	Depth  int       `json:"depth"`
	Blocks int       `json:"blocks"`
	First  *[]string `json:"first"`
	Empty  bool      `json:"empty"`
}

// held tells whether the new block i holds only what the request names.
func (r reorgRequest) held(i int) bool {
	return r.Empty || (i == 0 && r.First != nil)
}

func parseReorgRequest(p json.RawMessage) (reorgRequest, [][]byte, error) {
	var r reorgRequest
	if err := json.Unmarshal(p, &r); err != nil {
		return r, nil, err
	}
	if r.Depth < 1 || r.Blocks < 1 {
		return r, nil, errors.New("depth and blocks must be at least 1")
	}
	var texts []string
	if r.First != nil {
		texts = *r.First
	}
	raws := make([][]byte, 0, len(texts))
	for _, text := range texts {
		raw, err := hex.DecodeString(text)
		if err != nil {
			return r, nil, err
		}
		raws = append(raws, raw)
	}
	return r, raws, nil
}

// reorganiseControl serves "reorganise" on btcd: it invalidates the block depth below the tip's
// successor (btcd then returns what those blocks held to its pool) and mines the new blocks.
// Returns the new height.
func (b *bitcoinChain) reorganiseControl(p json.RawMessage) (any, error) {
	r, raws, err := parseReorgRequest(p)
	if err != nil {
		return nil, err
	}
	if err := b.sync(); err != nil {
		return nil, err
	}
	tip := b.ix.height()
	if int32(r.Depth) >= tip {
		return nil, errors.New("cannot take back that many blocks")
	}
	old, _ := b.ix.header(tip)
	first, _ := b.ix.header(tip - int32(r.Depth) + 1)
	if err := b.rpc.call("invalidateblock", []any{first.BlockHash().String()}, nil); err != nil {
		return nil, err
	}
	// The new blocks are stamped after the ones they replace, as on a real network, and btcd's own
	// miner stamps a block by the clock, which regtest's quick blocks have run ahead of: each is
	// mined here, from the node's pool where it holds what the pool holds.
	stamp := old.Timestamp.Add(time.Second)
	for i := range r.Blocks {
		if !r.held(i) {
			if raws, err = b.poolRaws(); err != nil {
				return nil, err
			}
		} else if i > 0 {
			raws = nil
		}
		if _, err = b.mineWith(raws, stamp); err != nil {
			return nil, err
		}
		stamp = stamp.Add(time.Second)
	}
	return b.ix.height(), nil
}

// poolRaws lists the node's pool, each transaction after those it spends from.
func (b *bitcoinChain) poolRaws() ([][]byte, error) {
	var ids []string
	if err := b.rpc.call("getrawmempool", []any{false}, &ids); err != nil {
		return nil, err
	}
	var txs []*wire.MsgTx
	for _, id := range ids {
		var raw string
		if err := b.rpc.call("getrawtransaction", []any{id, 0}, &raw); err != nil {
			return nil, err
		}
		data, err := hex.DecodeString(raw)
		if err != nil {
			return nil, err
		}
		var tx wire.MsgTx
		if err := tx.Deserialize(bytes.NewReader(data)); err != nil {
			return nil, err
		}
		txs = append(txs, &tx)
	}
	raws := [][]byte{}
	for _, tx := range orderParentsFirst(txs) {
		raws = append(raws, serializeTx(tx))
	}
	return raws, nil
}
