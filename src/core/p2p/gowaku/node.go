package main

import (
	"context"
	"encoding/json"
	"errors"
	"fmt"
	"net"
	"os"
	"strings"
	"sync"
	"time"

	"github.com/ethereum/go-ethereum/crypto"
	"github.com/ethereum/go-ethereum/p2p/enode"
	"github.com/libp2p/go-libp2p/core/network"
	"github.com/libp2p/go-libp2p/core/peer"
	"github.com/multiformats/go-multiaddr"
	"github.com/prometheus/client_golang/prometheus"
	"go.uber.org/zap"
	"go.uber.org/zap/zapcore"

	"github.com/waku-org/go-waku/waku/v2/node"
	wps "github.com/waku-org/go-waku/waku/v2/peerstore"
	wenr "github.com/waku-org/go-waku/waku/v2/protocol/enr"
	"github.com/waku-org/go-waku/waku/v2/protocol/relay"
	"github.com/waku-org/go-waku/waku/v2/utils"
)

// Relay messages up to this size are carried: the largest swap message (a cross-curve proof in
// hex, inside the swap record, the envelope and base64) comes to about 130 KB before encryption.
const maxMessageBytes = 512 * 1024

// meshPingInterval is how often the node pings its mesh peers, besides the ping of every relay
// peer at the configured keep-alive interval. A wallet's few peers are all in its mesh, so each was
// pinged twice per round, and these pings were most of an idle wallet's Go wake-ups. The library
// also takes a round this much late (three intervals) as a wake from sleep and drops every
// connection, which a dead peer's failing pings do anyway.
const meshPingInterval = 30 * time.Second

// nodeConfig is the node configuration JSON. Members left out take the defaults below.
type nodeConfig struct {
	Host                 *string  `json:"host"`
	Port                 *int     `json:"port"`
	AdvertiseAddress     *string  `json:"advertiseAddr"`
	NodeKey              *string  `json:"nodeKey"`
	KeepAliveInterval    *int     `json:"keepAliveInterval"`
	Relay                *bool    `json:"relay"`
	Store                *bool    `json:"store"`
	DiscV5               *bool    `json:"discV5"`
	DiscV5BootstrapNodes []string `json:"discV5BootstrapNodes"`
	DiscV5UDPPort        *uint    `json:"discV5UDPPort"`
	DiscV5RestPeers      *int     `json:"discV5RestPeers"`
	LogLevel             *string  `json:"logLevel"`
	DatabaseURL          *string  `json:"databaseURL"`
	RetentionMaxMessages *int     `json:"storeRetentionMaxMessages"`
	RetentionTimeSeconds *int     `json:"storeRetentionTimeSeconds"`
}

func valueOr[T any](value *T, fallback T) T {
	if value == nil {
		return fallback
	}
	return *value
}

// instance is one node behind a handle. The mutex guards the node's run state; events go through
// the event queue so that a slow receiver never makes the node drop one. Every start builds a node
// of its own (see start); the handle keeps the node's identity, configuration and ports.
type instance struct {
	// startStop is held through a whole start or stop, so that a start never builds its node
	// while the previous one is still stopping.
	startStop sync.Mutex
	mutex     sync.Mutex
	node      *node.WakuNode
	store     *messageStore
	running   bool
	setup     nodeSetup
	ctx       context.Context
	cancel    context.CancelFunc
	workers   sync.WaitGroup
	subs      []*relay.Subscription

	events    *eventQueue
	connNotif chan node.PeerConnection

	// Peer discovery runs only while the node is connected to fewer than restPeers of its
	// bootstrap nodes (restPeers 0: always). Only forwardConnections starts or stops it, under
	// discoveryMutex, which stop() takes to see that no start is under way when the node goes.
	restPeers        int
	bootstrapPeers   []peer.ID
	discoveryMutex   sync.Mutex
	discoveryRunning bool
}

var (
	instancesMutex sync.RWMutex
	instances      = map[uintptr]*instance{}
	// Handles only ever grow, so a handle freed while a caller still holds it never reaches a
	// node built after it.
	lastHandle uintptr
)

