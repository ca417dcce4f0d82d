#!/usr/bin/env python3
"""Idle cost of the real program: wake-ups per thread, CPU, threads and memory while nobody uses it.

Starts the local servers (btcd behind the Electrum front, the Orvelle test chain, geth with its
explorer, monerod, two relay nodes and a price stand-in), restores a wallet, points its
configuration at them, starts the program under Xvfb, logs in like a user, lets it settle and
then counts over a window (60 s unless changed):

- wake-ups: voluntary plus involuntary context switches of every thread of the program
  (/proc/<pid>/task/*/status), total and per thread;
- CPU: the process's user+system ticks, as a share of one core;
- threads at the end and threads made during the window; resident memory at the end;
- the same for the program's monero-wallet-rpc children, on a line of their own.

With --events N it then counts the GUI thread's events for N seconds with gdb (gui_events_gdb.py):
by type, receiver class, and for a timer or a queued call the slot it runs, which names what wakes
the thread and what it repaints.

It must run inside the loopback-only namespace, from the source root:

    scripts/offline.sh python3 bench/idle/idle_cost.py [--build build] [--relay up|down]

`--relay down` gives the wallet bootstrap records of relay nodes that do not run, so the relay
never connects while every coin server answers. Every process started is ended by its pid.
"""

import argparse
import http.server
import json
import os
import re
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

PHRASE = " ".join(["abandon"] * 23 + ["art"])
PASSWORD = "idle-password-1"
TICKS = os.sysconf("SC_CLK_TCK")


def fail(text):
    print("idle_cost: " + text, file=sys.stderr)
    sys.exit(1)


def only_loopback():
    return [name for _, name in socket.if_nameindex()] == ["lo"]


def free_port(kind=socket.SOCK_STREAM):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Processes:
    """Every process the run starts, ended by its pid (its group when it made one) at the end."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.started.append(process)
        return process

    def end(self, process):
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()

    def end_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.time() + 15
        for process in reversed(self.started):
            try:
                process.wait(timeout=max(0.1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()


def start_chain(procs, launcher, kind, folder, extra=()):
    process = procs.start([launcher, kind, "--dir", folder, "--stop-on-eof", *extra],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = process.stdout.readline()
    if not line:
        fail(kind + " chain did not start")
    return json.loads(line)


def start_relay_node(procs, program, folder, tcp, udp, bootstrap=None):
    os.makedirs(folder, exist_ok=True)
    args = [program, "--host", "127.0.0.1", "--tcp-port", str(tcp), "--ext-multiaddr", f"/ip4/127.0.0.1/tcp/{tcp}",
            "--nodekey", secrets.token_hex(32), "--relay", "--pubsub-topic", "/waku/2/rs/0/0", "--cluster-id", "0",
            "--store", "--store-message-db-url", "sqlite3://" + os.path.join(folder, "store.db"),
            "--discv5-discovery", "--discv5-udp-port", str(udp), "--max-msg-size", "512KiB",
            "--min-relay-peers-to-publish", "0", "--circuit-relay=false", "--log-level", "INFO",
            "--log-encoding", "nocolor"]
    if bootstrap:
        args += ["--discv5-bootstrap-node", bootstrap]
    log = open(os.path.join(folder, "node.log"), "w+")
    procs.start(args, stdout=log, stderr=subprocess.STDOUT)
    deadline = time.time() + 60
    while time.time() < deadline:
        log.seek(0)
        text = log.read()
        match = re.search(r"enr:[A-Za-z0-9_-]+", text)
        if match and "started Discovery V5" in text:
            return match.group(0)
        time.sleep(0.2)
    fail("relay node did not start: " + folder)


class PriceStandIn(http.server.BaseHTTPRequestHandler):
    """Answers every ticker request in the shape of the exchange the wallet asks first (its
    `pair=` symbol with a bid and an ask); every other exchange and the finance API get a 404,
    which the wallet takes as an exchange without the pair. Connections are kept between requests,
    as the exchanges' servers keep them."""

    protocol_version = "HTTP/1.1"
    requests = 0
    delay = 0.0

    def do_GET(self):
        PriceStandIn.requests += 1
        time.sleep(PriceStandIn.delay)
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/0/public/Ticker" and "pair" in query:
            symbol = query["pair"][0]
            body = json.dumps({"error": [], "result": {symbol: {"a": ["1.01", "1", "1.000"],
                                                               "b": ["0.99", "1", "1.000"]}}}).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
        else:
            body = b"{}"
            self.send_response(404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def configure_wallet(config_path, chains, bootstrap, price_url, xmr_ports):
    with open(config_path) as file:
        config = json.load(file)
    net = config["common"]["net-type"]
    servers = config[net]["servers"]
    for coin in ("bitcoin", "orvelle"):
        servers[coin]["nodes"] = [chains[coin]["electrum"]]
        servers[coin]["tls"] = {"ca-files": [chains[coin]["ca"]]}
    eth = chains["ethereum"]
    for chain, entry in servers.items():
        if "be-api-url" in entry.get("block-explorer", {}):
            entry["nodes"] = [eth["rpc"]]
            entry["block-explorer"]["be-api-url"] = eth["explorer"]
    servers["monero"]["nodes"] = ["http://" + chains["monero"]["daemon_address"]]
    servers["monero"]["restore-height"] = 0
    servers["monero"]["rpc-server"] = {"rpc-bind-port-main": xmr_ports[0], "rpc-bind-port-swaps": xmr_ports[1]}
    servers["order-service"]["bootstrap-nodes"] = bootstrap
    exchanges = ["Bitfinex", "Bitstamp", "Bittrex", "Coinbase", "Gemini", "Huobi", "Kraken", "Kucoin", "Nonkyc", "Okx"]
    config["market-data"] = {"exchanges": {name: price_url for name in exchanges},
                             "finance-cookie-url": price_url + "/cookie", "finance-api-url": price_url + "/quote",
                             "nonkyc-api-url": price_url + "/nonkyc"}
    with open(config_path, "w") as file:
        json.dump(config, file, indent=2)


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, check=True)


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as file:
                    fields = file.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == pid:
                    found.append(int(entry))
            except (FileNotFoundError, ProcessLookupError, IndexError):
                pass
    return found


