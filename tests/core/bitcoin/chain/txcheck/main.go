// txcheck is the independent checker of the Bitcoin primitives' tests: it reads one JSON request
// on stdin, parses the transaction with btcd's wire package, runs every input's scripts through
// btcd's txscript engine with the standard verification flags, computes the signature hashes it
// is asked for, and writes the findings as JSON on stdout.
package main

import (
	"bytes"
	"encoding/hex"
	"encoding/json"
	"fmt"
	"os"

	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

type prevout struct {
	Value  int64  `json:"value"`
	Script string `json:"script"`
}

type sighashRequest struct {
	Index    int    `json:"index"`
	Script   string `json:"script"`
	Value    int64  `json:"value"`
	HashType uint32 `json:"hash_type"`
	Legacy   bool   `json:"legacy"`
}

type request struct {
	Tx        string           `json:"tx"`
	Prevouts  []prevout        `json:"prevouts"`
	Sighashes []sighashRequest `json:"sighashes"`
}

type response struct {
	Error     string   `json:"error,omitempty"`
	Txid      string   `json:"txid"`
	Wtxid     string   `json:"wtxid"`
	Weight    int      `json:"weight"`
	Vsize     int      `json:"vsize"`
	Verify    []string `json:"verify"`
	Sighashes []string `json:"sighashes"`
}

func fail(out *response, format string, args ...interface{}) {
	out.Error = fmt.Sprintf(format, args...)
	json.NewEncoder(os.Stdout).Encode(out)
	os.Exit(0)
}

func main() {
	var req request
	out := &response{Verify: []string{}, Sighashes: []string{}}
	if err := json.NewDecoder(os.Stdin).Decode(&req); err != nil {
		fail(out, "request: %v", err)
	}
	raw, err := hex.DecodeString(req.Tx)
	if err != nil {
		fail(out, "tx hex: %v", err)
	}
	tx := wire.NewMsgTx(0)
	if err := tx.Deserialize(bytes.NewReader(raw)); err != nil {
		fail(out, "tx: %v", err)
	}
	out.Txid = tx.TxHash().String()
	out.Wtxid = tx.WitnessHash().String()
	out.Weight = tx.SerializeSizeStripped()*3 + tx.SerializeSize()
	out.Vsize = (out.Weight + 3) / 4

	fetcher := txscript.NewMultiPrevOutFetcher(nil)
	scripts := make([][]byte, len(req.Prevouts))
	for i, p := range req.Prevouts {
		if i >= len(tx.TxIn) {
			fail(out, "more prevouts than inputs")
		}
		script, err := hex.DecodeString(p.Script)
		if err != nil {
			fail(out, "prevout %d: %v", i, err)
		}
		scripts[i] = script
		fetcher.AddPrevOut(tx.TxIn[i].PreviousOutPoint, wire.NewTxOut(p.Value, script))
	}
	hashes := txscript.NewTxSigHashes(tx, fetcher)
	for i, p := range req.Prevouts {
		engine, err := txscript.NewEngine(scripts[i], tx, i, txscript.StandardVerifyFlags, nil, hashes, p.Value, fetcher)
		if err == nil {
			err = engine.Execute()
		}
		if err != nil {
			out.Verify = append(out.Verify, err.Error())
		} else {
			out.Verify = append(out.Verify, "")
		}
	}
	for _, s := range req.Sighashes {
		script, err := hex.DecodeString(s.Script)
		if err != nil {
			fail(out, "sighash script: %v", err)
		}
		var digest []byte
		if s.Legacy {
			digest, err = txscript.CalcSignatureHash(script, txscript.SigHashType(s.HashType), tx, s.Index)
		} else {
			digest, err = txscript.CalcWitnessSigHash(script, hashes, txscript.SigHashType(s.HashType), tx, s.Index, s.Value)
		}
		if err != nil {
			fail(out, "sighash %d: %v", s.Index, err)
		}
		out.Sighashes = append(out.Sighashes, hex.EncodeToString(digest))
	}
	json.NewEncoder(os.Stdout).Encode(out)
}
