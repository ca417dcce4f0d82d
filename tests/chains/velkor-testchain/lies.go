package main

import (
	"bytes"
	"encoding/hex"
	"encoding/json"
	"fmt"
	"sort"
	"strconv"
	"strings"
	"sync"

	"github.com/btcsuite/btcd/chainhash/v2"
)

// lieSet is what the front's main endpoints say in place of the truth, so that tests can check a
// wallet that verifies what one server tells it, and asks another, notices. The honest endpoint
// never reads it. A set is never changed once stored: set_lies stores a new one, so sessions read
// it without a lock.
type lieSet struct {
	verbose map[string]json.RawMessage // txid -> result of blockchain.transaction.get(txid, true)
	raw     map[string]string          // txid -> result of blockchain.transaction.get(txid)
	merkle  map[string]json.RawMessage // txid -> result of blockchain.transaction.get_merkle, any height
	history map[string][]historyItem   // script hash -> entries added to its history
	hide    map[chainhash.Hash]bool    // transactions the endpoint acts as if it never saw
	headers map[int32]string           // height -> header hex
}

func emptyLies() *lieSet {
	return &lieSet{verbose: map[string]json.RawMessage{}, raw: map[string]string{},
		merkle: map[string]json.RawMessage{}, history: map[string][]historyItem{},
		hide: map[chainhash.Hash]bool{}, headers: map[int32]string{}}
}

// liesRequest is the params of set_lies: each key given replaces that list, the others stay.
type liesRequest struct {
	Clear   bool                        `json:"clear"`
	Verbose *map[string]json.RawMessage `json:"verbose"`
	Raw     *map[string]string          `json:"raw"`
	Merkle  *map[string]json.RawMessage `json:"merkle"`
	History *map[string][]historyItem   `json:"history"`
	Hide    *[]string                   `json:"hide"`
	Headers *map[string]string          `json:"headers"`
}

// txidKey checks a transaction id and writes it in lower case, as the front's answers do.
func txidKey(txid string) (string, error) {
	if b, err := hex.DecodeString(txid); err != nil || len(b) != 32 {
		return "", fmt.Errorf("invalid txid %q", txid)
	}
	return strings.ToLower(txid), nil
}

func txidKeys[V any](m map[string]V) (map[string]V, error) {
	out := make(map[string]V, len(m))
	for k, v := range m {
		key, err := txidKey(k)
		if err != nil {
			return nil, err
		}
		out[key] = v
	}
	return out, nil
}

// apply returns the lies of s (or none with Clear) with the given lists replaced.
func (r liesRequest) apply(s *lieSet) (*lieSet, error) {
	next := *s
	if r.Clear {
		next = *emptyLies()
	}
	var err error
	if r.Verbose != nil {
		if next.verbose, err = txidKeys(*r.Verbose); err != nil {
			return nil, err
		}
	}
	if r.Raw != nil {
		if next.raw, err = txidKeys(*r.Raw); err != nil {
			return nil, err
		}
	}
	if r.Merkle != nil {
		if next.merkle, err = txidKeys(*r.Merkle); err != nil {
			return nil, err
		}
	}
	if r.History != nil {
		next.history = map[string][]historyItem{}
		for sh, items := range *r.History {
			if validScriptHash(sh) != nil {
				return nil, fmt.Errorf("invalid script hash %q", sh)
			}
			for i := range items {
				if items[i].TxHash, err = txidKey(items[i].TxHash); err != nil {
					return nil, fmt.Errorf("history of %s: %w", sh, err)
				}
			}
			next.history[strings.ToLower(sh)] = items
		}
	}
	if r.Hide != nil {
		next.hide = map[chainhash.Hash]bool{}
		for _, txid := range *r.Hide {
			key, err := txidKey(txid)
			if err != nil {
				return nil, err
			}
			id, _ := chainhash.NewHashFromStr(key)
			next.hide[*id] = true
		}
	}
	if r.Headers != nil {
		next.headers = map[int32]string{}
		for key, h := range *r.Headers {
			height, err := strconv.ParseInt(key, 10, 32)
			if err != nil || height < 0 {
				return nil, fmt.Errorf("invalid height %q", key)
			}
			// Spliced into blockchain.block.headers, whose count the client reads from the length.
			if b, err := hex.DecodeString(h); err != nil || len(b) != 80 {
				return nil, fmt.Errorf("header at %d is not 80 bytes of hex", height)
			}
			next.headers[int32(height)] = strings.ToLower(h)
		}
	}
	return &next, nil
}