func lookup(handle uintptr) (*instance, error) {
	instancesMutex.RLock()
	defer instancesMutex.RUnlock()
	inst, ok := instances[handle]
	if !ok {
		return nil, errors.New("unknown node handle")
	}
	return inst, nil
}

func newInstance(configText string) (uintptr, error) {
	var cfg nodeConfig
	if configText != "" {
		if err := json.Unmarshal([]byte(configText), &cfg); err != nil {
			return 0, err
		}
	}
	host := valueOr(cfg.Host, "0.0.0.0")
	hostAddr, err := net.ResolveTCPAddr("tcp", net.JoinHostPort(host, fmt.Sprint(valueOr(cfg.Port, 60000))))
	if err != nil {
		return 0, err
	}
	var key string
	if cfg.NodeKey != nil {
		key = *cfg.NodeKey
	}
	prvKey, err := crypto.GenerateKey()
	if key != "" {
		prvKey, err = privateKeyFromHex(key)
	}
	if err != nil {
		return 0, err
	}
	level, err := zapcore.ParseLevel(valueOr(cfg.LogLevel, "info"))
	if err != nil {
		return 0, err
	}
	setLibraryLevel(level)
	advertise := valueOr(cfg.AdvertiseAddress, "")
	if advertise != "" {
		if _, err := multiaddr.NewMultiaddr(advertise); err != nil {
			return 0, err
		}
	}
	inst := &instance{events: newEventQueue(), connNotif: make(chan node.PeerConnection, 1024)}
	inst.setup = nodeSetup{
		hostAddr:   hostAddr,
		configured: nodePorts{tcp: hostAddr.Port},
		advertise:  advertise,
		options: []node.WakuNodeOption{
			node.WithPrivateKey(prvKey),
			node.WithKeepAlive(meshPingInterval, time.Duration(valueOr(cfg.KeepAliveInterval, 20))*time.Second),
			node.WithClusterID(0),
			node.WithMaxMsgSize(maxMessageBytes),
			node.WithConnectionNotification(inst.connNotif),
			node.WithLogLevel(level),
			node.WithPrometheusRegisterer(prometheus.NewRegistry()),
			node.WithLibP2POptions(hostOptions()...),
		},
	}
	if valueOr(cfg.Relay, true) {
		inst.setup.options = append(inst.setup.options, node.WithWakuRelayAndMinPeers(0, relayOptions()...))
	}
	if valueOr(cfg.Store, false) {
		inst.setup.store = &storeSetup{
			databaseURL: valueOr(cfg.DatabaseURL, "sqlite3://store.db"),
			maxMessages: valueOr(cfg.RetentionMaxMessages, 10000),
			maxAge:      time.Duration(valueOr(cfg.RetentionTimeSeconds, 7*24*60*60)) * time.Second,
		}
		if err := makePrivate(inst.setup.store.databaseURL); err != nil {
			return 0, err
		}
		// The store is opened by the node's start, which the wallet runs on a thread of its own:
		// the wallet makes its node on the GUI thread while it builds the window, and opening
		// the database (and bringing its tables up to date) there held the window back. A store
		// that cannot open fails the start.
	}
	if valueOr(cfg.DiscV5, false) {
		inst.setup.discv5 = true
		inst.setup.udpPort = int(valueOr(cfg.DiscV5UDPPort, 9000))
		inst.setup.configured.udp = inst.setup.udpPort
		inst.restPeers = valueOr(cfg.DiscV5RestPeers, 0)
		inst.setup.bootnodes, inst.setup.staticPeers = readBootstrapNodes(cfg.DiscV5BootstrapNodes)
		for _, bootnode := range inst.setup.bootnodes {
			if info, err := wenr.EnodeToPeerInfo(bootnode); err == nil {
				inst.bootstrapPeers = append(inst.bootstrapPeers, info.ID)
			}
		}
		for _, info := range inst.setup.staticPeers {
			inst.bootstrapPeers = append(inst.bootstrapPeers, info.ID)
		}
	}

	instancesMutex.Lock()
	defer instancesMutex.Unlock()
	lastHandle++
	instances[lastHandle] = inst
	return lastHandle, nil
}

