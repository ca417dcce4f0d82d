package main

import (
	"encoding/json"
	"io"
	"net"
	"net/http"
	"time"
)

// controlHandler serves one control method; params is the request's "params" value.
type controlHandler func(params json.RawMessage) (any, error)

// controlServer lets a test drive a chain: POST {"method": "...", "params": {...}} and get
// {"result": ...} or {"error": "..."}. Plain HTTP on 127.0.0.1 only.
type controlServer struct {
	listener net.Listener
	http     *http.Server
}

func startControl(handlers map[string]controlHandler) (*controlServer, error) {
	l, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		return nil, err
	}
	mux := http.NewServeMux()
	mux.HandleFunc("/", func(w http.ResponseWriter, r *http.Request) {
		w.Header().Set("Content-Type", "application/json")
		var req struct {
			Method string          `json:"method"`
			Params json.RawMessage `json:"params"`
		}
		body, _ := io.ReadAll(io.LimitReader(r.Body, 8<<20))
		if r.Method != http.MethodPost || json.Unmarshal(body, &req) != nil {
			w.WriteHeader(http.StatusBadRequest)
			_ = json.NewEncoder(w).Encode(map[string]any{"error": "expected a POST of {\"method\": ..., \"params\": ...}"})
			return
		}
		h, ok := handlers[req.Method]
		if !ok {
			_ = json.NewEncoder(w).Encode(map[string]any{"error": errUnknownControl.Error() + " " + req.Method})
			return
		}
		if len(req.Params) == 0 {
			req.Params = json.RawMessage("{}")
		}
		result, err := h(req.Params)
		if err != nil {
			_ = json.NewEncoder(w).Encode(map[string]any{"error": err.Error()})
			return
		}
		_ = json.NewEncoder(w).Encode(map[string]any{"result": result})
	})
	s := &controlServer{listener: l, http: &http.Server{Handler: mux, ReadHeaderTimeout: 10 * time.Second}}
	go func() { _ = s.http.Serve(l) }()
	return s, nil
}

func (s *controlServer) url() string { return "http://" + s.listener.Addr().String() }

func (s *controlServer) close() { _ = s.http.Close() }

// electrumControls are the controls of every chain served through the Electrum front: its
// faults, and mining and reading the chain through mine and ix.
func electrumControls(e *electrumServer, ix *index, mine func(int) error) map[string]controlHandler {
	return map[string]controlHandler{
		"mine": func(p json.RawMessage) (any, error) {
			var m struct {
				Blocks int `json:"blocks"`
			}
			if err := json.Unmarshal(p, &m); err != nil {
				return nil, err
			}
			if err := mine(max(m.Blocks, 1)); err != nil {
				return nil, err
			}
			return ix.height(), nil
		},
		"height":           func(json.RawMessage) (any, error) { return ix.height(), nil },
		"median_time_past": func(json.RawMessage) (any, error) { return ix.medianTimePast(), nil },
		"drop_connections": func(json.RawMessage) (any, error) {
			return e.dropConnections(), nil
		},
		"set_faults": func(p json.RawMessage) (any, error) {
			var f struct {
				RefuseBroadcast *bool     `json:"refuse_broadcast"`
				Stall           *bool     `json:"stall"`
				RefuseMethods   *[]string `json:"refuse_methods"`
				Protocol        *string   `json:"protocol_version"`
			}
			if err := json.Unmarshal(p, &f); err != nil {
				return nil, err
			}
			if f.RefuseBroadcast != nil {
				e.refuseBroadcast.Store(*f.RefuseBroadcast)
			}
			if f.Stall != nil {
				e.stall.Store(*f.Stall)
			}
			if f.RefuseMethods != nil {
				e.setRefusedMethods(*f.RefuseMethods)
			}
			if f.Protocol != nil {
				e.setProtocol(*f.Protocol)
			}
			return map[string]any{"refuse_broadcast": e.refuseBroadcast.Load(), "stall": e.stall.Load(),
				"refuse_methods": e.refusedMethods(), "protocol_version": e.protocol.Load()}, nil
		},
		"set_lies": setLiesControl(e),
		"requests": func(json.RawMessage) (any, error) {
			return e.requests.Load(), nil
		},
	}
}