// describe writes the lies in force in set_lies's own form.
func (s *lieSet) describe() map[string]any {
	hide := []string{}
	for id := range s.hide {
		hide = append(hide, id.String())
	}
	sort.Strings(hide)
	headers := map[string]string{}
	for h, hexed := range s.headers {
		headers[strconv.Itoa(int(h))] = hexed
	}
	return map[string]any{"verbose": s.verbose, "raw": s.raw, "merkle": s.merkle, "history": s.history,
		"hide": hide, "headers": headers}
}

// setLiesControl is the set_lies control method of a front.
func setLiesControl(e *electrumServer) controlHandler {
	var mu sync.Mutex // one change at a time, each on top of the last
	return func(p json.RawMessage) (any, error) {
		var r liesRequest
		d := json.NewDecoder(bytes.NewReader(p))
		d.DisallowUnknownFields() // a misspelt key would otherwise leave a test without its lie
		if err := d.Decode(&r); err != nil {
			return nil, err
		}
		mu.Lock()
		defer mu.Unlock()
		next, err := r.apply(e.lies.Load())
		if err != nil {
			return nil, err
		}
		e.lies.Store(next)
		// Statuses of subscribed scripts may differ now; subscribers hear of it as of any change.
		e.be.index().recheck()
		return next.describe(), nil
	}
}

// unknownTx is what the front answers for a transaction it does not know.
var unknownTx = &replyError{2, "No such mempool or blockchain transaction"}

// frontView answers the index's questions as one endpoint tells them: with the lies of the main
// endpoints, or (lies nil) the truth, as the honest endpoint does.
type frontView struct {
	ix   *index
	lies *lieSet
}

func (v frontView) hidden() map[chainhash.Hash]bool {
	if v.lies == nil {
		return nil
	}
	return v.lies.hide
}

func (v frontView) hides(txid string) bool {
	id, err := chainhash.NewHashFromStr(txid)
	return err == nil && v.hidden()[*id]
}

// header is the header hex at height, a lie where one is set.
func (v frontView) header(height int32) (string, bool) {
	if v.lies != nil {
		if h, ok := v.lies.headers[height]; ok {
			return h, true
		}
	}
	h, ok := v.ix.header(height)
	if !ok {
		return "", false
	}
	return headerHex(h), true
}

// history is the script's history less the hidden transactions, with the lies' entries merged in
// the order a stock server lists: confirmed ones by height (a lie after the real ones of its
// height), then unconfirmed ones (the lies last).
func (v frontView) history(sh string) []historyItem {
	items := v.ix.historyHiding(sh, v.hidden())
	if v.lies == nil || len(v.lies.history[sh]) == 0 {
		return items
	}
	var confirmed, pending []historyItem
	for _, it := range append(items, v.lies.history[sh]...) {
		if it.Height > 0 {
			confirmed = append(confirmed, it)
		} else {
			pending = append(pending, it)
		}
	}
	sort.SliceStable(confirmed, func(i, j int) bool { return confirmed[i].Height < confirmed[j].Height })
	return append(confirmed, pending...)
}

func (v frontView) status(sh string) string { return statusOf(v.history(sh)) }

func (v frontView) balance(sh string) (int64, int64) { return v.ix.balanceHiding(sh, v.hidden()) }

func (v frontView) unspent(sh string) []unspentItem { return v.ix.unspentHiding(sh, v.hidden()) }

func (v frontView) rawTx(txid string) (any, *replyError) {
	if v.lies != nil {
		if raw, ok := v.lies.raw[strings.ToLower(txid)]; ok {
			return raw, nil
		}
	}
	tx, ok := v.ix.rawTx(txid)
	if !ok || v.hides(txid) {
		return nil, unknownTx
	}
	return txHex(tx), nil
}

func (v frontView) verbose(txid string) (any, *replyError) {
	if v.lies != nil {
		if lie, ok := v.lies.verbose[strings.ToLower(txid)]; ok {
			return lie, nil
		}
	}
	if v.hides(txid) {
		return nil, unknownTx
	}
	tx, err := v.ix.verbose(txid)
	if err != nil {
		return nil, &replyError{2, err.Error()}
	}
	return tx, nil
}

func (v frontView) merkle(txid string, height int32) (any, *replyError) {
	if v.lies != nil {
		if lie, ok := v.lies.merkle[strings.ToLower(txid)]; ok {
			return lie, nil
		}
	}
	m, err := v.ix.merkle(txid, height)
	if err != nil {
		return nil, &replyError{2, err.Error()}
	}
	if v.hides(txid) {
		// What the index says of a transaction that is not in that block.
		return nil, &replyError{2, fmt.Sprintf("tx %s not in block at height %d", txid, height)}
	}
	return m, nil
}