// nodeSetup is what every start builds its node from. The options are applied at each build, so
// none may hold state of one node. The ports are those of the previous start once there was one.
type nodeSetup struct {
	hostAddr    *net.TCPAddr
	advertise   string
	options     []node.WakuNodeOption
	store       *storeSetup
	discv5      bool
	udpPort     int
	bootnodes   []*enode.Node
	staticPeers []*peer.AddrInfo
	// The configured ports, which the log names when another socket holds one.
	configured nodePorts
}

// storeSetup is where a node keeps the messages it stores for others and for how long.
type storeSetup struct {
	databaseURL string
	maxMessages int
	maxAge      time.Duration
}

// readBootstrapNodes sorts the bootstrap records: complete ones serve discovery; a record with an
// address and a TCP port but no UDP port names a peer to connect to directly. A record that is
// neither is left out with a warning: one bad record must not keep the node from starting.
func readBootstrapNodes(records []string) ([]*enode.Node, []*peer.AddrInfo) {
	var bootnodes []*enode.Node
	var static []*peer.AddrInfo
	for _, record := range records {
		bootnode, err := enode.Parse(enode.ValidSchemes, record)
		if err != nil {
			utils.Logger().Warn("unreadable bootstrap record left out", zap.String("record", record), zap.Error(err))
			continue
		}
		if bootnode.ValidateComplete() == nil {
			bootnodes = append(bootnodes, bootnode)
			continue
		}
		if info, err := wenr.EnodeToPeerInfo(bootnode); err == nil && bootnode.IP() != nil && bootnode.TCP() != 0 {
			static = append(static, info)
			continue
		}
		utils.Logger().Warn("bootstrap record without a usable address left out", zap.String("record", record))
	}
	return bootnodes, static
}

// portsMutex keeps the nodes of this process from choosing the same free port: it is held from
// the choice until the node listens.
var portsMutex sync.Mutex

// ownPorts are the ports ("tcp/60000", "udp/9000") a node of this process listened on and that
// have not been seen free since: a port taken that is among them is this program's own, held by
// its node of before a restart (whose sockets may close only after its stop returned) or by
// another node of the same program. Guarded by portsMutex.
var ownPorts = map[string]bool{}

// ownPortWait is how long a node waits for a port of ownPorts to be given back before it takes
// another: short, since a rebuild after a hung node waits under the relay's stop limit.
const ownPortWait = 500 * time.Millisecond

// choosePort gives `wanted` once it is free, waiting up to ownPortWait when a node of this process
// held it; otherwise a free port from `other`, and whether `wanted` was this process's own. A
// wanted port of 0 means any. Caller holds portsMutex.
func choosePort(kind string, wanted int, free func(int) bool, other func() (int, error)) (int, bool, error) {
	if wanted == 0 {
		port, err := other()
		return port, false, err
	}
	key := fmt.Sprintf("%s/%d", kind, wanted)
	deadline := time.Now()
	if ownPorts[key] {
		deadline = deadline.Add(ownPortWait)
	}
	for {
		if free(wanted) {
			delete(ownPorts, key)
			return wanted, false, nil
		}
		if !time.Now().Before(deadline) {
			break
		}
		time.Sleep(50 * time.Millisecond)
	}
	port, err := other()
	return port, ownPorts[key], err
}

// startAttempts bounds the starts of a node that find a port it chose taken before it listened on
// it: another process (another copy of the program started at the same moment) may take a port
// between the check that it is free and the node's use of it.
const startAttempts = 3

// nodePorts are the ports a node was built to listen on; 0 when not chosen.
type nodePorts struct {
	tcp int
	udp int
}

