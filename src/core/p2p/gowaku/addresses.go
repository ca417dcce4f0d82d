package main

import (
	"fmt"
	"net"

	"github.com/libp2p/go-libp2p/p2p/transport/tcpreuse"
)

// A node's listen port is its own: shared with another socket of the same user (another wallet
// of this process, a local node), the system would hand that socket half of the node's incoming
// connections. Unshared, a taken port shows when the port is chosen.
func init() {
	tcpreuse.EnvReuseportVal = false
}

// advertisedIP is the address a node tells its peers to dial. A concrete listen address is its
// own; the wildcard cannot go into a node record, so a node listening on every interface
// advertises the first IPv4 address of an interface that is up and not loopback, and 127.0.0.1
// on a machine that has only loopback.
func advertisedIP(listen net.IP) net.IP {
	if !listen.IsUnspecified() {
		return listen
	}
	interfaces, err := net.Interfaces()
	if err == nil {
		for _, iface := range interfaces {
			if iface.Flags&net.FlagUp == 0 || iface.Flags&net.FlagLoopback != 0 {
				continue
			}
			addrs, err := iface.Addrs()
			if err != nil {
				continue
			}
			for _, addr := range addrs {
				ipNet, ok := addr.(*net.IPNet)
				if !ok {
					continue
				}
				if ip := ipNet.IP.To4(); ip != nil && ip.IsGlobalUnicast() {
					return ip
				}
			}
		}
	}
	return net.IPv4(127, 0, 0, 1)
}

// availableTCPPort is the wanted port when a listener can take it on the address, otherwise
// (another program, or another user's copy of this one, holds it) a port the system gives out.
// The probe takes the port without sharing it, so a port that another socket holds for shared
// use counts as taken too.
func availableTCPPort(ip net.IP, port int) (int, error) {
	if port != 0 && tcpPortFree(ip, port) {
		return port, nil
	}
	listener, err := net.ListenTCP("tcp", &net.TCPAddr{IP: ip, Port: 0})
	if err != nil {
		return 0, fmt.Errorf("no free TCP port on %s: %w", ip, err)
	}
	defer listener.Close()
	return listener.Addr().(*net.TCPAddr).Port, nil
}

// availableUDPPort does the same for the discovery port, which the discovery service takes on
// every interface.
func availableUDPPort(port int) (int, error) {
	if port != 0 && udpPortFree(port) {
		return port, nil
	}
	conn, err := net.ListenUDP("udp", &net.UDPAddr{IP: net.IPv4zero, Port: 0})
	if err != nil {
		return 0, fmt.Errorf("no free UDP port: %w", err)
	}
	defer conn.Close()
	return conn.LocalAddr().(*net.UDPAddr).Port, nil
}

func tcpPortFree(ip net.IP, port int) bool {
	listener, err := net.ListenTCP("tcp", &net.TCPAddr{IP: ip, Port: port})
	if err != nil {
		return false
	}
	listener.Close()
	return true
}

func udpPortFree(port int) bool {
	conn, err := net.ListenUDP("udp", &net.UDPAddr{IP: net.IPv4zero, Port: port})
	if err != nil {
		return false
	}
	conn.Close()
	return true
}
