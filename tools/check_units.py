#!/usr/bin/env python3
"""Checks every source of the program and the local service on its own, with
the compile commands of a configured build (see check_units.sh).

usage: check_units.py BUILD JOBS gcc|clang

With clang, each gcc command is turned into a clang one: the gcc precompiled
header is replaced by a clang one made from the same header, with the same
definitions and search paths (one per distinct set of them)."""
import hashlib
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

build, jobs, checker = sys.argv[1], int(sys.argv[2]), sys.argv[3]
root = os.getcwd()
wanted = (os.path.join(root, "src") + os.sep, os.path.join(root, "service") + os.sep)
pch_dir = os.path.join(os.path.abspath(build), "check_pch")


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return done.returncode, done.stderr


def pch_setting(args):
    """The options a precompiled header must share with the units using it."""
    setting, i = [], 0
    while i < len(args):
        if args[i] in ("-isystem", "-I"):
            setting += args[i:i + 2]
            i += 2
            continue
        if args[i].startswith(("-D", "-I", "-std=", "-f", "-O")):
            setting.append(args[i])
        i += 1
    return setting


def for_clang(args, headers):
    at = args.index("-include")
    header = args[at + 1]
    rest = [a for a in args[1:at] + args[at + 2:] if a != "-Winvalid-pch"]
    setting = pch_setting(rest)
    key = hashlib.sha1("\0".join(setting + [header]).encode()).hexdigest()[:16]
    pch = os.path.join(pch_dir, key + ".pch")
    headers[pch] = (setting, header)
    # Warnings are the compiler's own business: the gcc builds show them.
    return ["clang++"] + rest + ["-Wno-everything", "-include-pch", pch]


def collect():
    units, headers = [], {}
    for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not path.startswith(wanted):
            continue
        args = shlex.split(entry["command"])
        if os.path.basename(args[0]) == "ccache":
            args = args[1:]
        out = args.index("-o")
        del args[out:out + 2]
        if checker == "clang" and "-include" in args:
            args = for_clang(args, headers)
        units.append((path, entry["directory"], args + ["-fsyntax-only"]))
    return units, headers


def make_pch(item):
    pch, (setting, header) = item
    code, errors = run(["clang++"] + setting + ["-Wno-everything", "-x", "c++-header", header, "-o", pch], root)
    return pch, code, errors


def check(unit):
    path, directory, args = unit
    code, errors = run(args, directory)
    return path, code, errors


def main():
    units, headers = collect()
    os.makedirs(pch_dir, exist_ok=True)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for pch, code, errors in pool.map(make_pch, headers.items()):
            if code != 0:
                print(f"--- the precompiled header {pch} could not be made:\n{errors}")
                return 1
    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, code, errors in pool.map(check, units):
            if code != 0:
                failed += 1
                print(f"--- {os.path.relpath(path, root)} does not compile on its own:\n{errors}")
    print(f"{len(units) - failed} of {len(units)} units compile on their own ({checker})")
    return 1 if failed else 0


sys.exit(main())
