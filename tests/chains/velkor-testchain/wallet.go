package main

import (
	"bytes"
	"encoding/hex"
	"encoding/json"
	"errors"
	"fmt"
	"sync"

	"github.com/btcsuite/btcd/address/v2"
	"github.com/btcsuite/btcd/btcec/v2"
	"github.com/btcsuite/btcd/chaincfg/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

// minerWallet holds the key that mined the chain's blocks and pays test funds from its
// coinbase outputs. The key is made fresh for every run.
type minerWallet struct {
	mu     sync.Mutex
	key    *btcec.PrivateKey
	script []byte
	addr   string
	// sign fills the witness of input idx, which spends value from the wallet's own script.
	sign func(tx *wire.MsgTx, idx int, value int64, prev txscript.PrevOutputFetcher) error
}

func newMinerWallet(params *chaincfg.Params) (*minerWallet, error) {
	key, err := btcec.NewPrivateKey()
	if err != nil {
		return nil, err
	}
	pkh := address.Hash160(key.PubKey().SerializeCompressed())
	a, err := address.NewAddressWitnessPubKeyHash(pkh, params)
	if err != nil {
		return nil, err
	}
	script, err := txscript.PayToAddrScript(a)
	if err != nil {
		return nil, err
	}
	return &minerWallet{key: key, script: script, addr: a.EncodeAddress()}, nil
}

const fundFee = 2000 // satoshis; well above the relay fee of a two-output transaction

// outputScript turns a control request's destination (an address of the chain or an output
// script in hex) into an output script.
func outputScript(params *chaincfg.Params, addr, scriptHex string) ([]byte, error) {
	if scriptHex != "" {
		return hex.DecodeString(scriptHex)
	}
	a, err := address.DecodeAddress(addr, params)
	if err != nil {
		return nil, fmt.Errorf("invalid address %q: %v", addr, err)
	}
	// The Bitcoin chain takes regtest's own "bcrt" addresses as well as the "tb" ones it shows.
	regtest := params == walletTestnetParams && a.IsForNet(&chaincfg.RegressionNetParams)
	if !a.IsForNet(params) && !regtest {
		return nil, fmt.Errorf("address %q is not for this chain", addr)
	}
	return txscript.PayToAddrScript(a)
}

// payment builds and signs a transaction paying amount to script from mature coinbase outputs.
func (w *minerWallet) payment(ix *index, script []byte, amount int64) (*wire.MsgTx, error) {
	if amount <= 0 {
		return nil, errors.New("amount must be positive")
	}
	tx := wire.NewMsgTx(2)
	prevs := map[wire.OutPoint]*wire.TxOut{}
	var total int64
	for _, op := range ix.spendable(w.script) {
		if total >= amount+fundFee {
			break
		}
		out, _ := ix.output(op)
		tx.AddTxIn(wire.NewTxIn(&op, nil, nil))
		prevs[op] = wire.NewTxOut(out.value, out.script)
		total += out.value
	}
	if total < amount+fundFee {
		return nil, fmt.Errorf("miner has %d spendable, needs %d: mine more blocks", total, amount+fundFee)
	}
	tx.AddTxOut(wire.NewTxOut(amount, script))
	if change := total - amount - fundFee; change > 0 {
		tx.AddTxOut(wire.NewTxOut(change, w.script))
	}
	fetcher := txscript.NewMultiPrevOutFetcher(prevs)
	for i, in := range tx.TxIn {
		if err := w.sign(tx, i, prevs[in.PreviousOutPoint].Value, fetcher); err != nil {
			return nil, err
		}
	}
	return tx, nil
}

type fundParams struct {
	Address string `json:"address"`
	Script  string `json:"script"`
	Amount  int64  `json:"amount"`
	Mine    bool   `json:"mine"`
}

// fundControl answers the "fund" control: pay, broadcast and optionally mine one block.
func fundControl(params *chaincfg.Params, w *minerWallet, ix *index, send func([]byte) (string, error),
	mine func(int) error) controlHandler {
	return func(p json.RawMessage) (any, error) {
		var f fundParams
		if err := json.Unmarshal(p, &f); err != nil {
			return nil, err
		}
		script, err := outputScript(params, f.Address, f.Script)
		if err != nil {
			return nil, err
		}
		w.mu.Lock()
		defer w.mu.Unlock()
		tx, err := w.payment(ix, script, f.Amount)
		if err != nil {
			return nil, err
		}
		txid, err := send(serializeTx(tx))
		if err != nil {
			return nil, err
		}
		if f.Mine {
			if err := mine(1); err != nil {
				return nil, err
			}
		}
		return map[string]any{"txid": txid, "vout": 0}, nil
	}
}

// respendControl answers "miner_respend": {"txid": ...} gives a transaction (hex, not sent) that
// spends every input of that transaction, which must all be the miner's own coins (a payment of
// the "fund" control), back to the miner. Mined in its place by a reorganisation, it leaves the
// payment, and everything that spends from it, without inputs on the winning chain.
func respendControl(w *minerWallet, ix *index) controlHandler {
	return func(p json.RawMessage) (any, error) {
		var r struct {
			Txid string `json:"txid"`
		}
		if err := json.Unmarshal(p, &r); err != nil {
			return nil, err
		}
		paid, ok := ix.rawTx(r.Txid)
		if !ok {
			return nil, fmt.Errorf("transaction %s is not known", r.Txid)
		}
		tx := wire.NewMsgTx(2)
		prevs := map[wire.OutPoint]*wire.TxOut{}
		var total int64
		for _, in := range paid.TxIn {
			out, ok := ix.output(in.PreviousOutPoint)
			if !ok || !bytes.Equal(out.script, w.script) {
				return nil, fmt.Errorf("input %s is not the miner's", in.PreviousOutPoint)
			}
			tx.AddTxIn(wire.NewTxIn(&in.PreviousOutPoint, nil, nil))
			prevs[in.PreviousOutPoint] = wire.NewTxOut(out.value, out.script)
			total += out.value
		}
		tx.AddTxOut(wire.NewTxOut(total-fundFee, w.script))
		fetcher := txscript.NewMultiPrevOutFetcher(prevs)
		w.mu.Lock()
		defer w.mu.Unlock()
		for i, in := range tx.TxIn {
			if err := w.sign(tx, i, prevs[in.PreviousOutPoint].Value, fetcher); err != nil {
				return nil, err
			}
		}
		return hex.EncodeToString(serializeTx(tx)), nil
	}
}
