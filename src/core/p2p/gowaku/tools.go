//go:build tools

// The go-waku node program that the tests run as bootstrap and store node is built from this
// module, so its dependencies are pinned in go.sum with the library's.
package main

import _ "github.com/waku-org/go-waku/cmd/waku"
