package main

import (
	"crypto/ecdsa"
	"encoding/base64"
	"encoding/hex"
	"encoding/json"
	"errors"
	"fmt"
	"strconv"
	"strings"

	"github.com/ethereum/go-ethereum/crypto"
	"github.com/waku-org/go-waku/waku/v2/payload"
	"github.com/waku-org/go-waku/waku/v2/protocol/pb"
	"google.golang.org/protobuf/proto"
)

// messageJSON is the JSON form of a relay message that the wallet reads and writes: the payload
// and meta in base64, the timestamp as a decimal string of nanoseconds.
type messageJSON struct {
	Payload        string          `json:"payload"`
	ContentTopic   string          `json:"contentTopic"`
	Timestamp      json.RawMessage `json:"timestamp"`
	Version        *uint32         `json:"version,omitempty"`
	Meta           *string         `json:"meta,omitempty"`
	Ephemeral      *bool           `json:"ephemeral,omitempty"`
	RateLimitProof *string         `json:"rateLimitProof,omitempty"`
}

type messageOut struct {
	Payload        string  `json:"payload"`
	ContentTopic   string  `json:"contentTopic"`
	Timestamp      string  `json:"timestamp"`
	Version        *uint32 `json:"version,omitempty"`
	Meta           *string `json:"meta,omitempty"`
	Ephemeral      *bool   `json:"ephemeral,omitempty"`
	RateLimitProof *string `json:"rateLimitProof,omitempty"`
}

func decodeOptionalBase64(text *string) ([]byte, error) {
	if text == nil {
		return nil, nil
	}
	return base64.StdEncoding.DecodeString(*text)
}

func encodeOptionalBase64(data []byte) *string {
	if data == nil {
		return nil
	}
	text := base64.StdEncoding.EncodeToString(data)
	return &text
}

// parseMessage reads a message JSON; the timestamp may be a decimal string or a number.
func parseMessage(text string) (*pb.WakuMessage, error) {
	var in messageJSON
	if err := json.Unmarshal([]byte(text), &in); err != nil {
		return nil, err
	}
	data, err := base64.StdEncoding.DecodeString(in.Payload)
	if err != nil {
		return nil, fmt.Errorf("payload: %w", err)
	}
	msg := &pb.WakuMessage{Payload: data, ContentTopic: in.ContentTopic, Version: in.Version, Ephemeral: in.Ephemeral}
	if len(in.Timestamp) > 0 {
		stamp := strings.Trim(string(in.Timestamp), "\"")
		value, err := strconv.ParseInt(stamp, 10, 64)
		if err != nil {
			return nil, fmt.Errorf("timestamp: %w", err)
		}
		msg.Timestamp = proto.Int64(value)
	}
	if msg.Meta, err = decodeOptionalBase64(in.Meta); err != nil {
		return nil, fmt.Errorf("meta: %w", err)
	}
	if msg.RateLimitProof, err = decodeOptionalBase64(in.RateLimitProof); err != nil {
		return nil, fmt.Errorf("rateLimitProof: %w", err)
	}
	return msg, nil
}

func toMessageOut(msg *pb.WakuMessage) messageOut {
	return messageOut{
		Payload:        base64.StdEncoding.EncodeToString(msg.Payload),
		ContentTopic:   msg.ContentTopic,
		Timestamp:      strconv.FormatInt(msg.GetTimestamp(), 10),
		Version:        msg.Version,
		Meta:           encodeOptionalBase64(msg.Meta),
		Ephemeral:      msg.Ephemeral,
		RateLimitProof: encodeOptionalBase64(msg.RateLimitProof),
	}
}

func marshalJSON(value interface{}) (string, error) {
	data, err := json.Marshal(value)
	return string(data), err
}

func decodeHex(text string) ([]byte, error) {
	return hex.DecodeString(strings.TrimPrefix(text, "0x"))
}

func privateKeyFromHex(text string) (*ecdsa.PrivateKey, error) {
	raw, err := decodeHex(text)
	if err != nil {
		return nil, err
	}
	return crypto.ToECDSA(raw)
}

// encode encrypts the message payload for a symmetric or a public key and signs it when a
// signing key is given (the empty text means unsigned).
func encode(messageText string, key *payload.KeyInfo, signingKey string) (string, error) {
	msg, err := parseMessage(messageText)
	if err != nil {
		return "", err
	}
	if signingKey != "" {
		if key.PrivKey, err = privateKeyFromHex(signingKey); err != nil {
			return "", fmt.Errorf("signing key: %w", err)
		}
	}
	p := payload.Payload{Data: msg.Payload, Key: key}
	if msg.Payload, err = p.Encode(payload.V1Encryption); err != nil {
		return "", err
	}
	msg.Version = proto.Uint32(payload.V1Encryption)
	return marshalJSON(toMessageOut(msg))
}

func encodeSymmetric(messageText, symmetricKey, signingKey string) (string, error) {
	key, err := decodeHex(symmetricKey)
	if err != nil {
		return "", fmt.Errorf("symmetric key: %w", err)
	}
	return encode(messageText, &payload.KeyInfo{Kind: payload.Symmetric, SymKey: key}, signingKey)
}

func encodeAsymmetric(messageText, publicKey, signingKey string) (string, error) {
	raw, err := decodeHex(publicKey)
	if err != nil {
		return "", fmt.Errorf("public key: %w", err)
	}
	pub, err := crypto.UnmarshalPubkey(raw)
	if err != nil {
		return "", fmt.Errorf("public key: %w", err)
	}
	return encode(messageText, &payload.KeyInfo{Kind: payload.Asymmetric, PubKey: *pub}, signingKey)
}

// decodeResult carries the decrypted payload and, only for a message with a valid signature, the
// key that signed it (uncompressed, lower-case hex without a prefix): the one trustworthy sender.
type decodeResult struct {
	Data      string `json:"data"`
	PubKey    string `json:"pubkey,omitempty"`
	Signature string `json:"signature,omitempty"`
}

func decode(messageText string, key *payload.KeyInfo) (string, error) {
	msg, err := parseMessage(messageText)
	if err != nil {
		return "", err
	}
	if msg.GetVersion() != payload.V1Encryption {
		return "", errors.New("message is not encrypted")
	}
	decoded, err := payload.DecodePayload(msg, key)
	if err != nil {
		return "", err
	}
	result := decodeResult{Data: base64.StdEncoding.EncodeToString(decoded.Data)}
	if decoded.PubKey != nil && len(decoded.Signature) != 0 {
		result.PubKey = hex.EncodeToString(crypto.FromECDSAPub(decoded.PubKey))
		result.Signature = hex.EncodeToString(decoded.Signature)
	}
	return marshalJSON(result)
}

func decodeSymmetric(messageText, symmetricKey string) (string, error) {
	key, err := decodeHex(symmetricKey)
	if err != nil {
		return "", fmt.Errorf("symmetric key: %w", err)
	}
	return decode(messageText, &payload.KeyInfo{Kind: payload.Symmetric, SymKey: key})
}

func decodeAsymmetric(messageText, privateKey string) (string, error) {
	priv, err := privateKeyFromHex(privateKey)
	if err != nil {
		return "", fmt.Errorf("private key: %w", err)
	}
	return decode(messageText, &payload.KeyInfo{Kind: payload.Asymmetric, PrivKey: priv})
}
