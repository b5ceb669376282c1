#!/usr/bin/env python3
"""Writes the saved inputs of the fuzz targets that read what services send
and what accounts share (reply, update, teamlist, teamsync, templates,
library, libsync, cloudmerge, teamarchive), and the options file with a long number:
one seed each that the reader takes, and the hostile inputs that once broke
a reader (a crash, undefined behaviour, a file outside its folder, an entry
held twice, a text growing with the square of its depth, minutes of work).
They are written from the formats directly, never by the program. They are
committed; run this again only to change them.
"""
import hashlib
import io
import json
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fuzz", "regressions")

# A number whose 63-digit mantissa and large negative exponent crashed
# RapidJSON 1.1.0's full-precision parser.
LONG_NUMBER = "1." + "0" * 61 + "1E-350"
GUID = "0f8fad5b-d9cb-469f-a165-70867728950e"


def guid(n):
    return "%08x-0000-4000-8000-%012x" % (n >> 16, n)


def write(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def zip_of(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2026, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED, 9)
    return out.getvalue()


def png():
    """A 1x1 opaque pixel."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b"")


def nested(tag, depth, inner=""):
    return "<%s>" % tag * depth + inner + "</%s>" % tag * depth


def replies():
    write("reply", "seed-reply.json", compact({
        "code": 0, "message": "ok", "level": 2, "ID": GUID,
        "payload": [{"ID": GUID, "Name": "P", "Version": 3, "LatestVersionTime": 1767225600, "AddTime": "2026-01-01T00:00:00Z"}]}))
    write("reply", "hostile-full-precision-number.json", '{"code":0,"payload":[],"level":%s}' % LONG_NUMBER)
    # Each beyond what a 64-bit integer holds, where readers take integers.
    write("reply", "hostile-numbers-beyond-64-bits.json",
          '{"code":1e19,"level":-1e300,"count":18446744073709551616,"time":1e300,'
          '"payload":[{"ID":"%s","Version":1e300,"LatestVersionTime":-1e300,"SharedCount":1e19}]}' % GUID)
    # Settings of an older version hold numbers too.
    write("options", "hostile-full-precision-number.vko", '{"Main":{"Zoom":%s}}' % LONG_NUMBER)


def update():
    value = {"version": "9.1.0", "MD5": "0123456789abcdef0123456789abcdef", "size": 1024, "stars": 3,
             "downloadURL": "https://example.com/plotvane.deb",
             "newerVersions": [{"version": "9.1.0", "addTime": "2026-01-01T00:00:00Z", "updateLog": "fixes"}]}
    write("update", "seed-offer.json", compact({"code": 0, "message": "", "value": value}))
    write("update", "hostile-size-beyond-64-bits.json", compact({"code": 0, "message": "", "value": dict(value, size=1e300)}))
    # The package's signature as something other than a short text.
    write("update", "hostile-signature-not-text.json",
          compact({"code": 0, "message": "", "value": dict(value, signature={"key": ["A" * 600, 1e300]})}))
    write("update", "hostile-signature-too-long.json", compact({"code": 0, "message": "", "value": dict(value, signature="A" * 4096)}))
    # Deeper than the parser takes; the signature's walk over the reply must not recurse without end.
    deep = "[" * 20000 + "]" * 20000
    write("update", "hostile-deep-versions.json",
          '{"code":0,"message":"","sign":"0","value":{"version":"9.1.0","newerVersions":%s}}' % deep)


def team():
    project = {"ID": GUID, "Title": "Shop", "Version": 2, "Platform": 1, "UpdateTime": "2026-01-01 10:00:00"}
    write("teamlist", "seed-projects.json", compact({"code": 0, "payload": [project]}))
    # Qt reads a UUID from the first 36 characters and ignores the rest.
    write("teamlist", "hostile-id-leaves-team-folder.json",
          compact({"code": 0, "payload": [dict(project, ID=GUID + "/../../../../outside")]}))
    # One project listed three times, its GUID spelt three ways.
    write("teamlist", "hostile-same-project-spelt-three-ways.json",
          compact({"code": 0, "payload": [project, dict(project, ID=GUID.upper()), dict(project, ID="{" + GUID + "}")]}))
    # The device by its name, and as numbers that would wrap to another device.
    write("teamlist", "hostile-device-names-and-numbers.json",
          compact({"code": 0, "payload": [dict(project, ID=guid(i + 1), Platform=p) for i, p in
                                           enumerate(["MtWeb", "mtweb", "", 4294967297, -1, 1e300, 18446744073709551616, [1], None])]}))
    g = [guid(i + 1) for i in range(3)]
    check = {"base_version": 3,
             "page": {"local": {"add": [g[0]]}, "remote": {"update": [g[1]]},
                      "conflict": {"mine": {"local": {"add": [g[2]]}}, "theirs": {"remote": {"update": [g[2]]}},
                                   "messages": ["both changed Home"]}},
             "master": {}}
    write("teamsync", "seed-check.json", compact(check))
    # Long conflict lists, merged into long plain lists both ways.
    count = 4000
    plain = [guid(0x100000 + i) for i in range(count)]
    mine = [guid(0x200000 + i) for i in range(count)]
    long_check = {"base_version": 1,
                  "page": {"local": {"add": plain}, "remote": {},
                           "conflict": {"mine": {"local": {"add": mine}, "remote": {}},
                                        "theirs": {"local": {"update": mine}, "remote": {}}, "messages": ["m"]}},
                  "master": {}}
    write("teamsync", "hostile-long-conflict-lists.json", compact(long_check))


def templates():
    entry = {"id": "t1", "name": "Shop", "platform": "MtWeb", "width": 1280, "height": 800,
             "updatetime": "2026-01-01T00:00:00Z", "category_id": 2, "page_count": 3}
    write("templates", "seed-catalogue.json", compact({"code": 0, "payload": {
        "templates": [entry], "samples": [dict(entry, id="s1")], "total": 1}}))
    write("templates", "hostile-numbers-beyond-64-bits.json",
          '{"code":0,"payload":{"total":1e300,"size":-1e300,"templates":[{"id":"t1","width":1e300,"height":-1e300,'
          '"category_id":18446744073709551616,"page_count":1e19}]}}')
    # A long catalogue: each entry looked up and removed in one pass.
    many = ",".join('{"id":"a%d"}' % i for i in range(10000))
    write("templates", "hostile-long-catalogue.json", '{"payload":{"templates":[%s]}}' % many)


def library_index(components, extra=""):
    nodes = "".join('<component id="%s" name="c%s" isdeleted="False" createtime="2026-01-01 10:00:00"/>' % (c, c)
                    for c in components)
    return ('<?xml version="1.0"?><lib id="a1b2-c3d4" name="Shapes" description="" version="1">%s%s</lib>'
            % (nodes, extra))


SHEET = ('<ComponentLib version="5.0" minAllowVersion="5.0" platform="MtWeb">'
         '<control type="Rectangle" id="R1" caption="Card"/></ComponentLib>')


def library():
    base = [("index.xml", library_index(["C1"])), ("thumb.png", png()), ("C1.xml", SHEET), ("thumbs/C1.png", png())]
    write("library", "seed-library.vkl", zip_of(base))
    # A component nested 60,000 levels deep, each level a URL-bearing control.
    deep_sheet = '<ComponentLib version="5.0" platform="MtWeb">%s</ComponentLib>' % nested("c", 60000, "<URL>images/x.png</URL>")
    write("library", "hostile-deep-component.vkl",
          zip_of([("index.xml", library_index(["C1"])), ("thumb.png", png()), ("C1.xml", deep_sheet), ("thumbs/C1.png", png())]))
    # An index nested 20,000 deep: indented again on every save, its text
    # grew with the square of its depth and no longer exported.
    write("library", "hostile-deep-index.vkl",
          zip_of([("index.xml", library_index(["C1"], nested("x", 20000))), ("thumb.png", png()), ("C1.xml", SHEET),
                  ("thumbs/C1.png", png())]))


def libsync():
    index = library_index(["C1"]).encode()
    write("libsync", "seed-sync.bin", index + b"\0" + zip_of([("C1.xml", SHEET), ("thumbs/C1.png", png())]))
    write("libsync", "hostile-deep-index.bin", library_index(["C1"], nested("x", 2000)).encode() + b"\0")
    # More components than a library may hold, and more patch entries than a package may carry.
    many = "".join('<component id="c%d"/>' % i for i in range(3000))
    write("libsync", "hostile-too-many-components.bin", library_index([], many).encode() + b"\0")
    write("libsync", "hostile-too-many-entries.bin",
          index + b"\0" + zip_of([("images/i%d.png" % i, b"") for i in range(2100)]))


def cloud_side(entries):
    return compact({"index": {"added": [], "updated": [{"name": n, "MD5": hashlib.md5(d).hexdigest().upper()}
                                                       for n, d in entries], "removed": []}}).encode()


def cloudmerge():
    page = b'<page version="5.0"><controls/></page>'
    entries = [("pages/P1.vbx", page)]
    write("cloudmerge", "seed-merge.bin", cloud_side(entries) + b"\0" + zip_of(entries))
    # The index twice, in two letter cases: the archive reader takes them as one name.
    twice = [("Main.vdk", b'<project name="A"><pages/></project>'), ("MAIN.VDK", b'<project name="B"><pages/></project>')]
    write("cloudmerge", "hostile-index-twice-in-two-cases.bin", cloud_side(twice) + b"\0" + zip_of(twice))
    deep = [("Main.vdk", ('<project name="P"><pages>%s</pages></project>' % nested("page", 100000)).encode())]
    write("cloudmerge", "hostile-deep-pages.bin", cloud_side(deep) + b"\0" + zip_of(deep))


def team_page(n, extra="", inner=""):
    return '<page ID="%s" name="P%d" %s>%s</page>' % (guid(n), n, extra, inner)


def team_index(pages, masters=""):
    return ('<project><pages>%s</pages><masters>%s</masters></project>' % (pages, masters)).encode()


def teamarchive():
    """The team service's index, a NUL byte, and a merge's archive."""
    page = b'<page version="5.0"><controls/></page>'
    index = team_index(team_page(1) + team_page(7), '<master ID="%s" name="M"/>' % guid(9))
    write("teamarchive", "seed-merge.bin",
          index + b"\0" + zip_of([("Main.vdk", index), ("VBX/%s.vbx" % guid(7), page), ("Master/%s.vbx" % guid(9), page)]))
    # A deleted folder never synchronised that holds synchronised pages: the
    # pages must reach "deletes" before the folder is dropped.
    folder = team_page(20, 'isfolder="True" isdeleted="True" syncversion="0"',
                       team_page(21, 'isdeleted="True" syncversion="4"') + team_page(22, 'isdeleted="True" syncversion="0"',
                                                                          team_page(23, 'isdeleted="True" syncversion="1"')))
    write("teamarchive", "hostile-deleted-folder-holds-synced-pages.bin", team_index(team_page(1) + folder) + b"\0")
    # Nested far beyond what a page may be, elements and deleted pages, in
    # the merge's archive (where it is small), and deleted pages just inside
    # what a page may nest in the index.
    def deleted_pages(depth):
        opened = "".join('<page ID="%s" isdeleted="True" syncversion="%d">' % (guid(0x1000 + i), i % 2) for i in range(depth))
        return opened + "</page>" * depth
    write("teamarchive", "hostile-deep-elements.bin",
          b"\0" + zip_of([("Main.vdk", team_index(team_page(1, "", nested("x", 100000))))]))
    write("teamarchive", "hostile-deep-deleted-pages.bin", b"\0" + zip_of([("Main.vdk", team_index(deleted_pages(20000)))]))
    write("teamarchive", "hostile-deleted-pages-near-the-limit.bin", team_index(deleted_pages(1000)) + b"\0")
    # A page named twice in the patch, the same spelling and two letter cases.
    twice = team_index(team_page(1) + team_page(0xabc))
    name = "VBX/%s.vbx" % guid(0xabc)
    write("teamarchive", "hostile-page-twice-in-patch.bin",
          twice + b"\0" + zip_of([("Main.vdk", twice), (name, page), (name, page + b" ")]))
    write("teamarchive", "hostile-page-twice-in-two-cases.bin",
          twice + b"\0" + zip_of([("Main.vdk", twice), (name, page), (name.upper().replace(".VBX", ".vbx"), page)]))
    # A page the index lists twice.
    write("teamarchive", "hostile-index-names-page-twice.bin",
          team_index(team_page(1) + team_page(7) + team_page(7)) + b"\0")
    # A merge bomb: one page that inflates about a thousand times what the reply carries.
    bomb = zipfile.ZipInfo("VBX/%s.vbx" % guid(7), (2026, 1, 1, 0, 0, 0))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr(zipfile.ZipInfo("Main.vdk", (2026, 1, 1, 0, 0, 0)), index, zipfile.ZIP_DEFLATED, 9)
        z.writestr(bomb, b"<page>" + b" " * (63 * 1024 * 1024) + b"</page>", zipfile.ZIP_DEFLATED, 9)
    write("teamarchive", "hostile-merge-bomb.bin", index + b"\0" + out.getvalue())


def main():
    replies()
    update()
    team()
    templates()
    library()
    libsync()
    cloudmerge()
    teamarchive()


if __name__ == "__main__":
    main()