def read_threads(pid):
    """{tid: (name, switches, ticks)} of every thread of `pid`."""
    threads = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return threads
    for tid in tids:
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(base + "/status") as file:
                status = dict(line.split(":", 1) for line in file if ":" in line)
            with open(base + "/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        switches = int(status["voluntary_ctxt_switches"]) + int(status["nonvoluntary_ctxt_switches"])
        threads[int(tid)] = (status["Name"].strip(), switches, int(fields[11]) + int(fields[12]))
    return threads


def process_ticks(pid):
    with open(f"/proc/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def measure(pids, seconds):
    """Per process: wake-ups a second per thread, CPU share, threads, threads made, RSS."""
    before = {pid: (read_threads(pid), process_ticks(pid)) for pid in pids}
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    results = {}
    for pid in pids:
        threads, ticks = read_threads(pid), process_ticks(pid)
        old_threads, old_ticks = before[pid]
        rows = []
        for tid, (name, switches, thread_ticks) in threads.items():
            old = old_threads.get(tid, (name, 0, 0))
            rows.append((name, tid, (switches - old[1]) / elapsed, thread_ticks - old[2]))
        rows.sort(key=lambda row: -row[2])
        results[pid] = {
            "rows": rows,
            "wakeups": sum(row[2] for row in rows),
            "cpu": 100.0 * (ticks - old_ticks) / TICKS / elapsed,
            "threads": len(threads),
            "made": len(set(threads) - set(old_threads)),
            "ended": len(set(old_threads) - set(threads)),
            "rss": rss_mb(pid),
        }
    return results


def thread_stacks(pid):
    """{tid: "frame < frame < ..."} from one look with gdb: what each thread is and where it waits."""
    try:
        text = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                               "-ex", "thread apply all bt 12"], capture_output=True, text=True, timeout=120).stdout
    except (FileNotFoundError, subprocess.TimeoutExpired):
        return {}
    stacks, tid = {}, None
    for line in text.splitlines():
        header = re.match(r"Thread \d+ \(Thread 0x[0-9a-f]+ \(LWP (\d+)\)", line)
        if header:
            tid = int(header.group(1))
            stacks[tid] = []
            continue
        frame = re.match(r"#\d+\s+(?:0x[0-9a-f]+ in )?([^\s(]+)", line)
        if frame and tid is not None:
            stacks[tid].append(frame.group(1))
    return {tid: " < ".join(frames) for tid, frames in stacks.items()}


