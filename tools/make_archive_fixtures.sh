#!/bin/sh
# Makes the project archives of tests/fixtures/archives with tools other than
# our own zip writer: Python's zipfile (seekable and streamed, the latter with
# data descriptors) and the zip program, plus damaged variants. The outputs
# are small and committed; run this again only to change them.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../tests/fixtures/archives"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/tree" <<'EOF'
import hashlib, os, struct, sys, zlib

root = sys.argv[1]
P1 = "11111111-1111-1111-1111-111111111111"
P2 = "22222222-2222-2222-2222-222222222222"
F1 = "33333333-3333-3333-3333-333333333333"
M1 = "44444444-4444-4444-4444-444444444444"
T1 = "55555555-5555-5555-5555-555555555555"

def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

image = png(4, 3, (200, 30, 30))
key = hashlib.md5(image).hexdigest().upper() + ".png"
BOM = "\ufeff"

def page(pid, url=None):
    control = '    <control controlID="C-%s" controlTypeID="image" x="10" y="20" w="40" h="30" zOrder="0">\n' % pid[:4]
    if url:
        control += "      <URL>%s</URL>\n" % url
    control += "    </control>\n"
    return (BOM + '<vellup version="5.0" minAllowVersion="5.0" ID="%s" platform="MtWeb">\n  <controls>\n%s  </controls>\n</vellup>\n'
            % (pid, control))

def master(mid):
    return BOM + '<master version="5.0" minAllowVersion="5.0" ID="%s">\n  <controls/>\n</master>\n' % mid

def index(version="2.9", min_version="2.9"):
    return BOM + f'''<project version="{version}" name="Fixture" ID="ABCDEF01-2345-6789-ABCD-EF0123456789">
  <params>
    <pageParam version="5.0" minAllowVersion="5.0"/>
    <projectParam version="{version}" minAllowVersion="{min_version}" platform="MtWeb" pageSize="(1100,6000)" backgroundColor="4294967295" fontSize="14" fontFamily="Arial" projectType="ptPersonalProject" isShowTitleIndex="False"/>
    <previewParam version="1.0"/>
    <colorParam version="1.0"/>
  </params>
  <pages>
    <page name="Home" ID="{P1}" expanded="False" code="AAAAAAAAAA" thumbCode="AAAAAAAAAA" isLastOpen="True" status="psBlue" isfolder="False" isshownode="True">
      <images>
        <image key="{key}"/>
      </images>
    </page>
    <page name="Folder" ID="{F1}" expanded="True" status="psWhite" isfolder="True" isshownode="True">
      <page name="Detail" ID="{P2}" expanded="False" code="BBBBBBBBBB" thumbCode="BBBBBBBBBB" status="psWhite" isfolder="False" isshownode="True"/>
    </page>
  </pages>
  <trash>
    <page name="Old" ID="{T1}" expanded="False" code="CCCCCCCCCC" thumbCode="CCCCCCCCCC" status="psGray" isfolder="False" isshownode="True"/>
  </trash>
  <deletes/>
  <masters>
    <master name="Header" ID="{M1}" code="DDDDDDDDDD" status="psWhite" createDate="2024-05-06 07:08:09">
      <refPages>
        <page ID="{P1}" refCount="1"/>
      </refPages>
    </master>
  </masters>
  <images>
    <image key="{key}"/>
  </images>
</project>
'''

preview = BOM + '<previews version="1.0">\n  <isDisplayLink>True</isDisplayLink>\n  <backgroundColor>4278190335</backgroundColor>\n  <shellDrawModel>SmWireframe</shellDrawModel>\n</previews>\n'
colors = (BOM + '<colors version="1.0">\n  <favoriteColor color="4294901760" fillKind="ftSolid">\n'
          '    <gradient startColor="0" endColor="0" startRatio="0" endRatio="1" angle="0"/>\n  </favoriteColor>\n</colors>\n')

files = {
    "Main.vdk": index(),
    "VBX/%s.vbx" % P1: page(P1, key),
    "VBX/%s.vbx" % P2: page(P2),
    "VBX/%s.vbx" % T1: page(T1),
    "Master/%s.vbx" % M1: master(M1),
    "Config/Preview.xml": preview,
    "Config/Colors.xml": colors,
}
for name, text in files.items():
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path) or root, exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
os.makedirs(os.path.join(root, "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA"), exist_ok=True)
with open(os.path.join(root, "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA", key), "wb") as f:
    f.write(image)
# Variants kept beside the tree, for the damaged archives.
with open(os.path.join(root, "..", "index-newer.vdk"), "w", encoding="utf-8") as f:
    f.write(index("3.0", "3.0"))
with open(os.path.join(root, "..", "index-bad.vdk"), "w", encoding="utf-8") as f:
    f.write(index()[:400] + "<unclosed")
EOF

python3 - "$work/tree" "$out" <<'EOF'
import os, sys, zipfile

tree, out = sys.argv[1], sys.argv[2]
names = []
for base, _, files in os.walk(tree):
    for name in files:
        names.append(os.path.relpath(os.path.join(base, name), tree).replace(os.sep, "/"))
names.sort()

def write(target, replace=None, skip=None, stream=False):
    class Unseekable:
        def __init__(self, f): self.f = f
        def write(self, b): return self.f.write(b)
        def flush(self): self.f.flush()
    with open(target, "wb") as raw:
        sink = Unseekable(raw) if stream else raw
        with zipfile.ZipFile(sink, "w", zipfile.ZIP_DEFLATED) as z:
            for name in names:
                if skip and name.startswith(skip):
                    continue
                data = open(os.path.join(tree, name), "rb").read()
                if replace and name == "Main.vdk":
                    data = open(replace, "rb").read()
                z.writestr(zipfile.ZipInfo(name, (2024, 5, 6, 7, 8, 10)), data, zipfile.ZIP_DEFLATED)

write(os.path.join(out, "python-zipfile.vd"))
write(os.path.join(out, "python-streamed.vd"), stream=True)
write(os.path.join(out, "newer-version.vd"), replace=os.path.join(tree, "..", "index-newer.vdk"))
write(os.path.join(out, "bad-index.vd"), replace=os.path.join(tree, "..", "index-bad.vdk"))
write(os.path.join(out, "missing-page.vd"), skip="VBX/22222222")

good = open(os.path.join(out, "python-zipfile.vd"), "rb").read()
open(os.path.join(out, "truncated.vd"), "wb").write(good[: len(good) // 2])
# The central directory's first record loses its signature.
first = good.find(b"PK\x01\x02")
open(os.path.join(out, "bad-central-directory.vd"), "wb").write(good[:first] + b"XX\x01\x02" + good[first + 4:])
EOF

rm -f "$out/zip-tool.vd"
(cd "$work/tree" && TZ=UTC find . -exec touch -t 202405060708.10 {} + && zip -q -r -9 "$out/zip-tool.vd" Main.vdk VBX Master Config 0EDCD3EB-42DB-412B-9411-E5DD751EB4BA)
ls -l "$out"
