package main

import (
	"bytes"
	"crypto/sha256"
	"encoding/binary"
	"errors"
	"fmt"

	"github.com/btcsuite/btcd/address/v2"
	"github.com/btcsuite/btcd/btcec/v2"
	"github.com/btcsuite/btcd/btcec/v2/ecdsa"
	"github.com/btcsuite/btcd/chainhash/v2"
	"github.com/btcsuite/btcd/txscript/v2"
	"github.com/btcsuite/btcd/wire/v2"
)

// The Orvelle fork signs witness inputs with its own sighash: the sighash byte carries the fork
// flag 0x40, and the last field of the BIP-143 preimage is the fork id 0x5D in the second byte
// with the sighash byte in the first (41 5D 00 00 for ALL). A plain Bitcoin signature therefore
// never verifies here. Legacy inputs use Bitcoin's legacy signature hash unchanged.
const (
	orvelleForkFlag = 0x40
	orvelleForkID   = 0x5D
	orvelleSighash  = 0x01 | orvelleForkFlag
)

func orvelleLastField(hashType byte) uint32 {
	return orvelleForkID<<8 | uint32(hashType)
}

// orvelleWitnessSighash is BIP-143's signature hash with Orvelle's last field.
func orvelleWitnessSighash(tx *wire.MsgTx, idx int, scriptCode []byte, value int64, hashType byte) []byte {
	base := hashType & 0x1f
	anyoneCanPay := hashType&0x80 != 0
	var zero chainhash.Hash
	hashPrevouts, hashSequence, hashOutputs := zero, zero, zero
	if !anyoneCanPay {
		var b bytes.Buffer
		for _, in := range tx.TxIn {
			b.Write(in.PreviousOutPoint.Hash[:])
			_ = binary.Write(&b, binary.LittleEndian, in.PreviousOutPoint.Index)
		}
		hashPrevouts = chainhash.DoubleHashH(b.Bytes())
	}
	if !anyoneCanPay && base != 2 && base != 3 {
		var b bytes.Buffer
		for _, in := range tx.TxIn {
			_ = binary.Write(&b, binary.LittleEndian, in.Sequence)
		}
		hashSequence = chainhash.DoubleHashH(b.Bytes())
	}
	if base != 2 && base != 3 {
		var b bytes.Buffer
		for _, out := range tx.TxOut {
			_ = wire.WriteTxOut(&b, 0, 0, out)
		}
		hashOutputs = chainhash.DoubleHashH(b.Bytes())
	} else if base == 3 && idx < len(tx.TxOut) {
		var b bytes.Buffer
		_ = wire.WriteTxOut(&b, 0, 0, tx.TxOut[idx])
		hashOutputs = chainhash.DoubleHashH(b.Bytes())
	}
	in := tx.TxIn[idx]
	var p bytes.Buffer
	_ = binary.Write(&p, binary.LittleEndian, tx.Version)
	p.Write(hashPrevouts[:])
	p.Write(hashSequence[:])
	p.Write(in.PreviousOutPoint.Hash[:])
	_ = binary.Write(&p, binary.LittleEndian, in.PreviousOutPoint.Index)
	_ = wire.WriteVarBytes(&p, 0, scriptCode)
	_ = binary.Write(&p, binary.LittleEndian, value)
	_ = binary.Write(&p, binary.LittleEndian, in.Sequence)
	p.Write(hashOutputs[:])
	_ = binary.Write(&p, binary.LittleEndian, tx.LockTime)
	_ = binary.Write(&p, binary.LittleEndian, orvelleLastField(hashType))
	h := chainhash.DoubleHashH(p.Bytes())
	return h[:]
}

func p2pkhScriptCode(pkh []byte) []byte {
	return append(append([]byte{txscript.OP_DUP, txscript.OP_HASH160, 0x14}, pkh...),
		txscript.OP_EQUALVERIFY, txscript.OP_CHECKSIG)
}

// signOrvelleP2WPKH fills the witness of input idx that spends value from key's P2WPKH output.
func signOrvelleP2WPKH(tx *wire.MsgTx, idx int, value int64, key *btcec.PrivateKey) {
	pub := key.PubKey().SerializeCompressed()
	digest := orvelleWitnessSighash(tx, idx, p2pkhScriptCode(address.Hash160(pub)), value, orvelleSighash)
	sig := append(ecdsa.Sign(key, digest).Serialize(), orvelleSighash)
	tx.TxIn[idx].Witness = wire.TxWitness{sig, pub}
}

// scriptError is why an input's scripts failed.
type scriptError struct{ reason string }

