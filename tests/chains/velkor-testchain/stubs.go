package main

import (
	"context"
	"errors"
)

func startOrvelle(ctx context.Context, o options) (chain, error) {
	return nil, errors.New("this chain is not available yet")
}
func startEthereum(ctx context.Context, o options) (chain, error) {
	return nil, errors.New("this chain is not available yet")
}
func startMonero(ctx context.Context, o options) (chain, error) {
	return nil, errors.New("this chain is not available yet")
}

const defaultTestPhrase = "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon art"
