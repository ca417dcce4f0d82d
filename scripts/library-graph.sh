#!/usr/bin/env bash
# Draws which libraries of the tree link which (docs/images/libraries.svg): configures the tree in
# a temporary folder, takes CMake's dependency graph of its targets, keeps the program and the
# tree's own libraries, groups them by their folder under src/ and leaves out every link another
# path already implies (graphviz's tred), so each arrow is a direct need no other arrow explains.
# Needs the build's packages (scripts/install-deps.sh) and graphviz.
#
#   scripts/library-graph.sh                  # writes docs/images/libraries.svg
#   scripts/library-graph.sh /tmp/libs.png    # another file; the suffix picks dot's format
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/images/libraries.svg}"
for tool in dot tred python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "library-graph: $tool is missing (Debian: apt-get install graphviz python3)" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Only the libraries and the program: tests and benchmarks would hide them.
cmake -S "$root" -B "$work/build" -G Ninja -DVELKOR_BUILD_TESTS=OFF -DVELKOR_BUILD_BENCH=OFF \
      --graphviz="$work/graph/targets.dot" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
python3 - "$root" "$work/graph/targets.dot" >"$work/libraries.dot" <<'PY'
import pathlib, re, sys

root, dot = pathlib.Path(sys.argv[1]), sys.argv[2]
# The folder under src/ that defines each library.
folder = {}
for lists in sorted((root / "src").rglob("CMakeLists.txt")):
    for name in re.findall(r"(?:velkor_area_library|add_library|add_executable)\(\s*(velkor_\w+|quorvex)\b",
                           lists.read_text()):
        folder[name] = lists.parent.relative_to(root).as_posix()
# Left out: the build helpers that libraries link for compile speed alone, not for what they use,
# and src/app/utils, which nearly every library links: its arrows would hide the others.
left_out = {"velkor_src_pch", "velkor_shared_templates", "velkor_utils"}
labels, edges = {}, set()
for line in open(dot):
    node = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
    if node:
        labels[node.group(1)] = node.group(2)
    edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if edge:
        edges.add(edge.groups())
# Targets no folder defines by name (Qt's resource objects) are parts of the library that made them.
kept = {n: l for n, l in labels.items() if l in folder and l not in left_out}
groups = {}
for node, label in kept.items():
    where = folder[label]
    area = where.split("/")[1]
    groups.setdefault(area, []).append((node, label, where))
print('digraph libraries {')
print('  rankdir=TB; newrank=true; nodesep=0.15; ranksep=0.45; fontname="Helvetica"; fontsize=11;')
print('  label="An arrow: the library links the one it points at, and no other path implies it.\\n'
      'Left out: src/app/utils, which nearly every library links. In bold: the Go relay library."; labelloc=b;')
print('  node [shape=box, style="rounded,filled", fillcolor=white, fontname="Helvetica", fontsize=10, height=0.3];')
print('  edge [color="#00000066", arrowsize=0.5];')
colours = {"app": "#e8f0fe", "ui": "#fef7e0", "core": "#e6f4ea", "protocol": "#fce8e6",
           "common": "#f3e8fd", "updater": "#e4f7fb"}
for area in sorted(groups):
    print(f'  subgraph "cluster_{area}" {{ label="src/{area}"; labelloc=t; fontname="Helvetica"; style=filled; '
          f'color="{colours.get(area, "#eeeeee")}";')
    for node, label, where in sorted(groups[area], key=lambda g: g[1]):
        name = "quorvex" if label == "quorvex" else label.removeprefix("velkor_")
        shape = ', shape=ellipse' if label == "quorvex" else (', style="rounded,filled,bold"' if label == "velkor_gowaku" else '')
        print(f'    "{label}" [label="{name}", tooltip="{where}"{shape}];')
    print('  }')
for a, b in sorted(edges):
    if a in kept and b in kept and a != b:
        print(f'  "{kept[a]}" -> "{kept[b]}";')
print('}')
PY
mkdir -p "$(dirname "$out")"
tred "$work/libraries.dot" | dot -T"${out##*.}" -o "$out"
echo "library-graph: wrote $out"