func (e *scriptError) Error() string { return e.reason }

func fail(format string, args ...any) error {
	return &scriptError{fmt.Sprintf(format, args...)}
}

// verifyInput checks that input idx of tx may spend prev. It knows the output templates the
// program spends: P2WPKH, P2WSH (with the swap contract's operations) and P2PKH.
func verifyInput(tx *wire.MsgTx, idx int, prev *wire.TxOut) error {
	pk := prev.PkScript
	in := tx.TxIn[idx]
	switch {
	case len(pk) == 22 && pk[0] == txscript.OP_0 && pk[1] == 20:
		if len(in.SignatureScript) != 0 {
			return fail("witness program spent with a non-empty input script")
		}
		if len(in.Witness) != 2 {
			return fail("witness program mismatch: %d items", len(in.Witness))
		}
		if !bytes.Equal(address.Hash160(in.Witness[1]), pk[2:]) {
			return fail("witness program hash mismatch")
		}
		return run(p2pkhScriptCode(pk[2:]), [][]byte{in.Witness[0], in.Witness[1]}, tx, idx, prev.Value, true)
	case len(pk) == 34 && pk[0] == txscript.OP_0 && pk[1] == 32:
		if len(in.SignatureScript) != 0 {
			return fail("witness program spent with a non-empty input script")
		}
		if len(in.Witness) == 0 {
			return fail("witness program mismatch: empty witness")
		}
		script := in.Witness[len(in.Witness)-1]
		if h := sha256.Sum256(script); !bytes.Equal(h[:], pk[2:]) {
			return fail("witness program hash mismatch")
		}
		stack := make([][]byte, 0, len(in.Witness)-1)
		stack = append(stack, in.Witness[:len(in.Witness)-1]...)
		return run(script, stack, tx, idx, prev.Value, true)
	case len(pk) == 25 && pk[0] == txscript.OP_DUP && pk[1] == txscript.OP_HASH160 && pk[2] == 20 &&
		pk[23] == txscript.OP_EQUALVERIFY && pk[24] == txscript.OP_CHECKSIG:
		if len(in.Witness) != 0 {
			return fail("unexpected witness")
		}
		stack, err := pushesOnly(in.SignatureScript)
		if err != nil {
			return err
		}
		return run(pk, stack, tx, idx, prev.Value, false)
	}
	return fail("unsupported output script")
}

type op struct {
	code byte
	data []byte
}

func parseScript(script []byte) ([]op, error) {
	var ops []op
	for i := 0; i < len(script); {
		c := script[i]
		i++
		n := 0
		switch {
		case c >= 0x01 && c <= 0x4b:
			n = int(c)
		case c == txscript.OP_PUSHDATA1:
			if i+1 > len(script) {
				return nil, fail("truncated push")
			}
			n = int(script[i])
			i++
		case c == txscript.OP_PUSHDATA2:
			if i+2 > len(script) {
				return nil, fail("truncated push")
			}
			n = int(binary.LittleEndian.Uint16(script[i:]))
			i += 2
		case c == txscript.OP_PUSHDATA4:
			return nil, fail("push too large")
		default:
			ops = append(ops, op{code: c})
			continue
		}
		if i+n > len(script) {
			return nil, fail("truncated push")
		}
		ops = append(ops, op{code: c, data: script[i : i+n]})
		i += n
	}
	return ops, nil
}

func isPush(c byte) bool {
	return c <= txscript.OP_16 && c != txscript.OP_RESERVED
}

func pushValue(o op) []byte {
	switch {
	case o.code == txscript.OP_0:
		return []byte{}
	case o.code == txscript.OP_1NEGATE:
		return []byte{0x81}
	case o.code >= txscript.OP_1 && o.code <= txscript.OP_16:
		return []byte{o.code - txscript.OP_1 + 1}
	}
	return o.data
}

func pushesOnly(script []byte) ([][]byte, error) {
	ops, err := parseScript(script)
	if err != nil {
		return nil, err
	}
	var stack [][]byte
	for _, o := range ops {
		if !isPush(o.code) {
			return nil, fail("input script is not push only")
		}
		stack = append(stack, pushValue(o))
	}
	return stack, nil
}

func asBool(b []byte) bool {
	for i, v := range b {
		if v != 0 {
			return !(i == len(b)-1 && v == 0x80)
		}
	}
	return false
}