// buildNode makes a node with the ports it will listen on. Two copies of the program on one
// machine (two users) are configured with the same ports: the second takes free ones instead of
// failing to start, and says so in the log. The ports taken are kept for the next start (see
// startOnce), so that a node started again keeps its address while nobody else took it meanwhile.
// Caller holds portsMutex.
func (inst *instance) buildNode() (*node.WakuNode, nodePorts, error) {
	setup := &inst.setup
	var ports nodePorts
	port, own, err := choosePort("tcp", setup.hostAddr.Port,
		func(p int) bool { return tcpPortFree(setup.hostAddr.IP, p) },
		func() (int, error) { return availableTCPPort(setup.hostAddr.IP, 0) })
	if err != nil {
		return nil, ports, err
	}
	if setup.hostAddr.Port != 0 && port != setup.hostAddr.Port {
		logPortReplaced("listen (TCP) port", "port", setup.configured.tcp, setup.hostAddr.Port, port, own)
	}
	ports.tcp = port
	hostAddr := &net.TCPAddr{IP: setup.hostAddr.IP, Port: port, Zone: setup.hostAddr.Zone}
	// The node always advertises an address (the configured one, or one it listens on): with no
	// advertised address the discovery service would try to open ports on the LAN's router.
	advertise := setup.advertise
	if advertise == "" {
		advertise = fmt.Sprintf("/ip4/%s/tcp/%d", advertisedIP(hostAddr.IP), port)
	}
	advertiseAddr, err := multiaddr.NewMultiaddr(advertise)
	if err != nil {
		return nil, ports, err
	}
	if hostAddr.IP.IsUnspecified() {
		markCoveredListenAddress(advertiseAddr, port)
	}
	opts := append([]node.WakuNodeOption{node.WithHostAddress(hostAddr), node.WithAdvertiseAddresses(advertiseAddr)},
		setup.options...)
	if setup.discv5 {
		var ownUDP bool
		if ports.udp, ownUDP, err = choosePort("udp", setup.udpPort, udpPortFree,
			func() (int, error) { return availableUDPPort(0) }); err != nil {
			return nil, ports, err
		}
		if setup.udpPort != 0 && ports.udp != setup.udpPort {
			logPortReplaced("discovery (UDP) port", "discV5UDPPort", setup.configured.udp, setup.udpPort, ports.udp,
				ownUDP)
		}
		opts = append(opts, node.WithDiscoveryV5(uint(ports.udp), setup.bootnodes, true))
	}
	if inst.store != nil {
		opts = append(opts, node.WithWakuStore(), node.WithMessageProvider(inst.store))
	}
	wakuNode, err := node.New(opts...)
	if err != nil {
		return nil, ports, err
	}
	return wakuNode, ports, nil
}

// logPortReplaced names the configuration member of a port that another socket holds, the port
// wanted (the configured one, or the one an earlier start of this run took instead) and the port
// used now. The configuration keeps its port: the next run of the program tries it again. A port
// that this program's own node holds (`own`) is no other program's: that is said as information.
func logPortReplaced(what, setting string, configured, wanted, used int, own bool) {
	name := fmt.Sprintf("%s %d (%q in the relay node configuration)", what, wanted, setting)
	if wanted != configured {
		name = fmt.Sprintf("%s %d (taken for this run instead of %d, %q in the relay node configuration)", what,
			wanted, configured, setting)
	}
	if own {
		utils.Logger().Info(fmt.Sprintf("the relay node's %s is still held by this program's other relay node; "+
			"the node uses port %d for this run", name, used))
		return
	}
	utils.Logger().Warn(fmt.Sprintf("the relay node's %s is in use by another program, perhaps another copy of "+
		"this one; the node uses port %d for this run", name, used))
}

// portsTaken tells whether another socket now holds one of the ports a node that failed to start
// was built with; the node itself no longer holds any.
func (inst *instance) portsTaken(ports nodePorts) bool {
	if ports.tcp != 0 && !tcpPortFree(inst.setup.hostAddr.IP, ports.tcp) {
		return true
	}
	return ports.udp != 0 && !udpPortFree(ports.udp)
}

