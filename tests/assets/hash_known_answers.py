#!/usr/bin/env python3
"""Prints the known answers that hash_known_answers_test.cpp holds.

Written from the published description of SipHash (Aumasson and Bernstein) and of the asset
table's lookup, sharing no code with the program. It checks itself before printing: against
the published SipHash-2-4 vectors (64- and 128-bit output) and, for one compression and three
finalisation rounds, against Python's own hash of bytes, which is SipHash-1-3 keyed with zeros
when PYTHONHASHSEED=0. Run it with PYTHONHASHSEED=0 and paste what it prints into the test.
"""
import os
import sys

MASK = (1 << 64) - 1


def rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & MASK


def sip_round(v):
    v0, v1, v2, v3 = v
    v0 = (v0 + v1) & MASK; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32)
    v2 = (v2 + v3) & MASK; v3 = rotl(v3, 16); v3 ^= v2
    v0 = (v0 + v3) & MASK; v3 = rotl(v3, 21); v3 ^= v0
    v2 = (v2 + v1) & MASK; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32)
    return [v0, v1, v2, v3]


def siphash(message, k0, k1, c, d, wide):
    """SipHash-c-d of bytes; an int of 64 bits, or (first, second) words of the 128-bit form."""
    v = [k0 ^ 0x736F6D6570736575, k1 ^ 0x646F72616E646F6D,
         k0 ^ 0x6C7967656E657261, k1 ^ 0x7465646279746573]
    if wide:
        v[1] ^= 0xEE
    tail = len(message) % 8
    blocks = [int.from_bytes(message[i:i + 8], "little")
              for i in range(0, len(message) - tail, 8)]
    blocks.append(((len(message) & 0xFF) << 56)
                  | int.from_bytes(message[len(message) - tail:], "little"))
    for m in blocks:
        v[3] ^= m
        for _ in range(c):
            v = sip_round(v)
        v[0] ^= m
    v[2] ^= 0xEE if wide else 0xFF
    for _ in range(d):
        v = sip_round(v)
    first = v[0] ^ v[1] ^ v[2] ^ v[3]
    if not wide:
        return first
    v[1] ^= 0xDD
    for _ in range(d):
        v = sip_round(v)
    return first, v[0] ^ v[1] ^ v[2] ^ v[3]


def le_hex(word):
    return word.to_bytes(8, "little").hex()


def self_check():
    key = bytes(range(16))
    k0 = int.from_bytes(key[:8], "little")
    k1 = int.from_bytes(key[8:], "little")
    # From the SipHash paper's appendix and the reference code's vectors.
    published = {0: ("310e0edd47db6f72", "a3817f04ba25a8e66df67214c7550293"),
                 15: ("e545be4961ca29a1", "5493e99933b0a8117e08ec0f97cfc3d9"),
                 63: ("724506eb4c328a95", "5150d1772f50834a503e069a973fbd7c")}
    for length, (out64, out128) in published.items():
        message = bytes(range(length))
        assert le_hex(siphash(message, k0, k1, 2, 4, False)) == out64, length
        first, second = siphash(message, k0, k1, 2, 4, True)
        assert le_hex(first) + le_hex(second) == out128, length
    assert os.environ.get("PYTHONHASHSEED") == "0", "run with PYTHONHASHSEED=0"
    for message in (b"a", b"/index.html", bytes(range(40))):
        ours = siphash(message, 0, 0, 1, 3, False)
        signed = ours - (1 << 64) if ours >> 63 else ours
        assert hash(message) == (-2 if signed == -1 else signed), message


HASH_KEY = 0xE207DE9EB6020399
MESSAGES = ["", "a", "/pos.txt", "/index.html", "/404.html", "/brand/zolan.svg",
            "/_next/static/chunks/webpack-3f1c9a7e5b2d8046.js",
            "/راهنما/فروش.txt"]
PAIR_COUNT, ENTRY_COUNT = 157, 782


def pair_at(bucket):
    """The displacement pairs of the test's map: d1 from 1 to 10, d2 below 782."""
    return 1 + bucket % 10, (bucket * 5) % ENTRY_COUNT


def main():
    self_check()
    print("// SipHash-1-3, 128-bit, k0 = 0, k1 = 0xE207DE9EB6020399: {message, first, second}")
    for text in MESSAGES:
        first, second = siphash(text.encode(), 0, HASH_KEY, 1, 3, True)
        print(f'{{"{text}", 0x{first:016X}ULL, 0x{second:016X}ULL}},')
    print(f"// {{message, g, f1, f2, bucket, slot}} in a map of {PAIR_COUNT} pairs, {ENTRY_COUNT} entries")
    for text in MESSAGES:
        first, second = siphash(text.encode(), 0, HASH_KEY, 1, 3, True)
        g, f1, f2 = first >> 32, first & 0xFFFFFFFF, second & 0xFFFFFFFF
        bucket = g % PAIR_COUNT
        d1, d2 = pair_at(bucket)
        slot = ((d2 + f1 * d1 + f2) & 0xFFFFFFFF) % ENTRY_COUNT
        print(f'{{"{text}", 0x{g:08X}, 0x{f1:08X}, 0x{f2:08X}, {bucket}, {slot}}},')


if __name__ == "__main__":
    sys.exit(main())