// scriptNum reads a little-endian sign-magnitude number of at most maxLen bytes.
func scriptNum(b []byte, maxLen int) (int64, error) {
	if len(b) > maxLen {
		return 0, fail("number too long")
	}
	if len(b) == 0 {
		return 0, nil
	}
	var v int64
	for i, x := range b {
		v |= int64(x) << (8 * i)
	}
	if b[len(b)-1]&0x80 != 0 {
		v &= ^(int64(0x80) << (8 * (len(b) - 1)))
		v = -v
	}
	return v, nil
}

func encodeNum(n int64) []byte {
	if n == 0 {
		return []byte{}
	}
	neg := n < 0
	if neg {
		n = -n
	}
	var out []byte
	for n > 0 {
		out = append(out, byte(n&0xff))
		n >>= 8
	}
	if out[len(out)-1]&0x80 != 0 {
		if neg {
			out = append(out, 0x80)
		} else {
			out = append(out, 0)
		}
	} else if neg {
		out[len(out)-1] |= 0x80
	}
	return out
}

const lockTimeThreshold = 500000000 // below: a block height; from here on: a Unix time

// run executes script on stack and requires exactly one true item at the end.
func run(script []byte, stack [][]byte, tx *wire.MsgTx, idx int, value int64, witness bool) error {
	ops, err := parseScript(script)
	if err != nil {
		return err
	}
	var cond []bool
	executing := func() bool {
		for _, c := range cond {
			if !c {
				return false
			}
		}
		return true
	}
	pop := func() ([]byte, error) {
		if len(stack) == 0 {
			return nil, fail("stack empty")
		}
		top := stack[len(stack)-1]
		stack = stack[:len(stack)-1]
		return top, nil
	}
	// popTwo takes the top item and the one below it.
	popTwo := func() ([]byte, []byte, error) {
		if len(stack) < 2 {
			return nil, nil, fail("stack empty")
		}
		a, b := stack[len(stack)-1], stack[len(stack)-2]
		stack = stack[:len(stack)-2]
		return a, b, nil
	}
	// result ends an operation that either verifies or leaves its outcome on the stack.
	result := func(ok, verify bool, what string) error {
		switch {
		case verify && !ok:
			return fail("%s failed", what)
		case verify:
		case ok:
			stack = append(stack, []byte{1})
		default:
			stack = append(stack, []byte{})
		}
		return nil
	}
	for _, o := range ops {
		exec := executing()
		switch o.code {
		case txscript.OP_IF, txscript.OP_NOTIF:
			v := false
			if exec {
				top, err := pop()
				if err != nil {
					return err
				}
				// Witness scripts take only an empty item or 0x01 here, so a third party
				// cannot change the transaction's id by re-encoding the branch selector.
				if witness && len(top) > 1 || len(top) == 1 && top[0] != 1 && witness {
					return fail("minimal if")
				}
				v = asBool(top)
				if o.code == txscript.OP_NOTIF {
					v = !v
				}
			}
			cond = append(cond, v)
			continue
		case txscript.OP_ELSE:
			if len(cond) == 0 {
				return fail("else without if")
			}
			cond[len(cond)-1] = !cond[len(cond)-1]
			continue
		case txscript.OP_ENDIF:
			if len(cond) == 0 {
				return fail("endif without if")
			}
			cond = cond[:len(cond)-1]
			continue
		}
		if !exec {
			continue
		}
		if isPush(o.code) {
			stack = append(stack, pushValue(o))
			continue
		}
		switch o.code {
		case txscript.OP_NOP:
		case txscript.OP_VERIFY:
			top, err := pop()
			if err != nil {
				return err
			}
			if !asBool(top) {
				return fail("verify failed")
			}
		case txscript.OP_DROP:
			if _, err := pop(); err != nil {
				return err
			}
		case txscript.OP_DUP:
			if len(stack) == 0 {
				return fail("stack empty")
			}
			stack = append(stack, stack[len(stack)-1])
		case txscript.OP_SIZE:
			if len(stack) == 0 {
				return fail("stack empty")
			}
			stack = append(stack, encodeNum(int64(len(stack[len(stack)-1]))))
		case txscript.OP_EQUAL, txscript.OP_EQUALVERIFY:
			a, b, err := popTwo()
			if err != nil {
				return err
			}
			if err := result(bytes.Equal(a, b), o.code == txscript.OP_EQUALVERIFY, "equalverify"); err != nil {
				return err
			}
		case txscript.OP_SHA256:
			top, err := pop()
			if err != nil {
				return err
			}
			h := sha256.Sum256(top)
			stack = append(stack, h[:])
		case txscript.OP_HASH160:
			top, err := pop()
			if err != nil {
				return err
			}
			stack = append(stack, address.Hash160(top))
		case txscript.OP_CHECKLOCKTIMEVERIFY:
			if len(stack) == 0 {
				return fail("stack empty")
			}
			lock, err := scriptNum(stack[len(stack)-1], 5)
			if err != nil {
				return err
			}
			if err := checkLockTime(tx, idx, lock); err != nil {
				return err
			}
		case txscript.OP_CHECKSEQUENCEVERIFY:
			if len(stack) == 0 {
				return fail("stack empty")
			}
			lock, err := scriptNum(stack[len(stack)-1], 5)
			if err != nil {
				return err
			}
			if err := checkSequence(tx, idx, lock); err != nil {
				return err
			}
		case txscript.OP_CHECKSIG, txscript.OP_CHECKSIGVERIFY:
			pub, sig, err := popTwo()
			if err != nil {
				return err
			}
			ok, err := checkSig(sig, pub, script, tx, idx, value, witness)
			if err != nil {
				return err
			}
			if err := result(ok, o.code == txscript.OP_CHECKSIGVERIFY, "checksigverify"); err != nil {
				return err
			}
		case txscript.OP_CHECKMULTISIG, txscript.OP_CHECKMULTISIGVERIFY:
			var ok bool
			if ok, err = checkMultiSig(&stack, script, tx, idx, value, witness); err != nil {
				return err
			}
			if err := result(ok, o.code == txscript.OP_CHECKMULTISIGVERIFY, "checkmultisigverify"); err != nil {
				return err
			}
		default:
			return fail("unsupported opcode 0x%02x", o.code)
		}
	}
	if len(cond) != 0 {
		return fail("unbalanced conditional")
	}
	if len(stack) != 1 || !asBool(stack[0]) {
		return fail("script evaluated without a single true item on the stack")
	}
	return nil
}

