#!/usr/bin/env python3
"""Makes two damaged projects in tests/fixtures/archives with Python's
zipfile, not our own zip writer:

damaged-picture.vd: two pages that both show one picture, whose archive
entry declares a wrong uncompressed size (in its local header and in the
central directory alike) while its deflated bytes and CRC are intact.

refused-table.vd: one page with a table of 2 rows and 1,001 columns, one
column more than a table may hold, two of its cells holding text, beside
a button.

The outputs are small and committed; run this again only to change them.
"""
import hashlib
import os
import struct
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "..", "tests", "fixtures", "archives")

P1 = "11111111-1111-1111-1111-111111111111"
P2 = "22222222-2222-2222-2222-222222222222"
IMAGE_FOLDER = "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA"
BOM = "\ufeff"
# What the damaged entry claims beyond its real size.
SIZE_ERROR = 100
# One column more than a table may hold.
TABLE_COLUMNS = 1001


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def page(pid, key, cid):
    return (BOM + '<vellup version="5.0" minAllowVersion="5.0" ID="%s" platform="MtWeb">\n  <controls>\n'
            '    <control controlID="%s" controlTypeID="image" x="10" y="20" w="40" h="30" zOrder="0">\n'
            '      <URL>%s</URL>\n    </control>\n  </controls>\n</vellup>\n' % (pid, cid, key))


def table_page(pid, columns):
    cols = "".join('<col width="1"/>' for _ in range(columns))
    cells = ('<cell rows="0,0" cols="0,0"><text>Kept+A</text></cell>'
             '<cell rows="1,1" cols="%d,%d"><text>Kept+B</text></cell>' % (columns - 1, columns - 1))
    return (BOM + '<vellup version="5.0" minAllowVersion="5.0" ID="%s" platform="MtWeb">\n  <controls>\n'
            '    <control controlID="C-TABLE" controlTypeID="Table" x="10" y="20" w="%d" h="60" zOrder="0">'
            '<thickness>1</thickness><dashMode>SdSolid</dashMode>'
            '<rows><row height="30"/><row height="30"/></rows><cols>%s</cols><cells>%s</cells></control>\n'
            '    <control controlID="C-BUTTON" controlTypeID="Button" x="10" y="120" w="100" h="40" zOrder="1">'
            '<text>Go</text></control>\n  </controls>\n</vellup>\n' % (pid, columns, cols, cells))


def index(name, pages, key=None):
    """pages: (title, ID, code) of each page; with a key, every page and the
    project list that picture."""
    def images(indent):
        if not key:
            return ""
        return f"\n{indent}<images>\n{indent}  <image key=\"{key}\"/>\n{indent}</images>"
    entries = "".join(
        f'\n    <page name="{title}" ID="{pid}" expanded="False" code="{code}" thumbCode="{code}" status="psWhite"'
        f' isfolder="False" isshownode="True">{images("      ")}\n    </page>' for title, pid, code in pages)
    return BOM + f'''<project version="2.9" name="{name}" ID="ABCDEF01-2345-6789-ABCD-EF0123456789">
  <params>
    <pageParam version="5.0" minAllowVersion="5.0"/>
    <projectParam version="2.9" minAllowVersion="2.9" platform="MtWeb" pageSize="(1100,6000)" backgroundColor="4294967295" fontSize="14" fontFamily="Arial" projectType="ptPersonalProject" isShowTitleIndex="False"/>
    <previewParam version="1.0"/>
    <colorParam version="1.0"/>
  </params>
  <pages>{entries}
  </pages>
  <trash/>
  <deletes/>
  <masters/>{images("  ")}
</project>
'''


def patch_uncompressed_size(archive, name, delta):
    """Adds delta to the uncompressed-size field of every header of name."""
    encoded = name.encode("utf-8")
    data = bytearray(archive)
    patched = 0
    for signature, size_at, name_length_at, name_at in ((b"PK\x03\x04", 22, 26, 30), (b"PK\x01\x02", 24, 28, 46)):
        start = 0
        while True:
            at = data.find(signature, start)
            if at < 0:
                break
            start = at + 4
            length = struct.unpack_from("<H", data, at + name_length_at)[0]
            if bytes(data[at + name_at:at + name_at + length]) != encoded:
                continue
            size = struct.unpack_from("<I", data, at + size_at)[0]
            struct.pack_into("<I", data, at + size_at, size + delta)
            patched += 1
    if patched != 2:
        sys.exit("expected one local and one central header for %s, patched %d" % (name, patched))
    return bytes(data)


def write_archive(target, entries):
    """The entries deflated by Python's zipfile, then written over target
    through a temporary file."""
    path = target + ".tmp"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2024, 5, 6, 7, 8, 10)), data, zipfile.ZIP_DEFLATED)
    return path


def damaged_picture():
    image = png(6, 4, (30, 120, 200))
    key = hashlib.md5(image).hexdigest().upper() + ".png"
    picture = IMAGE_FOLDER + "/" + key
    pages = (("Home", P1, "AAAAAAAAAA"), ("Detail", P2, "BBBBBBBBBB"))
    target = os.path.join(OUT_DIR, "damaged-picture.vd")
    path = write_archive(target, [
        ("Main.vdk", index("Damaged", pages, key).encode("utf-8")),
        ("VBX/%s.vbx" % P1, page(P1, key, "C-HOME").encode("utf-8")),
        ("VBX/%s.vbx" % P2, page(P2, key, "C-DETAIL").encode("utf-8")),
        (picture, image),
    ])
    with open(path, "rb") as f:
        damaged = patch_uncompressed_size(f.read(), picture, SIZE_ERROR)
    with open(path, "wb") as f:
        f.write(damaged)
    os.replace(path, target)
    print("%s: picture %s declares %d bytes more than it holds" % (target, key, SIZE_ERROR))


def refused_table():
    target = os.path.join(OUT_DIR, "refused-table.vd")
    path = write_archive(target, [
        ("Main.vdk", index("Refused", (("Home", P1, "AAAAAAAAAA"),)).encode("utf-8")),
        ("VBX/%s.vbx" % P1, table_page(P1, TABLE_COLUMNS).encode("utf-8")),
    ])
    os.replace(path, target)
    print("%s: a table of 2 x %d" % (target, TABLE_COLUMNS))


def main():
    damaged_picture()
    refused_table()


if __name__ == "__main__":
    main()
