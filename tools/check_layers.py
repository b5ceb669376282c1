#!/usr/bin/env python3
"""Checks that the top folders of src/ stack as the layer bands do: a file
in one top folder includes files of its own folder or of the folders below
it, never of one above. The build already keeps each library to what it
links; this keeps the folders telling the same story.

usage: check_layers.py [ROOT]     check ROOT/src (default: this checkout)
       check_layers.py --self-test

Exits 1 and names each upward include, or a top folder missing from BANDS."""
import os
import re
import sys
import tempfile

# Bottom to top.
BANDS = ["platform", "base", "model", "ui", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp", ".inc")


def band_of_include(src, including, spelled):
    """The top folder an include reaches, or None when it is not in src/."""
    here = os.path.dirname(including)
    for base in (here, src):
        target = os.path.normpath(os.path.join(base, spelled))
        if os.path.exists(target) and target.startswith(src + os.sep):
            return os.path.relpath(target, src).split(os.sep)[0]
    return None


def problems(root):
    src = os.path.join(root, "src")
    found = []
    tops = sorted(name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name)))
    for name in tops:
        if name not in BANDS:
            found.append(f"src/{name}/ is not a band: add it to BANDS in tools/check_layers.py")
    for folder, _, files in os.walk(src):
        for file in files:
            if not file.endswith(SOURCES):
                continue
            path = os.path.join(folder, file)
            own = os.path.relpath(path, src).split(os.sep)[0]
            if own not in BANDS:
                continue
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            for spelled in INCLUDE.findall(text):
                band = band_of_include(src, path, spelled)
                if band in BANDS and BANDS.index(band) > BANDS.index(own):
                    found.append(f"{os.path.relpath(path, root)} includes \"{spelled}\": {band}/ is above {own}/")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(text)

        write("base/core/A.h", '#include "platform/rtl/B.h"\n#include "C.h"\n')
        write("base/core/C.h", "")
        write("platform/rtl/B.h", "")
        write("ui/editor/D.h", '#include "base/core/A.h"\n')
        assert problems(root) == [], problems(root)
        write("model/document/E.h", '#include "ui/editor/D.h"\n')
        write("platform/rtl/F.cpp", '#include "../../base/core/C.h"\n')
        write("extra/G.h", "")
        found = problems(root)
        assert len(found) == 3, found
        assert any("model/document/E.h" in line and "ui/ is above model/" in line for line in found), found
        assert any("platform/rtl/F.cpp" in line for line in found), found
        assert any("src/extra/" in line for line in found), found
    print("check_layers: self-test passed")


def main():
    if sys.argv[1:] == ["--self-test"]:
        self_test()
        return 0
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    found = problems(root)
    for line in found:
        print(line)
    print(f"check_layers: {len(found)} upward include(s) between the top folders of src/ ({' < '.join(BANDS)})")
    return 1 if found else 0


sys.exit(main())
