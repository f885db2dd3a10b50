#!/usr/bin/env python3
"""Builds the benchmark corpus under bench/out/corpus: about 110 MB of text (C headers and
Python sources), binaries (programs and shared libraries) and incompressible bytes, taken from
this machine in sorted order so that reruns pick the same files."""
import os
import shutil
import sys

out = sys.argv[1]
corpus = os.path.join(out, "corpus")
MB = 1 << 20


def take(kind, roots, suffixes, budget):
    taken = 0
    for root in roots:
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.join(dirpath, name)
                if os.path.islink(path) or not os.path.isfile(path):
                    continue
                if suffixes and not name.endswith(suffixes) and ".so" not in name:
                    continue
                size = os.path.getsize(path)
                if size == 0 or size > 8 * MB or taken + size > budget:
                    continue
                dest = os.path.join(corpus, kind, os.path.relpath(path, "/"))
                os.makedirs(os.path.dirname(dest), exist_ok=True)
                shutil.copyfile(path, dest)
                taken += size
                if taken >= budget - 64 * 1024:
                    return taken
    return taken


if os.path.isdir(corpus):
    shutil.rmtree(corpus)
total = 0
total += take("text", ["/usr/include"], (".h", ".hpp"), 30 * MB)
total += take("text", ["/usr/lib/python3.11"], (".py",), 20 * MB)
total += take("bin", ["/usr/bin"], (), 25 * MB)
total += take("bin", ["/usr/lib/x86_64-linux-gnu"], (".so",), 20 * MB)
os.makedirs(os.path.join(corpus, "random"), exist_ok=True)
for i in range(3):
    with open(os.path.join(corpus, "random", f"noise{i}.bin"), "wb") as f:
        f.write(os.urandom(5 * MB))
    total += 5 * MB
print(f"corpus: {total / MB:.1f} MB")
