#!/usr/bin/env python3
"""Checks that each library, given lowest layer first, needs no symbol that only a library above
it defines: a lower layer that calls into an upper one links only by the luck of link order.

usage: check_layer_links.py LIB.a [LIB.a ...]    (lowest layer first)
"""
import subprocess
import sys

DEFINED = set("TtWVDdBbRr")


def symbols(archive):
    out = subprocess.run(["nm", "--format=posix", archive], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in DEFINED:
            defined.add(name)
    return defined, undefined


def main(archives):
    tables = [symbols(a) for a in archives]
    problems = 0
    for low, (_, undefined) in enumerate(tables):
        below = set().union(*(tables[i][0] for i in range(low + 1)))
        for high in range(low + 1, len(tables)):
            upward = sorted((undefined & tables[high][0]) - below)
            if not upward:
                continue
            problems += len(upward)
            demangled = subprocess.run(["c++filt"], input="\n".join(upward), capture_output=True, text=True).stdout
            print(f"{archives[low]} uses {len(upward)} symbol(s) of {archives[high]}:")
            for name in demangled.splitlines()[:20]:
                print("   ", name)
    if problems:
        return 1
    print(f"{len(archives)} libraries link downward only")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