func checkLockTime(tx *wire.MsgTx, idx int, lock int64) error {
	if lock < 0 {
		return fail("negative locktime")
	}
	txLock := int64(tx.LockTime)
	if (lock < lockTimeThreshold) != (txLock < lockTimeThreshold) {
		return fail("locktime requirement type mismatch")
	}
	if lock > txLock {
		return fail("locktime requirement not satisfied")
	}
	if tx.TxIn[idx].Sequence == wire.MaxTxInSequenceNum {
		return fail("locktime requirement not satisfied: input is final")
	}
	return nil
}

// checkSig verifies a signature; an empty signature is a plain false, any other failing one
// fails the script, so that a bad signature is never mistaken for a deliberate false.
func checkSig(sig, pub, script []byte, tx *wire.MsgTx, idx int, value int64, witness bool) (bool, error) {
	if len(sig) == 0 {
		return false, nil
	}
	ok, err := sigMatches(sig, pub, script, tx, idx, value, witness)
	if err != nil {
		return false, err
	}
	if !ok {
		return false, errors.New("signature check failed")
	}
	return true, nil
}

const maxMultiSigKeys = 20

// checkMultiSig runs an m-of-n check on the stack: n keys and m signatures, each signature
// matching a later key than the one before it, so the signatures must come in the keys' order.
// The extra item the operation has always consumed must be empty, or a third party could
// change the transaction's id by filling it in; a false result is only allowed when every
// signature is empty, as for a single signature.
func checkMultiSig(stack *[][]byte, script []byte, tx *wire.MsgTx, idx int, value int64, witness bool) (bool, error) {
	s := *stack
	popNum := func(what string) (int, error) {
		if len(s) == 0 {
			return 0, fail("stack empty")
		}
		n, err := scriptNum(s[len(s)-1], 4)
		if err != nil {
			return 0, err
		}
		s = s[:len(s)-1]
		if n < 0 || n > maxMultiSigKeys {
			return 0, fail("%s count %d out of range", what, n)
		}
		return int(n), nil
	}
	nKeys, err := popNum("key")
	if err != nil {
		return false, err
	}
	if len(s) < nKeys {
		return false, fail("stack empty")
	}
	// Keys and signatures keep their script order: the first pushed is the first checked.
	keys := append([][]byte(nil), s[len(s)-nKeys:]...)
	s = s[:len(s)-nKeys]
	nSigs, err := popNum("signature")
	if err != nil {
		return false, err
	}
	if nSigs > nKeys {
		return false, fail("signature count %d exceeds key count %d", nSigs, nKeys)
	}
	if len(s) < nSigs+1 {
		return false, fail("stack empty")
	}
	sigs := append([][]byte(nil), s[len(s)-nSigs:]...)
	s = s[:len(s)-nSigs]
	dummy := s[len(s)-1]
	s = s[:len(s)-1]
	*stack = s
	if len(dummy) != 0 {
		return false, fail("multisig dummy argument has length %d instead of 0", len(dummy))
	}
	ok := true
	for k, g := 0, 0; g < len(sigs); {
		if len(sigs)-g > len(keys)-k {
			ok = false
			break
		}
		matched := false
		if len(sigs[g]) != 0 {
			if matched, err = sigMatches(sigs[g], keys[k], script, tx, idx, value, witness); err != nil {
				return false, err
			}
		}
		if matched {
			g++
		}
		k++
	}
	if !ok {
		for _, sig := range sigs {
			if len(sig) != 0 {
				return false, errors.New("signature check failed")
			}
		}
	}
	return ok, nil
}