// makePrivate makes the SQLite file of a store readable by its owner only before the store opens
// it; SQLite gives the journal files it creates beside it the same mode.
func makePrivate(databaseURL string) error {
	path, ok := strings.CutPrefix(databaseURL, "sqlite3://")
	if !ok {
		return nil
	}
	path, _, _ = strings.Cut(path, "?")
	if path == "" || path == ":memory:" {
		return nil
	}
	file, err := os.OpenFile(path, os.O_CREATE|os.O_RDONLY, 0o600)
	if err != nil {
		return err
	}
	file.Close()
	return os.Chmod(path, 0o600)
}

// start builds a new node and starts it. A library node is never started twice: its stop closes
// its store's database, and a wallet's node, which keeps a store, failed its next start ("database
// is closed"); and it follows the relay's topics into its record only from its first start, so a
// node started again would advertise no shard of the topic it joins, and peers that find nodes
// by shard would pass it over.
func (inst *instance) start() error {
	inst.startStop.Lock()
	defer inst.startStop.Unlock()
	inst.mutex.Lock()
	defer inst.mutex.Unlock()
	if inst.running {
		return errors.New("already started")
	}
	portsMutex.Lock()
	defer portsMutex.Unlock()
	for attempt := 1; ; attempt++ {
		ports, err := inst.startOnce()
		if err == nil {
			return nil
		}
		if attempt == startAttempts || !inst.portsTaken(ports) {
			return err
		}
		utils.Logger().Warn("a port of the relay node was taken while the node started; it starts again on a free one",
			zap.Error(err))
	}
}

// startOnce opens the store, builds a node and starts it with its discovery. On failure nothing
// of the node runs, its store is closed and the ports it was built with are given. Caller holds
// inst.mutex and portsMutex.
func (inst *instance) startOnce() (nodePorts, error) {
	if inst.setup.store != nil && inst.store == nil {
		store, err := inst.setup.store.open()
		if err != nil {
			return nodePorts{}, err
		}
		inst.store = store
	}
	wakuNode, ports, err := inst.buildNode()
	if err != nil {
		inst.closeStore()
		return ports, err
	}
	ctx, cancel := context.WithCancel(context.Background())
	if err := wakuNode.Start(ctx); err != nil {
		// The library's stop expects a node that started; the cancel ends what this one began,
		// and closing its host frees the ports it took.
		cancel()
		if host := wakuNode.Host(); host != nil {
			host.Close()
		}
		inst.closeStore()
		return ports, err
	}
	if discv5 := wakuNode.DiscV5(); discv5 != nil {
		if err := discv5.Start(ctx); err != nil {
			wakuNode.Stop()
			cancel()
			inst.closeStore()
			return ports, err
		}
		inst.discoveryMutex.Lock()
		inst.discoveryRunning = true
		inst.discoveryMutex.Unlock()
	}
	for _, info := range inst.setup.staticPeers {
		wakuNode.AddDiscoveredPeer(info.ID, info.Addrs, wps.Static, nil, nil, true)
	}
	ownPorts[fmt.Sprintf("tcp/%d", ports.tcp)] = true
	if ports.udp != 0 {
		ownPorts[fmt.Sprintf("udp/%d", ports.udp)] = true
	}
	inst.setup.hostAddr = &net.TCPAddr{IP: inst.setup.hostAddr.IP, Port: ports.tcp, Zone: inst.setup.hostAddr.Zone}
	if inst.setup.discv5 {
		inst.setup.udpPort = ports.udp
	}
	inst.node = wakuNode
	inst.ctx, inst.cancel, inst.running = ctx, cancel, true
	inst.workers.Add(2)
	go inst.forwardConnections(ctx, wakuNode)
	go inst.events.pump(ctx, &inst.workers)
	return ports, nil
}

// closeStore closes the store of the node that stopped or failed to start; the next start opens
// it again.
func (inst *instance) closeStore() {
	if inst.store != nil {
		inst.store.close()
		inst.store = nil
	}
}

