#!/usr/bin/python3
"""Address-entry verdicts from Python's ipaddress module, for the program's address validators.

Prints one line per generated text: "hex parse a b c d ip gateway mask", where hex is the text's
UTF-8 bytes in hex ("-" for the empty text), parse is 1 when the text names an IPv4 address, a..d
its four numbers (0 when not), and ip, gateway and mask the three verdicts (1 or 0).

The texts are entered by an operator: blanks (spaces and tabs) anywhere are ignored, and a number
written with leading zeros means the same decimal number (ipaddress refuses those as ambiguous,
so such a number is rewritten without them before ipaddress judges the text).
Usage: ip_oracle.py [--count N] [--seed S]
"""
import argparse
import ipaddress
import random
import re

EDGES = [0, 1, 2, 9, 10, 99, 100, 126, 127, 128, 191, 192, 222, 223, 224, 239, 240, 254, 255]
NOISE = [" ", "\t", ".", "..", "-", "+", "a", "x", "0x", "256", "999", "1000", "4294967296", "-1", ",",
         ":", "/24", "\u0661", "\uff11", "e", "00", "%d"]


def judge(text):
    s = text.replace(" ", "").replace("\t", "")
    if re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+", s):
        s = ".".join(str(int(p)) for p in s.split("."))
    try:
        address = ipaddress.IPv4Address(s)
    except ValueError:
        return None
    return s, list(address.packed)


def is_ip(o):
    return (1 <= o[0] <= 126 or 128 <= o[0] <= 222) and all(x < 255 for x in o[1:])


def is_gateway(o):
    if o == [0, 0, 0, 0]:
        return True
    return 1 <= o[0] <= 222 and o[0] != 127 and all(x < 255 for x in o[1:])


def is_mask(s):
    try:
        network = ipaddress.IPv4Network("0.0.0.0/" + s)
    except ValueError:
        return False
    # A host mask (0.0.0.255) is read as its complement: only a true netmask counts.
    return network.netmask == ipaddress.IPv4Address(s) and 1 <= network.prefixlen <= 31


def octets(rng):
    return [rng.choice(EDGES) if rng.random() < 0.5 else rng.randrange(256) for _ in range(4)]


def mask_text(rng):
    prefix = rng.randrange(33)
    value = (0xFFFFFFFF << (32 - prefix)) & 0xFFFFFFFF
    if rng.random() < 0.3:
        value ^= 1 << rng.randrange(32)     # a near miss
    return ".".join(str((value >> shift) & 0xFF) for shift in (24, 16, 8, 0))


def mutate(rng, text):
    for _ in range(rng.randrange(1, 3)):
        kind = rng.randrange(6)
        at = rng.randrange(len(text) + 1)
        if kind == 0:
            text = text[:at] + rng.choice(NOISE) + text[at:]
        elif kind == 1 and text:
            text = text[:at] + text[at + 1:]
        elif kind == 2:
            text = text + rng.choice(NOISE)
        elif kind == 3:
            text = rng.choice(NOISE) + text
        elif kind == 4:
            text = text.replace(".", rng.choice(["..", ". ", " .", ""]), 1)
        else:
            parts = text.split(".")
            i = rng.randrange(len(parts))
            parts[i] = "0" * rng.randrange(1, 3) + parts[i]
            text = ".".join(parts)
    return text


def generate(rng, count):
    fixed = ["", ".", "...", "1.2.3", "1.2.3.4.5", "1.2.3.4.", ".1.2.3.4", "10.0.0.1", "127.0.0.1",
             "223.1.1.1", "0.0.0.0", "255.255.255.0", "255.255.254.0", "255.0.255.0", "255.255.255.255",
             " 192 . 168 . 1 . 20 ", "1.2.3.4 5", "010.001.000.009", "1.2.3.-4", "1.2.3.+4", "1.2.3.4x"]
    yield from fixed
    for _ in range(count - len(fixed)):
        r = rng.random()
        text = mask_text(rng) if r < 0.25 else ".".join(str(x) for x in octets(rng))
        if rng.random() < 0.5:
            text = mutate(rng, text)
        yield text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=4000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    for text in generate(rng, args.count):
        verdict = judge(text)
        hex_text = text.encode("utf-8").hex() or "-"
        if verdict is None:
            print(hex_text, 0, 0, 0, 0, 0, 0, 0, 0)
            continue
        s, o = verdict
        print(hex_text, 1, *o, int(is_ip(o)), int(is_gateway(o)), int(is_mask(s)))


if __name__ == "__main__":
    main()
