package main

import (
	"crypto/sha256"
	"encoding/json"
	"fmt"
	"net"
	"reflect"
	"strconv"
	"strings"
	"sync"
	"testing"
	"time"

	"github.com/btcsuite/btcd/blockchain"
	"github.com/btcsuite/btcd/chaincfg/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

func testOrvelle(t *testing.T) *orvelleChain {
	t.Helper()
	c, err := newOrvelle(options{premine: 101})
	if err != nil {
		t.Fatal(err)
	}
	return c
}

func TestMeetsTargetComparesTheHashWithTheTargetOfItsBits(t *testing.T) {
	mainGenesis := chaincfg.MainNetParams.GenesisBlock.Header
	mainOtherNonce := mainGenesis
	mainOtherNonce.Nonce++
	regtestGenesis := chaincfg.RegressionNetParams.GenesisBlock.Header
	regtestHarder := regtestGenesis
	regtestHarder.Bits = mainGenesis.Bits
	cases := []struct {
		name   string
		header wire.BlockHeader
		meets  bool
	}{
		{"main network genesis", mainGenesis, true},
		{"main network genesis with another nonce", mainOtherNonce, false},
		{"regtest genesis", regtestGenesis, true},
		{"regtest genesis against the main network's target", regtestHarder, false},
	}
	for _, tc := range cases {
		if got := meetsTarget(&tc.header); got != tc.meets {
			t.Errorf("%s: meets target %v, want %v", tc.name, got, tc.meets)
		}
	}
}

// A client takes a header only when it links to the one before and its hash meets the target of
// bits within the chain's limit; so must every header of the Orvelle chain, however it was mined.
func TestOrvelleHeadersCarryProofOfWorkThroughMiningClockAndReorganisation(t *testing.T) {
	c := testOrvelle(t)
	c.mine(5)
	if _, err := c.advanceTime(3600); err != nil {
		t.Fatal(err)
	}
	if _, err := c.reorganise(json.RawMessage(`{"depth": 4, "blocks": 6}`)); err != nil {
		t.Fatal(err)
	}
	limit := orvelleParams.PowLimit
	nonZero := 0
	tip := c.ix.height()
	if tip != 101+5+11+2 {
		t.Fatalf("tip %d", tip)
	}
	for height := int32(0); height <= tip; height++ {
		h, _ := c.ix.header(height)
		if !meetsTarget(&h) {
			t.Fatalf("header %d: hash %s above the target of bits %08x", height, h.BlockHash(), h.Bits)
		}
		if blockchain.CompactToBig(h.Bits).Cmp(limit) > 0 {
			t.Fatalf("header %d: bits %08x above the limit", height, h.Bits)
		}
		if height > 0 {
			prev, _ := c.ix.header(height - 1)
			if h.PrevBlock != prev.BlockHash() {
				t.Fatalf("header %d does not link to %d", height, height-1)
			}
		}
		if h.Nonce != 0 {
			nonZero++
		}
	}
	// Half of all hashes miss regtest's target: a chain without one nonce tried is unsolved.
	if nonZero == 0 {
		t.Fatalf("all %d nonces are zero", tip+1)
	}
}

// testSession is one session of an endpoint of the front, driven without a socket; what the
// front pushes is kept in sent.
type testSession struct {
	ss   *session
	mu   sync.Mutex
	sent []map[string]any
}

func newTestSession(t *testing.T, e *electrumServer, honest bool) *testSession {
	a, b := net.Pipe()
	t.Cleanup(func() { _ = a.Close(); _ = b.Close() })
	ts := &testSession{}
	ts.ss = &session{s: e, raw: a, honest: honest, versioned: true, scripts: map[string]string{},
		write: func(data []byte) error {
			var m map[string]any
			_ = json.Unmarshal(data, &m)
			ts.mu.Lock()
			ts.sent = append(ts.sent, m)
			ts.mu.Unlock()
			return nil
		}}
	return ts
}

// call answers a request as the endpoint would: the result, or the error object.
func (ts *testSession) call(t *testing.T, method string, params ...any) (result any, rerr map[string]any) {
	t.Helper()
	line, _ := json.Marshal(map[string]any{"id": 1, "method": method, "params": params})
	reply, _ := ts.ss.handle(line)
	var m map[string]any
	data, _ := json.Marshal(reply)
	if err := json.Unmarshal(data, &m); err != nil {
		t.Fatal(err)
	}
	if e, ok := m["error"].(map[string]any); ok {
		return nil, e
	}
	return m["result"], nil
}

// result is the answer to a request that must not fail.
func (ts *testSession) result(t *testing.T, method string, params ...any) any {
	t.Helper()
	r, rerr := ts.call(t, method, params...)
	if rerr != nil {
		t.Fatalf("%s %v: %v", method, params, rerr)
	}
	return r
}

// asJSON is v as a JSON decoder gives it back, to compare with answers.
func asJSON(t *testing.T, v any) any {
	t.Helper()
	data, err := json.Marshal(v)
	if err != nil {
		t.Fatal(err)
	}
	var out any
	_ = json.Unmarshal(data, &out)
	return out
}

func newTestFront(c *orvelleChain) *electrumServer {
	e := &electrumServer{be: c, conns: map[net.Conn]bool{}}
	e.protocol.Store("")
	e.lies.Store(emptyLies())
	return e
}

func setLies(t *testing.T, e *electrumServer, lies string) any {
	t.Helper()
	r, err := setLiesControl(e)(json.RawMessage(lies))
	if err != nil {
		t.Fatalf("set_lies %s: %v", lies, err)
	}
	return r
}

func TestLyingEndpointTellsItsLiesWhileTheHonestOneTellsTheTruth(t *testing.T) {
	c := testOrvelle(t)
	e := newTestFront(c)
	liar, honest := newTestSession(t, e, false), newTestSession(t, e, true)
	witnessScript := []byte{txscript.OP_TRUE}
	digest := sha256.Sum256(witnessScript)
	payee := append([]byte{txscript.OP_0, 32}, digest[:]...)
	shPayee, shMiner := scriptHash(payee), scriptHash(c.wallet.script)

	pay, err := c.wallet.payment(c.ix, payee, 100000)
	if err != nil {
		t.Fatal(err)
	}
	payID := pay.TxHash().String()
	spentCoin := pay.TxIn[0].PreviousOutPoint
	setLies(t, e, `{"hide": ["`+payID+`"]}`)
	// Broadcast through the liar: the node takes it, the liar keeps it hidden.
	if got, rerr := liar.call(t, "blockchain.transaction.broadcast", txHex(pay)); rerr != nil || got != payID {
		t.Fatalf("broadcast: %v %v", got, rerr)
	}
	c.mine(1)
	height := c.ix.height()

	fake := strings.Repeat("ab", 32)
	fakeHeader := strings.Repeat("11", 80)
	setLies(t, e, `{"history": {"`+shPayee+`": [{"tx_hash": "`+fake+`", "height": 3}]},
		"verbose": {"`+fake+`": {"txid": "`+fake+`", "confirmations": 7}},
		"raw": {"`+fake+`": "00"}, "merkle": {"`+fake+`": {"block_height": 3, "merkle": [], "pos": 0}},
		"headers": {"5": "`+fakeHeader+`"}}`)
	_, unknown := honest.call(t, "blockchain.transaction.get", fake)
	if unknown == nil {
		t.Fatal("the honest endpoint knows the made-up transaction")
	}
	truth := func(method string, params ...any) any { return honest.result(t, method, params...) }
	// What the liar answers besides the truth.
	lieHistory := asJSON(t, []historyItem{{Height: 3, TxHash: fake}})
	header4, header6 := truth("blockchain.block.header", 4).(string), truth("blockchain.block.header", 6).(string)
	coin := map[string]any{"tx_hash": spentCoin.Hash.String(), "tx_pos": float64(spentCoin.Index)}
	hasCoin := func(list any) bool {
		for _, it := range list.([]any) {
			u := it.(map[string]any)
			if u["tx_hash"] == coin["tx_hash"] && u["tx_pos"] == coin["tx_pos"] {
				return true
			}
		}
		return false
	}
	cases := []struct {
		method  string
		params  []any
		liar    any            // the liar's result; nil: the honest endpoint's
		err     any            // the liar's error object instead, compared whole
		honest  func(any) bool // checks the honest endpoint's result; nil: any result
		unknown bool           // the honest endpoint knows nothing of it
	}{
		{"blockchain.transaction.get", []any{payID}, nil, unknown, nil, false},
		{"blockchain.transaction.get", []any{payID, true}, nil, unknown, nil, false},
		{"blockchain.transaction.get_merkle", []any{payID, height}, nil,
			map[string]any{"code": float64(2), "message": "tx " + payID + " not in block at height " + strconv.Itoa(int(height))}, nil, false},
		{"blockchain.scripthash.get_history", []any{shPayee}, lieHistory, nil,
			func(r any) bool { return len(r.([]any)) == 1 && r.([]any)[0].(map[string]any)["tx_hash"] == payID }, false},
		{"blockchain.scripthash.subscribe", []any{shPayee}, statusOf([]historyItem{{Height: 3, TxHash: fake}}), nil,
			func(r any) bool { return r == statusOf([]historyItem{{Height: height, TxHash: payID}}) }, false},
		{"blockchain.scripthash.listunspent", []any{shPayee}, []any{}, nil,
			func(r any) bool { return len(r.([]any)) == 1 }, false},
		{"blockchain.transaction.get", []any{fake}, "00", nil, nil, true},
		{"blockchain.transaction.get", []any{fake, true}, asJSON(t, map[string]any{"txid": fake, "confirmations": 7}), nil, nil, true},
		{"blockchain.transaction.get_merkle", []any{fake, 99}, asJSON(t, map[string]any{"block_height": 3, "merkle": []any{}, "pos": 0}), nil, nil, true},
		{"blockchain.block.header", []any{5}, fakeHeader, nil, func(r any) bool { return r != fakeHeader }, false},
		{"blockchain.block.headers", []any{4, 3}, asJSON(t, map[string]any{"count": 3, "hex": header4 + fakeHeader + header6, "max": 2016}), nil,
			func(r any) bool { return !strings.Contains(r.(map[string]any)["hex"].(string), fakeHeader) }, false},
	}
	for _, tc := range cases {
		name := fmt.Sprint(tc.method, tc.params)
		got, rerr := liar.call(t, tc.method, tc.params...)
		switch {
		case tc.err != nil:
			if !reflect.DeepEqual(asJSON(t, rerr), asJSON(t, tc.err)) {
				t.Errorf("%s: liar answered %v / %v, want error %v", name, got, rerr, tc.err)
			}
		case rerr != nil || !reflect.DeepEqual(got, tc.liar):
			t.Errorf("%s: liar answered %v / %v, want %v", name, got, rerr, tc.liar)
		}
		h, herr := honest.call(t, tc.method, tc.params...)
		if (herr != nil) != tc.unknown || (tc.honest != nil && !tc.honest(h)) {
			t.Errorf("%s: honest answered %v / %v", name, h, herr)
		}
	}
	// The coin the hidden payment spends looks unspent to the liar alone, and so counts.
	if !hasCoin(liar.result(t, "blockchain.scripthash.listunspent", shMiner)) {
		t.Error("the liar lists the hidden payment's input as spent")
	}
	if hasCoin(truth("blockchain.scripthash.listunspent", shMiner)) {
		t.Error("the honest endpoint lists a spent coin")
	}
	lb, hb := liar.result(t, "blockchain.scripthash.get_balance", shMiner), truth("blockchain.scripthash.get_balance", shMiner)
	// What the payment took from the miner: its inputs less the change.
	var paid int64
	for _, in := range pay.TxIn {
		out, _ := c.ix.output(in.PreviousOutPoint)
		paid += out.value
	}
	for _, out := range pay.TxOut[1:] {
		paid -= out.Value
	}
	if got := lb.(map[string]any)["confirmed"].(float64) - hb.(map[string]any)["confirmed"].(float64); got != float64(paid) {
		t.Errorf("the liar's balance exceeds the truth by %v, want %d", got, paid)
	}
	// Faults act on the liar's endpoint only.
	if _, err := electrumControls(e, c.ix, nil)["set_faults"](json.RawMessage(`{"refuse_methods": ["server.ping"]}`)); err != nil {
		t.Fatal(err)
	}
	if _, rerr := liar.call(t, "server.ping"); rerr == nil {
		t.Error("the liar answered a refused method")
	}
	if _, rerr := honest.call(t, "server.ping"); rerr != nil {
		t.Errorf("the honest endpoint refused: %v", rerr)
	}
}

// A subscriber of the liar hears the status its lies give as soon as they are set, and again
// when they are cleared; the honest endpoint's subscriber hears nothing.
func TestSettingLiesNotifiesTheStatusesTheyChange(t *testing.T) {
	c := testOrvelle(t)
	e := newTestFront(c)
	liar, honest := newTestSession(t, e, false), newTestSession(t, e, true)
	sh := scriptHash(c.wallet.script)
	truth := honest.result(t, "blockchain.scripthash.subscribe", sh)
	liar.result(t, "blockchain.scripthash.subscribe", sh)
	first := liar.result(t, "blockchain.scripthash.get_history", sh).([]any)[0].(map[string]any)["tx_hash"].(string)
	events := c.ix.subscribe()
	defer c.ix.unsubscribe(events)
	deliver := func() {
		select {
		case ev := <-events:
			liar.ss.notify(ev)
			honest.ss.notify(ev)
		case <-time.After(5 * time.Second):
			t.Fatal("no event after set_lies")
		}
	}
	setLies(t, e, `{"hide": ["`+first+`"]}`)
	deliver()
	setLies(t, e, `{"clear": true}`)
	deliver()
	var statuses []any
	for _, m := range liar.sent {
		if m["method"] == "blockchain.scripthash.subscribe" {
			statuses = append(statuses, m["params"].([]any)[1])
		}
	}
	if len(statuses) != 2 || statuses[0] == truth || statuses[1] != truth {
		t.Errorf("liar pushed statuses %v; truth %v", statuses, truth)
	}
	if len(honest.sent) != 0 {
		t.Errorf("honest endpoint pushed %v", honest.sent)
	}
}

func TestSetLiesReplacesTheListsGivenAndKeepsTheOthers(t *testing.T) {
	e := newTestFront(&orvelleChain{ix: newIndex(orvelleParams)})
	a, b := strings.Repeat("0a", 32), strings.Repeat("0b", 32)
	header := strings.Repeat("22", 80)
	steps := []struct {
		params string
		want   string // the lies in force after, as set_lies answers them; empty: refused
	}{
		{`{"hide": ["` + strings.ToUpper(a) + `"], "raw": {"` + b + `": "beef"}}`,
			`{"hide": ["` + a + `"], "raw": {"` + b + `": "beef"}}`},
		{`{}`, `{"hide": ["` + a + `"], "raw": {"` + b + `": "beef"}}`},
		{`{"hide": ["` + b + `"], "headers": {"7": "` + header + `"}}`,
			`{"hide": ["` + b + `"], "raw": {"` + b + `": "beef"}, "headers": {"7": "` + header + `"}}`},
		{`{"hide": ["nothex"]}`, ""},
		{`{"headers": {"7": "00"}}`, ""},
		{`{"headers": {"-1": "` + header + `"}}`, ""},
		{`{"hides": []}`, ""},
		{`{"history": {"` + a + `": [{"tx_hash": "` + b + `", "height": 0}]}}`,
			`{"hide": ["` + b + `"], "raw": {"` + b + `": "beef"}, "headers": {"7": "` + header + `"},
			  "history": {"` + a + `": [{"tx_hash": "` + b + `", "height": 0}]}}`},
		{`{"clear": true, "verbose": {"` + a + `": null}}`, `{"verbose": {"` + a + `": null}}`},
		{`{"clear": true}`, `{}`},
	}
	for _, s := range steps {
		got, err := setLiesControl(e)(json.RawMessage(s.params))
		if s.want == "" {
			if err == nil {
				t.Errorf("%s: taken", s.params)
			}
			continue
		}
		if err != nil {
			t.Fatalf("%s: %v", s.params, err)
		}
		want := map[string]any{"verbose": map[string]any{}, "raw": map[string]any{}, "merkle": map[string]any{},
			"history": map[string]any{}, "hide": []any{}, "headers": map[string]any{}}
		var given map[string]any
		if err := json.Unmarshal([]byte(s.want), &given); err != nil {
			t.Fatal(err)
		}
		for k, v := range given {
			want[k] = v
		}
		if g := asJSON(t, got); !reflect.DeepEqual(g, want) {
			t.Errorf("%s: lies %v, want %v", s.params, g, want)
		}
	}
}
