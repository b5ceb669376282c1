#!/usr/bin/env python3
"""Writes the small hostile inputs of tests/fuzz/regressions that are made
rather than found: archives whose entries share one compressed stream (41
pictures inflating one stream of 4 MiB of zeros each), and a project of 67 KB
whose index inflates to 63 MiB (one page's name a run of 63 MiB), projects
holding an entry name twice (the second copy not sound) and one whose page
fails its CRC with no record of its links. They are written from
the zip format directly, never by the program. They are committed; run this
again only to change them.
"""
import io
import os
import struct
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fuzz", "regressions")

UTF8 = 0x0800
DEFLATE = 8


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def local_header(name, crc, packed, size):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, UTF8, DEFLATE, 0, 0x21, crc, len(packed), size,
                       len(name), 0) + name


def central_header(name, crc, packed_size, size, offset):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, UTF8, DEFLATE, 0, 0x21, crc, packed_size, size,
                       len(name), 0, 0, 0, 0, 0, offset) + name


def end_record(count, directory_size, directory_offset):
    return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, directory_size, directory_offset, 0)


def archive(entries, shared_names, shared_data):
    """entries: (name, data) stored one after another; then one entry holding
    shared_data, which every name of shared_names points at as well."""
    body = b""
    directory = b""
    for name, data in entries:
        name = name.encode()
        packed = deflate(data)
        crc = zlib.crc32(data)
        directory += central_header(name, crc, len(packed), len(data), len(body))
        body += local_header(name, crc, packed, len(data)) + packed
    packed = deflate(shared_data)
    crc = zlib.crc32(shared_data)
    offset = len(body)
    body += local_header(shared_names[0].encode(), crc, packed, len(shared_data)) + packed
    for name in shared_names:
        directory += central_header(name.encode(), crc, len(packed), len(shared_data), offset)
    count = len(entries) + len(shared_names)
    return body + directory + end_record(count, len(directory), len(body))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def with_index(seed, index):
    """The seed's entries in their order, the index replaced, each deflated
    by zlib (the zip module's own writer)."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
        for info in seed.infolist():
            data = index if info.filename == "Main.vdk" else seed.read(info)
            target.writestr(zipfile.ZipInfo(info.filename, info.date_time), data, zipfile.ZIP_DEFLATED, 9)
    return out.getvalue()


def with_second_copy(seed, name, second):
    """The seed with `name` stored a second time at the end, not sound: the
    reader takes the first of equal names, a save must not make the second
    the one read. Names carry no UTF-8 flag, as other zip tools write them."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
        for info in seed.infolist():
            target.writestr(zipfile.ZipInfo(info.filename, info.date_time), seed.read(info), zipfile.ZIP_DEFLATED, 9)
        target.writestr(zipfile.ZipInfo(name, seed.getinfo(name).date_time), second, zipfile.ZIP_DEFLATED, 9)
    return out.getvalue()


def with_damaged_entry(seed, name):
    """The seed (no record of its links, so the open reads every page) with
    one byte of `name`'s compressed stream changed: the entry fails its CRC."""
    data = bytearray(with_index(seed, seed.read("Main.vdk")))
    info = zipfile.ZipFile(io.BytesIO(bytes(data))).getinfo(name)
    start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
    data[start + info.compress_size // 2] ^= 0x5A
    return bytes(data)


def main():
    zeros = bytes(4 * 1024 * 1024)  # about 4 KB once deflated
    pictures = ["pictures/%02d.png" % i for i in range(41)]
    write(os.path.join(OUT, "zip", "hostile-entries-share-one-stream.zip"),
          archive([("Main.vdk", b"<project/>")], pictures, zeros))
    seed = zipfile.ZipFile(os.path.join(OUT, "project", "seed-current.vd"))
    picture = [i.filename for i in seed.infolist() if i.filename.endswith(".png")][0]
    folder = picture.rsplit("/", 1)[0]
    kept = [(i.filename, seed.read(i)) for i in seed.infolist() if i.filename != picture]
    sharing = [picture] + ["%s/%032X.png" % (folder, i) for i in range(40)]
    write(os.path.join(OUT, "project", "hostile-pictures-share-one-stream.vd"), archive(kept, sharing, zeros))
    index = seed.read("Main.vdk").replace(b'name="Detail"', b'name="' + b"A" * (63 * 1024 * 1024) + b'"')
    write(os.path.join(OUT, "project", "hostile-index-inflates-63mib.vd"), with_index(seed, index))
    write(os.path.join(OUT, "project", "twice-index-second-damaged.vd"),
          with_second_copy(seed, "Main.vdk", b'<project version="2.9"><pages><page'))
    write(os.path.join(OUT, "project", "twice-colors-second-damaged.vd"),
          with_second_copy(seed, "Config/Colors.xml", b"<colors><color value="))
    write(os.path.join(OUT, "project", "damaged-page-no-link-record.vd"),
          with_damaged_entry(seed, "VBX/22222222-2222-2222-2222-222222222222.vbx"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
