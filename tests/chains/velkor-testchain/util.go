package main

import (
	"bytes"
	"crypto/rand"
	"encoding/hex"
)

func randomHex(n int) string {
	b := make([]byte, n)
	_, _ = rand.Read(b)
	return hex.EncodeToString(b)
}

func bytesReader(b []byte) *bytes.Reader { return bytes.NewReader(b) }
