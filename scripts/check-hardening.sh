#!/usr/bin/env bash
# Checks that an ELF program was built and linked with the protections the build gives it, and
# names each one that is missing. Reads only the file: its header, program headers, dynamic
# section, imported symbols, notes and code (binutils' readelf and objdump).
#
#   scripts/check-hardening.sh build/bin/quorvex
#
# Exits 0 when every protection is there, 1 when one is missing (one line each on stderr), 2 when
# the file cannot be read as an ELF program.
set -euo pipefail
export LC_ALL=C

if [[ $# -ne 1 || ! -f "$1" ]]; then
  echo "usage: $0 ELF-FILE" >&2
  exit 2
fi
file="$1"
header="$(readelf -hW "$file" 2>/dev/null)" || { echo "$file: not an ELF file" >&2; exit 2; }
segments="$(readelf -lW "$file")"
dynamic="$(readelf -dW "$file")"
imports="$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')"
notes="$(readelf -nW "$file")"
# One pass over the code for both instruction checks below: the stack probes, the functions, and
# those of them whose first instruction marks a branch target.
read -r probes functions marked < <(objdump -d -j .text --no-show-raw-insn "$file" | awk '
  /^[0-9a-f]+ <(_start|_dl_relocate_static_pie|(de)?register_tm_clones|__do_global_dtors_aux|frame_dummy)>:$/ {
    first = 0; next
  }
  /^[0-9a-f]+ <[^>]+>:$/ { functions++; first = 1; next }
  /^ +[0-9a-f]+:\t/ {
    if (first && $2 == "endbr64") marked++
    first = 0
    if ($0 ~ /\tor[q]? +\$0x0,(-?0x[0-9a-f]+)?\(%rsp\)/) probes++
  }
  END { print probes + 0, functions + 0, marked + 0 }')

missing=0
lack() {
  echo "$file: missing $1" >&2
  missing=1
}

# Position-independent: the program loads at a random address.
grep -Eq 'Type: +DYN' <<<"$header" || lack "position-independent executable (PIE): not linked with -pie"
# Read-only relocations: the table the dynamic linker fills is made read-only before main runs.
grep -q 'GNU_RELRO' <<<"$segments" || lack "read-only relocations (RELRO): not linked with -z relro"
# Immediate binding: every symbol resolved at start, so the table stays read-only for good and no
# lazy resolver runs (it saves all vector registers to the stack) once the program handles keys.
grep -Eq 'BIND_NOW|Flags:.* NOW' <<<"$dynamic" || lack "immediate binding (BIND_NOW): not linked with -z now"
# Stack protector: functions with arrays check a canary before they return.
grep -qx '__stack_chk_fail' <<<"$imports" || lack "stack protector: no call of __stack_chk_fail (-fstack-protector-strong)"
# Checked copies: _FORTIFY_SOURCE turns copies of known size into the C library's checked forms
# (__stack_chk_fail does not end in _chk). Read from the list itself, not through a pipe: with
# pipefail, a grep -q that stops at its first match can leave the writer before it to die of
# SIGPIPE, and the pipe then fails the check at random.
grep -Eqx '__[a-z0-9_]+_chk' <<<"$imports" ||
  lack "fortified calls: no checked (__*_chk) function imported (-D_FORTIFY_SOURCE)"
# Stack-clash protection: a frame larger than a page is entered page by page, each one touched.
((probes > 0)) || lack "stack-clash protection: no stack probe in the code (-fstack-clash-protection)"
# Control-flow protection: indirect branch targets marked as such. The linker records it in a note
# only when every object it linked has it (GNU gold writes no such note), so the code decides too:
# the compiler marks every function that can be reached from outside its file or through a
# pointer, a large share of any program, while without the option none does (the C library's start
# files, compiled with it, are not counted).
if ! grep -q 'x86 feature:.*IBT' <<<"$notes" && ((functions == 0 || marked * 10 < functions)); then
  lack "control-flow protection: $marked of $functions functions start with endbr64 (-fcf-protection)"
fi
exit "$missing"