def gui_events(pid, seconds):
    """The GUI thread's events over `seconds` by type, receiver and what they run, counted by gdb
    (gui_events_gdb.py); the lines of its report."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gui_events_gdb.py")
    try:
        gdb = subprocess.Popen(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                                "-ex", "source " + script, "-ex", "continue", "-ex", "python report()"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
    except FileNotFoundError:
        return ["gdb is missing"]
    time.sleep(seconds)
    # Interrupting gdb stops the program, ends the "continue" and lets the report run.
    gdb.send_signal(signal.SIGINT)
    try:
        text = gdb.communicate(timeout=120)[0]
    except subprocess.TimeoutExpired:
        gdb.kill()
        text = gdb.communicate()[0]
    try:
        # The class names come as type information names: "_ZTS" and the mangled name.
        text = subprocess.run(["c++filt"], input=text, capture_output=True, text=True, check=True).stdout
        text = text.replace("typeinfo name for ", "")
    except (FileNotFoundError, subprocess.CalledProcessError):
        pass
    lines = text.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("GUI-THREAD-EVENTS")), None)
    return lines[start:] if start is not None else ["no report from gdb"] + lines[-5:]


def udp_ports(pid):
    """The UDP ports the process holds: the relay's peer discovery is the program's only UDP user,
    so an open port says discovery runs (it asks the network for nodes several times a second)
    instead of resting while the bootstrap nodes are connected."""
    inodes = set()
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    except FileNotFoundError:
        return []
    ports = []
    for table in ("udp", "udp6"):
        try:
            with open(f"/proc/{pid}/net/{table}") as file:
                for line in list(file)[1:]:
                    fields = line.split()
                    if fields[9] in inodes:
                        ports.append(int(fields[1].split(":")[1], 16))
        except FileNotFoundError:
            pass
    return sorted(ports)


def print_results(title, results, top, stacks=None):
    print(f"== {title}")
    for pid, result in results.items():
        name = open(f"/proc/{pid}/comm").read().strip() if os.path.exists(f"/proc/{pid}/comm") else str(pid)
        print(f"{name} (pid {pid}): {result['wakeups']:.1f} wake-ups/s, CPU {result['cpu']:.2f}%, "
              f"{result['threads']} threads ({result['made']} made, {result['ended']} ended in the window), "
              f"RSS {result['rss']:.0f} MB")
        for row_name, tid, rate, ticks in result["rows"][:top]:
            if rate >= 0.05 or ticks:
                print(f"    {rate:8.2f}/s  {ticks:4d} ticks  {row_name} ({tid})")
                if stacks and tid in stacks.get(pid, {}):
                    print(f"                 {stacks[pid][tid][:400]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder holding bin/quorvex (default: build)")
    parser.add_argument("--relay", choices=["up", "down"], default="up")
    parser.add_argument("--seconds", type=float, default=60, help="length of the measured window")
    parser.add_argument("--settle", type=float, default=60, help="seconds after the login before measuring")
    parser.add_argument("--display", default=":68")
    parser.add_argument("--price-delay-ms", type=int, default=0,
                        help="the price stand-in answers this late, as a distant exchange does")
    parser.add_argument("--top", type=int, default=15, help="threads listed per process")
    parser.add_argument("--screenshot", help="PNG of the window taken just before the window")
    parser.add_argument("--keep", action="store_true", help="keep the run's folder (logs, wallet)")
    parser.add_argument("--events", type=float, default=0,
                        help="after the window, count the GUI thread's events for this many seconds with gdb "
                             "(by type, receiver and the timer's owner or queued call's slot)")
    parser.add_argument("--stacks", action="store_true",
                        help="after the window, look at each listed thread's stack once with gdb")
    args = parser.parse_args()
    # An end asked from outside still ends every process the run started (a shell that starts the
    # run in the background makes it ignore SIGINT).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("idle_cost: ended by a signal"))
    if not only_loopback():
        fail("run me inside scripts/offline.sh: this machine has interfaces besides loopback here")
    build = os.path.abspath(args.build)
    program = os.path.join(build, "bin/quorvex")
    driver = os.path.join(build, "tests/e2e/quorvex_wallet_driver")
    launcher = os.path.join(build, "gobin/velkor-testchain")
    relay_program = os.path.join(build, "src/core/p2p/gowaku/waku-node")
    for path in (program, driver, launcher, relay_program):
        if not os.access(path, os.X_OK):
            fail("missing " + path)

    folder = tempfile.mkdtemp(prefix="idle-cost-")
    home = os.path.join(folder, "home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
               XDG_CACHE_HOME=home + "/cache", XDG_RUNTIME_DIR=home + "/runtime", TMPDIR=home + "/tmp",
               DISPLAY=args.display)
    env.pop("DEV_QUORVEX_LAST_WALLET_UUID", None)
    env.pop("QT_QPA_PLATFORM", None)
    for sub in ("data", "config", "cache", "runtime", "tmp"):
        os.makedirs(os.path.join(home, sub), mode=0o700, exist_ok=True)

    procs = Processes()
    server = None
    try:
        print("starting the local servers", flush=True)
        if args.relay == "up":
            first = start_relay_node(procs, relay_program, os.path.join(folder, "relay-1"), free_port(),
                                     free_port(socket.SOCK_DGRAM))
            second = start_relay_node(procs, relay_program, os.path.join(folder, "relay-2"), free_port(),
                                      free_port(socket.SOCK_DGRAM), first)
            bootstrap = [first, second]
        else:
            # The record of a node that ran once and is gone: the relay keeps looking for a peer
            # that never answers.
            bootstrap = [start_relay_node(procs, relay_program, os.path.join(folder, "relay-gone"), free_port(),
                                          free_port(socket.SOCK_DGRAM))]
            procs.end(procs.started[-1])
        chains = {kind: start_chain(procs, launcher, kind, os.path.join(folder, kind), extra)
                  for kind, extra in (("bitcoin", ()), ("orvelle", ()), ("ethereum", ("--chain-id", "1")),
                                      ("monero", ()))}
        PriceStandIn.delay = args.price_delay_ms / 1000
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PriceStandIn)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        price_url = f"http://127.0.0.1:{server.server_address[1]}"

        restore = subprocess.run([driver, "restore", PASSWORD, PHRASE], env=dict(env, QT_QPA_PLATFORM="offscreen"),
                                 capture_output=True, text=True, timeout=180)
        opened = re.search(r"^OPENED (\S+)", restore.stdout, re.M)
        if not opened:
            fail("the wallet was not restored: " + restore.stdout[-2000:] + restore.stderr[-2000:])
        wallet_folder = os.path.join(home, "data/Orvelle/Quorvex", opened.group(1))
        configure_wallet(os.path.join(wallet_folder, "config.json"), chains, bootstrap, price_url,
                         (free_port(), free_port()))

        procs.start(["Xvfb", args.display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.5)
        log = open(os.path.join(folder, "quorvex.out"), "w")
        wallet = procs.start([program], env=env, stdout=log, stderr=subprocess.STDOUT)
        time.sleep(6)
        print("logging in", flush=True)
        xdo(args.display, "mousemove", "330", "292", "click", "1")
        xdo(args.display, "type", "--delay", "40", PASSWORD)
        xdo(args.display, "mousemove", "336", "350", "click", "1")
        deadline = time.time() + 90
        while time.time() < deadline and not any(
                open(f"/proc/{child}/comm").read().strip().startswith("monero-wallet") for child in children(wallet.pid)):
            if wallet.poll() is not None:
                fail("the program ended; see " + log.name)
            time.sleep(0.5)
        if time.time() >= deadline:
            fail("the wallet did not open after the login (no monero-wallet-rpc started)")
        print(f"logged in; settling {args.settle:.0f} s", flush=True)
        time.sleep(args.settle)
        if args.screenshot:
            subprocess.run(["import", "-display", args.display, "-window", "root", args.screenshot], check=False)
        pids = [wallet.pid] + children(wallet.pid)
        asked = PriceStandIn.requests
        discovery_before = udp_ports(wallet.pid)
        results = measure(pids, args.seconds)
        asked = PriceStandIn.requests - asked
        discovery_after = udp_ports(wallet.pid)
        load = open("/proc/loadavg").read().split()[:3]
        stacks = {pid: thread_stacks(pid) for pid in pids} if args.stacks else None
        print_results(f"relay {args.relay}, {args.seconds:.0f} s window, load {' '.join(load)}", results, args.top,
                      stacks)
        print(f"price requests in the window: {asked} ({asked / args.seconds:.1f}/s)")
        print("relay discovery (UDP ports held) at the window's start: "
              f"{discovery_before or 'resting'}, at its end: {discovery_after or 'resting'}")
        if args.events > 0:
            print(f"== GUI thread events in {args.events:.0f} s (gdb slows each one)")
            print("\n".join(gui_events(wallet.pid, args.events)), flush=True)
    finally:
        if server:
            server.shutdown()
        procs.end_all()
        if args.keep:
            print("kept " + folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
