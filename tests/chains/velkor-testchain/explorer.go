package main

import (
	"encoding/json"
	"fmt"
	"math/big"
	"net"
	"net/http"
	"strconv"
	"strings"
	"sync/atomic"
	"time"
)

// explorer answers the account lists of an Etherscan-style REST API (txlist, txlistinternal,
// tokentx) and its supply call from the dev node's own blocks, receipts and call traces, so the
// rows a wallet reads come from a real chain. Every value is the decimal or hex text such an API
// writes; the lists are in ascending block order.
type explorer struct {
	rpc    *rpcClient
	server *http.Server
	url    string
	// internalRefused makes txlistinternal answer NOTOK "historical state is not available", as
	// a public explorer does when its node has pruned the state its traces need.
	internalRefused atomic.Bool
}

// The topic of Transfer(address,address,uint256).
const transferTopic = "0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef"

func startExplorer(rpc *rpcClient) (*explorer, error) {
	listener, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		return nil, err
	}
	x := &explorer{rpc: rpc, url: "http://" + listener.Addr().String()}
	mux := http.NewServeMux()
	mux.HandleFunc("/api", x.serve)
	x.server = &http.Server{Handler: mux, ReadHeaderTimeout: 10 * time.Second}
	go x.server.Serve(listener)
	return x, nil
}

func (x *explorer) Stop() { x.server.Close() }

type rpcTx struct {
	Hash             string `json:"hash"`
	Nonce            string `json:"nonce"`
	BlockHash        string `json:"blockHash"`
	BlockNumber      string `json:"blockNumber"`
	TransactionIndex string `json:"transactionIndex"`
	From             string `json:"from"`
	To               string `json:"to"`
	Value            string `json:"value"`
	Gas              string `json:"gas"`
	GasPrice         string `json:"gasPrice"`
	Input            string `json:"input"`
}

type rpcBlock struct {
	Number       string  `json:"number"`
	Hash         string  `json:"hash"`
	Timestamp    string  `json:"timestamp"`
	Transactions []rpcTx `json:"transactions"`
}

type rpcLog struct {
	Address string   `json:"address"`
	Topics  []string `json:"topics"`
	Data    string   `json:"data"`
}

type rpcReceipt struct {
	Status            string   `json:"status"`
	GasUsed           string   `json:"gasUsed"`
	CumulativeGasUsed string   `json:"cumulativeGasUsed"`
	ContractAddress   *string  `json:"contractAddress"`
	Logs              []rpcLog `json:"logs"`
}

type callFrame struct {
	Type    string      `json:"type"`
	From    string      `json:"from"`
	To      string      `json:"to"`
	Value   string      `json:"value"`
	Gas     string      `json:"gas"`
	GasUsed string      `json:"gasUsed"`
	Input   string      `json:"input"`
	Error   string      `json:"error"`
	Calls   []callFrame `json:"calls"`
}

// dec writes a hex quantity ("0x..." or empty) as a decimal text.
func dec(hex string) string {
	v, ok := new(big.Int).SetString(strings.TrimPrefix(hex, "0x"), 16)
	if !ok {
		return "0"
	}
	return v.String()
}

func hexUint(hex string) uint64 {
	v, _ := strconv.ParseUint(strings.TrimPrefix(hex, "0x"), 16, 64)
	return v
}

// topicAddress is the address held in the last 20 bytes of a 32-byte topic.
func topicAddress(topic string) string {
	t := strings.TrimPrefix(topic, "0x")
	if len(t) < 40 {
		return ""
	}
	return "0x" + strings.ToLower(t[len(t)-40:])
}

func (x *explorer) reply(w http.ResponseWriter, rows any, count int) {
	status, message := "1", "OK"
	if count == 0 {
		status, message = "0", "No transactions found"
	}
	w.Header().Set("Content-Type", "application/json")
	json.NewEncoder(w).Encode(map[string]any{"status": status, "message": message, "result": rows})
}

func (x *explorer) fail(w http.ResponseWriter, text string) {
	w.Header().Set("Content-Type", "application/json")
	json.NewEncoder(w).Encode(map[string]any{"status": "0", "message": "NOTOK", "result": text})
}

func (x *explorer) serve(w http.ResponseWriter, r *http.Request) {
	q := r.URL.Query()
	module, action := q.Get("module"), q.Get("action")
	if module == "stats" && action == "ethsupply" {
		x.reply(w, "0", 1)
		return
	}
	if module != "account" {
		x.fail(w, "Error! Missing Or invalid Module name")
		return
	}
	if action == "txlistinternal" && x.internalRefused.Load() {
		x.fail(w, "historical state is not available")
		return
	}
	address := strings.ToLower(q.Get("address"))
	contract := strings.ToLower(q.Get("contractaddress"))
	first, err1 := strconv.ParseUint(q.Get("startblock"), 10, 64)
	last, err2 := strconv.ParseUint(q.Get("endblock"), 10, 64)
	if address == "" || err1 != nil || err2 != nil {
		x.fail(w, "Error! Invalid address format")
		return
	}
	var head string
	if err := x.rpc.call("eth_blockNumber", nil, &head); err != nil {
		x.fail(w, err.Error())
		return
	}
	if h := hexUint(head); last > h {
		last = h
	}
	var rows []map[string]string
	for n := first; n <= last; n++ {
		var block rpcBlock
		if err := x.rpc.call("eth_getBlockByNumber", []any{fmt.Sprintf("0x%x", n), true}, &block); err != nil {
			x.fail(w, err.Error())
			return
		}
		confirmations := strconv.FormatUint(hexUint(head)-n+1, 10)
		for _, tx := range block.Transactions {
			var err error
			var found []map[string]string
			switch action {
			case "txlist":
				found, err = x.txlist(block, tx, address, confirmations)
			case "txlistinternal":
				found, err = x.internal(block, tx, address)
			case "tokentx":
				found, err = x.tokentx(block, tx, address, contract, confirmations)
			default:
				x.fail(w, "Error! Missing Or invalid Action name")
				return
			}
			if err != nil {
				x.fail(w, err.Error())
				return
			}
			rows = append(rows, found...)
		}
	}
	if rows == nil {
		rows = []map[string]string{}
	}
	x.reply(w, rows, len(rows))
}

