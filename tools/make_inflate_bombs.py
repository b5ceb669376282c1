#!/usr/bin/env python3
"""Writes the inflate-bomb inputs of tests/fuzz/regressions: archives whose
entries declare (or inflate to) far more than their kind may hold, yet stay a
few kilobytes on disk. They are committed; run this again only to change them.

  project/hostile-index-declares-1gib.vd     the seed project, Main.vdk declaring 1 GiB
  project/hostile-picture-declares-1gib.vd   the seed project, its picture declaring 1 GiB
  zip/hostile-zero-entry-declares-1.5gib.zip one entry of zeros declaring 1.5 GiB
  zip/hostile-zeros-past-declared-size.zip   8 MiB of zeros behind a declared 1 KiB
"""
import os
import struct
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fuzz", "regressions")
GIB = 1024 ** 3


def deflate(data):
    z = zlib.compressobj(9, zlib.DEFLATED, -15)
    return z.compress(data) + z.flush()


def write_zip(path, entries):
    """entries: (name, raw bytes, declared size or None). The CRC is that of
    the raw bytes; only the declared size lies."""
    body = b""
    central = b""
    for name, raw, declared in entries:
        packed = deflate(raw)
        size = len(raw) if declared is None else declared
        crc = zlib.crc32(raw) & 0xFFFFFFFF
        encoded = name.encode()
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 1 << 11, 8, 0, 0x5821, crc, len(packed), size,
                            len(encoded), 0) + encoded + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 1 << 11, 8, 0, 0x5821, crc, len(packed),
                               size, len(encoded), 0, 0, 0, 0, 0, offset) + encoded
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
    with open(path, "wb") as f:
        f.write(body + central + end)
    print("%s: %d bytes" % (os.path.relpath(path, OUT), len(body + central + end)))


def seed_entries():
    with zipfile.ZipFile(os.path.join(OUT, "project", "seed-current.vd")) as seed:
        return [(info.filename, seed.read(info)) for info in seed.infolist()]


def project_with_lie(path, lying_name_test):
    write_zip(path, [(name, raw, GIB if lying_name_test(name) else None) for name, raw in seed_entries()])


def main():
    project_with_lie(os.path.join(OUT, "project", "hostile-index-declares-1gib.vd"), lambda n: n == "Main.vdk")
    project_with_lie(os.path.join(OUT, "project", "hostile-picture-declares-1gib.vd"), lambda n: n.endswith(".png"))
    write_zip(os.path.join(OUT, "zip", "hostile-zero-entry-declares-1.5gib.zip"),
              [("zeros.png", bytes(4 * 1024 * 1024), 3 * GIB // 2)])
    write_zip(os.path.join(OUT, "zip", "hostile-zeros-past-declared-size.zip"),
              [("Main.vdk", bytes(8 * 1024 * 1024), 1024)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