// stop ends the node and returns once no event callback of it runs any more.
func (inst *instance) stop() {
	inst.startStop.Lock()
	defer inst.startStop.Unlock()
	inst.mutex.Lock()
	if !inst.running {
		inst.mutex.Unlock()
		return
	}
	inst.running = false
	inst.subs = nil
	cancel, wakuNode := inst.cancel, inst.node
	inst.mutex.Unlock()

	// Cancelling first ends a history query or publish in flight, so the stop never waits for the
	// network.
	cancel()
	// A discovery start under way ends before the node stops it; none begins after the cancel.
	inst.discoveryMutex.Lock()
	inst.discoveryRunning = false
	inst.discoveryMutex.Unlock()
	wakuNode.Stop()
	inst.workers.Wait()
	inst.mutex.Lock()
	inst.closeStore()
	inst.mutex.Unlock()
}

func (inst *instance) isStarted() bool {
	inst.mutex.Lock()
	defer inst.mutex.Unlock()
	return inst.running
}

// runningNode gives the running node and its context, or an error when no node runs.
func (inst *instance) runningNode() (*node.WakuNode, context.Context, error) {
	inst.mutex.Lock()
	defer inst.mutex.Unlock()
	if !inst.running {
		return nil, nil, errors.New("node is not started")
	}
	return inst.node, inst.ctx, nil
}

type connectionEvent struct {
	PeerID    string `json:"peerId"`
	Connected bool   `json:"connected"`
}

func (inst *instance) forwardConnections(ctx context.Context, wakuNode *node.WakuNode) {
	defer inst.workers.Done()
	// Set while discovery should run but could not start again (its port taken meanwhile): tried
	// again after a pause, since no connection change may come to try it.
	var retry <-chan time.Time
	for {
		select {
		case <-ctx.Done():
			return
		case change := <-inst.connNotif:
			inst.events.push("conStatus", connectionEvent{PeerID: change.PeerID.String(), Connected: change.Connected})
		case <-retry:
		}
		retry = nil
		if !inst.tuneDiscovery(ctx, wakuNode) {
			retry = time.After(discoveryRetryPause)
		}
	}
}

const discoveryRetryPause = 5 * time.Second

// tuneDiscovery stops peer discovery while the node is connected to restPeers of its bootstrap
// nodes and starts it again when it is connected to fewer. Discovery's search never ends on its
// own: it asks the network for random nodes several times a second, which kept an idle wallet's
// process awake although it had its peers. A resting node no longer answers discovery, so others
// cannot find it; it rests only while bootstrap nodes, which others find, give it its peers: a
// node joining then finds as many among them. False when discovery should run and failed to
// start.
func (inst *instance) tuneDiscovery(ctx context.Context, wakuNode *node.WakuNode) bool {
	discv5 := wakuNode.DiscV5()
	if inst.restPeers <= 0 || discv5 == nil {
		return true
	}
	inst.discoveryMutex.Lock()
	defer inst.discoveryMutex.Unlock()
	if ctx.Err() != nil {
		return true
	}
	connected := 0
	for _, id := range inst.bootstrapPeers {
		if wakuNode.Host().Network().Connectedness(id) == network.Connected {
			connected++
		}
	}
	enough := connected >= inst.restPeers
	switch {
	case enough && inst.discoveryRunning:
		discv5.Stop()
		inst.discoveryRunning = false
		utils.Logger().Info("peer discovery rests: the node has its peers among the bootstrap nodes")
	case !enough && !inst.discoveryRunning:
		if err := discv5.Start(ctx); err != nil {
			utils.Logger().Warn("peer discovery could not start again", zap.Error(err))
			return false
		}
		inst.discoveryRunning = true
		utils.Logger().Info("peer discovery resumed: a bootstrap node left")
	}
	return true
}

func withTimeout(ctx context.Context, ms int) (context.Context, context.CancelFunc) {
	if ms > 0 {
		return context.WithTimeout(ctx, time.Duration(ms)*time.Millisecond)
	}
	return context.WithCancel(ctx)
}