func (x *explorer) receipt(hash string) (rpcReceipt, error) {
	var receipt rpcReceipt
	err := x.rpc.call("eth_getTransactionReceipt", []any{hash}, &receipt)
	return receipt, err
}

func (x *explorer) txlist(block rpcBlock, tx rpcTx, address, confirmations string) ([]map[string]string, error) {
	if strings.ToLower(tx.From) != address && strings.ToLower(tx.To) != address {
		return nil, nil
	}
	receipt, err := x.receipt(tx.Hash)
	if err != nil {
		return nil, err
	}
	contractAddress := ""
	if receipt.ContractAddress != nil {
		contractAddress = *receipt.ContractAddress
	}
	isError := "0"
	if receipt.Status != "0x1" {
		isError = "1"
	}
	return []map[string]string{{
		"blockNumber": dec(block.Number), "blockHash": block.Hash, "timeStamp": dec(block.Timestamp),
		"hash": tx.Hash, "nonce": dec(tx.Nonce), "transactionIndex": dec(tx.TransactionIndex),
		"from": strings.ToLower(tx.From), "to": strings.ToLower(tx.To), "value": dec(tx.Value),
		"gas": dec(tx.Gas), "gasPrice": dec(tx.GasPrice), "input": tx.Input, "contractAddress": contractAddress,
		"cumulativeGasUsed": dec(receipt.CumulativeGasUsed), "isError": isError,
		"txreceipt_status": dec(receipt.Status), "gasUsed": dec(receipt.GasUsed), "confirmations": confirmations,
	}}, nil
}

func (x *explorer) internal(block rpcBlock, tx rpcTx, address string) ([]map[string]string, error) {
	var top callFrame
	if err := x.rpc.call("debug_traceTransaction", []any{tx.Hash, map[string]any{"tracer": "callTracer"}}, &top); err != nil {
		return nil, err
	}
	var rows []map[string]string
	var walk func(frames []callFrame, id string)
	walk = func(frames []callFrame, id string) {
		for i, f := range frames {
			traceID := fmt.Sprintf("%s%d", id, i)
			value := dec(f.Value)
			if value != "0" && (strings.ToLower(f.From) == address || strings.ToLower(f.To) == address) {
				contractAddress := ""
				if strings.HasPrefix(f.Type, "CREATE") {
					contractAddress = strings.ToLower(f.To)
				}
				isError := "0"
				if f.Error != "" {
					isError = "1"
				}
				rows = append(rows, map[string]string{
					"blockNumber": dec(block.Number), "timeStamp": dec(block.Timestamp), "hash": tx.Hash,
					"from": strings.ToLower(f.From), "to": strings.ToLower(f.To), "value": value,
					"contractAddress": contractAddress, "input": "", "type": strings.ToLower(f.Type),
					"gas": dec(f.Gas), "gasUsed": dec(f.GasUsed), "traceId": traceID, "isError": isError,
					"errCode": f.Error,
				})
			}
			walk(f.Calls, traceID+"_")
		}
	}
	walk(top.Calls, "")
	return rows, nil
}

func (x *explorer) tokentx(block rpcBlock, tx rpcTx, address, contract, confirmations string) ([]map[string]string, error) {
	receipt, err := x.receipt(tx.Hash)
	if err != nil {
		return nil, err
	}
	var rows []map[string]string
	for _, log := range receipt.Logs {
		if len(log.Topics) != 3 || log.Topics[0] != transferTopic {
			continue
		}
		if contract != "" && strings.ToLower(log.Address) != contract {
			continue
		}
		from, to := topicAddress(log.Topics[1]), topicAddress(log.Topics[2])
		if from != address && to != address {
			continue
		}
		rows = append(rows, map[string]string{
			"blockNumber": dec(block.Number), "timeStamp": dec(block.Timestamp), "hash": tx.Hash,
			"nonce": dec(tx.Nonce), "blockHash": block.Hash, "from": from,
			"contractAddress": strings.ToLower(log.Address), "to": to, "value": dec(log.Data),
			"tokenName": "", "tokenSymbol": "", "tokenDecimal": "", "transactionIndex": dec(tx.TransactionIndex),
			"gas": dec(tx.Gas), "gasPrice": dec(tx.GasPrice), "gasUsed": dec(receipt.GasUsed),
			"cumulativeGasUsed": dec(receipt.CumulativeGasUsed), "input": tx.Input, "confirmations": confirmations,
		})
	}
	return rows, nil
}
