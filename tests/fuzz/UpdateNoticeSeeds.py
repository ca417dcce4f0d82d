#!/usr/bin/env python3
# Writes the seeds of fuzz_update_notice into the folder given as argument: update notices signed
# with the updater tests' key (UpdateTestSupport.cpp), some of them damaged, and two payloads of
# other kinds. ECDSA is done here by hand so that no signing library is needed; every run draws
# new nonces, so after a run the printed signature must replace the one UpdateNoticeFuzz.cpp
# holds.
import hashlib, secrets, os, sys
P = 2**256 - 2**32 - 977
N = 0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141
G = (0x79BE667EF9DCBBAC55A06295CE870B07029BFCDB2DCE28D959F2815B16F81798,
     0x483ADA7726A3C4655DA4FBFC0E1108A8FD17B448A68554199C47D08FFB10D4B8)
def add(a, b):
    if a is None: return b
    if b is None: return a
    if a[0] == b[0] and (a[1] + b[1]) % P == 0: return None
    if a == b: l = 3 * a[0] * a[0] * pow(2 * a[1], -1, P) % P
    else: l = (b[1] - a[1]) * pow(b[0] - a[0], -1, P) % P
    x = (l * l - a[0] - b[0]) % P
    return (x, (l * (a[0] - x) - a[1]) % P)
def mul(k, pt):
    r = None
    while k:
        if k & 1: r = add(r, pt)
        pt = add(pt, pt); k >>= 1
    return r
d = int("1f6b3c9a2d4e5f60718293a4b5c6d7e8f90112233445566778899aabbccddeef", 16)
Q = mul(d, G)
def sign(text):
    z = int.from_bytes(hashlib.sha256(text.encode()).digest(), 'big')
    while True:
        k = secrets.randbelow(N - 1) + 1
        r = mul(k, G)[0] % N
        s = pow(k, -1, N) * (z + r * d) % N
        if r and s:
            if s > N // 2: s = N - s
            return r, s
def hexsig(r, s): return '%064x%064x' % (r, s)
def varint(v):
    v &= (1 << 64) - 1
    out = b''
    while True:
        b = v & 0x7f; v >>= 7
        if v: out += bytes([b | 0x80])
        else: return out + bytes([b])
def notice(typ, ts, sig):
    out = b''
    if typ: out += b'\x08' + varint(typ)
    if ts: out += b'\x10' + varint(ts)
    sb = sig.encode()
    if sb: out += b'\x1a' + varint(len(sb)) + sb
    return out
def der(r, s):
    def i(v):
        b = v.to_bytes(32, 'big').lstrip(b'\0')
        if b[0] & 0x80: b = b'\0' + b
        return b'\x02' + bytes([len(b)]) + b
    body = i(r) + i(s)
    return (b'\x30' + bytes([len(body)]) + body).hex()
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
T = 4102444800000000000   # 2100-01-01
OLD = 1700000000000000000  # 2023-11-14
r, s = sign('0%d' % T)
ru, su = sign('1%d' % T)
ro, so = sign('0%d' % OLD)
rsep, ssep = sign('0:%d' % T)
files = {
    'check_valid.bin': notice(0, T, hexsig(r, s)),
    'check_high_s.bin': notice(0, T, hexsig(r, N - s)),
    'unknown_valid.bin': notice(1, T, hexsig(ru, su)),
    'check_old.bin': notice(0, OLD, hexsig(ro, so)),
    'check_tampered_time.bin': notice(0, T + 1, hexsig(r, s)),
    'check_der_signature.bin': notice(0, T, der(r, s)),
    'check_separator_signed.bin': notice(0, T, hexsig(rsep, ssep)),
    'check_no_signature.bin': notice(0, T, ''),
    'orderbook_jsonrpc.bin': b'{"jsonrpc":"2.0","method":"order.place","params":{"uuid":"a1","price":"0.5"},"id":1}',
    'garbage.bin': bytes.fromhex('1aff01deadbeef0810ffffffffffffffffff01120a00'),
}
for name, data in files.items():
    open(os.path.join(out, name), 'wb').write(data)
print('pub 04%064x%064x' % Q)
print('sig', hexsig(r, s))
print('sig_high', hexsig(r, N - s))
