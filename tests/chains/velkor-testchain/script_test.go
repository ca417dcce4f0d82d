package main

import (
	"strings"
	"testing"

	"github.com/btcsuite/btcd/btcec/v2"
	"github.com/btcsuite/btcd/btcec/v2/ecdsa"
	"github.com/btcsuite/btcd/chainhash/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

const testValue = 100000

func testKey(t *testing.T) *btcec.PrivateKey {
	t.Helper()
	k, err := btcec.NewPrivateKey()
	if err != nil {
		t.Fatal(err)
	}
	return k
}

func spendTx(version int32, sequence uint32) *wire.MsgTx {
	tx := wire.NewMsgTx(version)
	tx.AddTxIn(wire.NewTxIn(wire.NewOutPoint(&chainhash.Hash{1}, 0), nil, nil))
	tx.TxIn[0].Sequence = sequence
	tx.AddTxOut(wire.NewTxOut(testValue-1000, []byte{txscript.OP_TRUE}))
	return tx
}

func witnessSig(tx *wire.MsgTx, script []byte, key *btcec.PrivateKey) []byte {
	digest := orvelleWitnessSighash(tx, 0, script, testValue, orvelleSighash)
	return append(ecdsa.Sign(key, digest).Serialize(), orvelleSighash)
}

func mustScript(t *testing.T, b *txscript.ScriptBuilder) []byte {
	t.Helper()
	s, err := b.Script()
	if err != nil {
		t.Fatal(err)
	}
	return s
}

// runWitness runs script with the given items below it, as a P2WSH spend would.
func runWitness(tx *wire.MsgTx, script []byte, items ...[]byte) error {
	return run(script, append([][]byte(nil), items...), tx, 0, testValue, true)
}

func TestCheckMultiSigTakesSignaturesInKeyOrderOverAnEmptyDummy(t *testing.T) {
	a, b, c := testKey(t), testKey(t), testKey(t)
	pub := func(k *btcec.PrivateKey) []byte { return k.PubKey().SerializeCompressed() }
	twoOfTwo := mustScript(t, txscript.NewScriptBuilder().AddOp(txscript.OP_2).AddData(pub(a)).AddData(pub(b)).
		AddOp(txscript.OP_2).AddOp(txscript.OP_CHECKMULTISIG))
	twoOfThree := mustScript(t, txscript.NewScriptBuilder().AddOp(txscript.OP_2).AddData(pub(a)).AddData(pub(b)).
		AddData(pub(c)).AddOp(txscript.OP_3).AddOp(txscript.OP_CHECKMULTISIG))
	// Two keys claimed, three signatures demanded: more signatures than keys.
	threeOfTwo := mustScript(t, txscript.NewScriptBuilder().AddOp(txscript.OP_3).AddData(pub(a)).AddData(pub(b)).
		AddOp(txscript.OP_2).AddOp(txscript.OP_CHECKMULTISIG))
	// The script says three keys but holds two, so the count eats into the signatures.
	shortKeys := mustScript(t, txscript.NewScriptBuilder().AddOp(txscript.OP_2).AddData(pub(a)).AddData(pub(b)).
		AddOp(txscript.OP_3).AddOp(txscript.OP_CHECKMULTISIG))
	verifyThenTrue := mustScript(t, txscript.NewScriptBuilder().AddOp(txscript.OP_2).AddData(pub(a)).AddData(pub(b)).
		AddOp(txscript.OP_2).AddOp(txscript.OP_CHECKMULTISIGVERIFY).AddOp(txscript.OP_1))
	// A false multisig result turned into success: only empty signatures may give that false.
	notMultisig := mustScript(t, txscript.NewScriptBuilder().AddOp(txscript.OP_2).AddData(pub(a)).AddData(pub(b)).
		AddOp(txscript.OP_2).AddOp(txscript.OP_CHECKMULTISIG).AddOp(txscript.OP_0).AddOp(txscript.OP_EQUAL))
	tx := spendTx(2, 0xffffffff)
	sig := func(script []byte, k *btcec.PrivateKey) []byte { return witnessSig(tx, script, k) }
	other := spendTx(2, 0xfffffffe)
	cases := []struct {
		name   string
		script []byte
		items  [][]byte
		fault  string // empty: the spend passes
	}{
		{"both keys in order", twoOfTwo, [][]byte{{}, sig(twoOfTwo, a), sig(twoOfTwo, b)}, ""},
		{"both keys swapped", twoOfTwo, [][]byte{{}, sig(twoOfTwo, b), sig(twoOfTwo, a)}, "signature check failed"},
		{"one key twice", twoOfTwo, [][]byte{{}, sig(twoOfTwo, a), sig(twoOfTwo, a)}, "signature check failed"},
		{"a signature of another transaction", twoOfTwo,
			[][]byte{{}, sig(twoOfTwo, a), witnessSig(other, twoOfTwo, b)}, "signature check failed"},
		{"non-empty dummy", twoOfTwo, [][]byte{{1}, sig(twoOfTwo, a), sig(twoOfTwo, b)}, "dummy"},
		{"no dummy at all", twoOfTwo, [][]byte{sig(twoOfTwo, a), sig(twoOfTwo, b)}, "stack empty"},
		{"skipping a key", twoOfThree, [][]byte{{}, sig(twoOfThree, a), sig(twoOfThree, c)}, ""},
		{"later keys only", twoOfThree, [][]byte{{}, sig(twoOfThree, b), sig(twoOfThree, c)}, ""},
		{"skipped keys out of order", twoOfThree, [][]byte{{}, sig(twoOfThree, c), sig(twoOfThree, a)}, "signature check failed"},
		{"more signatures than keys", threeOfTwo, [][]byte{{}, sig(threeOfTwo, a), sig(threeOfTwo, b), sig(threeOfTwo, b)}, "exceeds key count"},
		{"key count above the keys held", shortKeys, [][]byte{{}, sig(shortKeys, a), sig(shortKeys, b)}, "number too long"},
		{"verify form", verifyThenTrue, [][]byte{{}, sig(verifyThenTrue, a), sig(verifyThenTrue, b)}, ""},
		{"verify form without signatures", verifyThenTrue, [][]byte{{}, {}, {}}, "checkmultisigverify failed"},
		{"empty signatures give a plain false", notMultisig, [][]byte{{}, {}, {}}, ""},
		{"a bad signature never gives a plain false", notMultisig, [][]byte{{}, sig(notMultisig, b), sig(notMultisig, a)}, "signature check failed"},
	}
	for _, c := range cases {
		err := runWitness(tx, c.script, c.items...)
		switch {
		case c.fault == "" && err != nil:
			t.Errorf("%s: refused: %v", c.name, err)
		case c.fault != "" && err == nil:
			t.Errorf("%s: passed, want %q", c.name, c.fault)
		case c.fault != "" && !strings.Contains(err.Error(), c.fault):
			t.Errorf("%s: refused with %q, want %q", c.name, err, c.fault)
		}
	}
	// A key count beyond the limit is refused before any key is read.
	many := txscript.NewScriptBuilder().AddOp(txscript.OP_1)
	many.AddInt64(21).AddOp(txscript.OP_CHECKMULTISIG)
	if err := runWitness(tx, mustScript(t, many), []byte{}, []byte{}); err == nil || !strings.Contains(err.Error(), "out of range") {
		t.Errorf("21 keys: %v", err)
	}
}

func TestCheckSequenceVerifyHoldsTheInputsRelativeLock(t *testing.T) {
	csv := func(lock int64) []byte {
		return mustScript(t, txscript.NewScriptBuilder().AddInt64(lock).AddOp(txscript.OP_CHECKSEQUENCEVERIFY))
	}
	const timeFlag, disable = sequenceTypeFlag, sequenceDisableFlag
	cases := []struct {
		name     string
		lock     int64
		version  int32
		sequence uint32
		fault    string
	}{
		{"blocks exactly", 2, 2, 2, ""},
		{"blocks more than asked", 2, 2, 5, ""},
		{"blocks not yet", 3, 2, 2, "not satisfied"},
		{"time units exactly", timeFlag | 42, 2, timeFlag | 42, ""},
		{"time units not yet", timeFlag | 42, 2, timeFlag | 41, "not satisfied"},
		{"time lock on a block sequence", timeFlag | 1, 2, 100, "type mismatch"},
		{"block lock on a time sequence", 1, 2, timeFlag | 100, "type mismatch"},
		{"input without a relative lock", 1, 2, 0xffffffff, "disabled"},
		{"input with only the disable flag", 1, 2, disable | 5, "disabled"},
		{"version 1 transaction", 1, 1, 5, "version"},
		{"lock with the disable flag asks nothing", disable | 500, 1, 0xffffffff, ""},
		{"negative lock", -1, 2, 5, "negative"},
		{"bits above the count are ignored", 1<<16 | 3, 2, 3, ""},
	}
	for _, c := range cases {
		err := runWitness(spendTx(c.version, c.sequence), csv(c.lock))
		switch {
		case c.fault == "" && err != nil:
			t.Errorf("%s: refused: %v", c.name, err)
		case c.fault != "" && err == nil:
			t.Errorf("%s: passed, want %q", c.name, c.fault)
		case c.fault != "" && !strings.Contains(err.Error(), c.fault):
			t.Errorf("%s: refused with %q, want %q", c.name, err, c.fault)
		}
	}
	// The operand is left on the stack, and a six-byte number is refused.
	if err := runWitness(spendTx(2, 1), csv(1)); err != nil {
		t.Errorf("operand not left as the true result: %v", err)
	}
	long := mustScript(t, txscript.NewScriptBuilder().AddData([]byte{1, 0, 0, 0, 0, 0}).AddOp(txscript.OP_CHECKSEQUENCEVERIFY))
	if err := runWitness(spendTx(2, 1), long); err == nil {
		t.Error("a six-byte lock passed")
	}
}

func TestRelativeLocksCountFromTheCoinsBlock(t *testing.T) {
	// Block h has median time past 1000 + 100 h.
	mtp := func(h int32) int64 { return 1000 + 100*int64(h) }
	const units = sequenceTypeFlag
	cases := []struct {
		name      string
		version   int32
		sequences []uint32
		coins     []int32
		next      int32
		passes    bool
	}{
		{"two blocks after a coin of block 10, in block 12", 2, []uint32{2}, []int32{10}, 12, true},
		{"two blocks after a coin of block 10, in block 11", 2, []uint32{2}, []int32{10}, 11, false},
		{"a zero lock on a coin still in the mempool", 2, []uint32{0}, []int32{11}, 11, true},
		{"one block on a coin still in the mempool", 2, []uint32{1}, []int32{11}, 11, false},
		// Coin in block 10: the clock starts at block 9's 1900; 3 units of 512 s end after 3436.
		{"three time units, median short", 2, []uint32{units | 3}, []int32{10}, 25, false},
		{"three time units, median past", 2, []uint32{units | 3}, []int32{10}, 26, true},
		// 25 units end at 1900 + 12800: block 137's median is the first to reach it.
		{"25 time units, median one short", 2, []uint32{units | 25}, []int32{10}, 137, false},
		{"25 time units, median reaches the end", 2, []uint32{units | 25}, []int32{10}, 138, true},
		{"a coin of the first block counts from it", 2, []uint32{units | 1}, []int32{0}, 7, true},
		{"the later of two inputs' locks", 2, []uint32{1, 5}, []int32{10, 10}, 14, false},
		{"both kinds on one transaction", 2, []uint32{units | 1, 2}, []int32{10, 10}, 16, true},
		{"time lock of both kinds unmet", 2, []uint32{units | 1, 20}, []int32{10, 10}, 16, false},
		{"disabled input", 2, []uint32{sequenceDisableFlag | 50}, []int32{10}, 11, true},
		{"version 1 ignores sequences", 1, []uint32{50}, []int32{10}, 11, true},
	}
	for _, c := range cases {
		tx := wire.NewMsgTx(c.version)
		for _, s := range c.sequences {
			in := wire.NewTxIn(wire.NewOutPoint(&chainhash.Hash{}, 0), nil, nil)
			in.Sequence = s
			tx.AddTxIn(in)
		}
		if got := relativeLocksPassed(tx, c.coins, c.next, mtp); got != c.passes {
			t.Errorf("%s: passed %v, want %v", c.name, got, c.passes)
		}
	}
}