// sigMatches tells whether a non-empty signature signs the spend for pub; an encoding the chain
// never accepts (bad DER, a key of the wrong form, a witness signature without the fork flag)
// is an error rather than a mismatch.
func sigMatches(sig, pub, script []byte, tx *wire.MsgTx, idx int, value int64, witness bool) (bool, error) {
	hashType := sig[len(sig)-1]
	der := sig[:len(sig)-1]
	var digest []byte
	if witness {
		if hashType&orvelleForkFlag == 0 {
			return false, fail("signature check failed: sighash type 0x%02x lacks the fork flag", hashType)
		}
		if len(pub) != 33 {
			return false, fail("witness public keys must be compressed")
		}
		digest = orvelleWitnessSighash(tx, idx, script, value, hashType)
	} else {
		var err error
		digest, err = txscript.CalcSignatureHash(script, txscript.SigHashType(hashType), tx, idx)
		if err != nil {
			return false, fail("signature hash: %v", err)
		}
	}
	s, err := ecdsa.ParseDERSignature(der)
	if err != nil {
		return false, fail("signature check failed: %v", err)
	}
	key, err := btcec.ParsePubKey(pub)
	if err != nil {
		return false, fail("signature check failed: %v", err)
	}
	return s.Verify(digest, key), nil
}

// Relative lock fields of an input's sequence.
const (
	sequenceDisableFlag = 1 << 31 // the input has no relative lock
	sequenceTypeFlag    = 1 << 22 // the lock counts 512-second units instead of blocks
	sequenceMask        = 0x0000ffff
	sequenceGranularity = 9 // a time unit is 1 << 9 seconds
)

// checkSequence holds the relative lock an input script asks for against the input's own
// sequence: same kind, at least as long; a lock with the disable flag asks nothing.
func checkSequence(tx *wire.MsgTx, idx int, lock int64) error {
	if lock < 0 {
		return fail("negative sequence")
	}
	if lock&sequenceDisableFlag != 0 {
		return nil
	}
	if tx.Version < 2 {
		return fail("sequence requirement not satisfied: transaction version %d is below 2", tx.Version)
	}
	seq := int64(tx.TxIn[idx].Sequence)
	if seq&sequenceDisableFlag != 0 {
		return fail("sequence requirement not satisfied: the input's relative lock is disabled")
	}
	if lock&sequenceTypeFlag != seq&sequenceTypeFlag {
		return fail("sequence requirement type mismatch")
	}
	if lock&sequenceMask > seq&sequenceMask {
		return fail("sequence requirement not satisfied")
	}
	return nil
}

// relativeLocksPassed tells whether a transaction's relative locks let it into the block at
// height next. coinHeights holds the height of the block that made each input's coin (next for
// a coin still in the mempool); mtpAt gives the median time past with a given block on top. A
// time lock counts from the median time past of the block before the coin's, and is passed
// when the median time past the new block is checked against exceeds it, as a height lock is
// when the new block comes after the coin's by the lock's count.
func relativeLocksPassed(tx *wire.MsgTx, coinHeights []int32, next int32, mtpAt func(int32) int64) bool {
	if tx.Version < 2 {
		return true
	}
	minHeight, minTime := int64(-1), int64(-1)
	for i, in := range tx.TxIn {
		seq := int64(in.Sequence)
		if seq&sequenceDisableFlag != 0 {
			continue
		}
		coin := coinHeights[i]
		if seq&sequenceTypeFlag != 0 {
			base := coin - 1
			if base < 0 {
				base = 0
			}
			minTime = max(minTime, mtpAt(base)+(seq&sequenceMask)<<sequenceGranularity-1)
		} else {
			minHeight = max(minHeight, int64(coin)+seq&sequenceMask-1)
		}
	}
	return minHeight < int64(next) && minTime < mtpAt(next-1)
}
