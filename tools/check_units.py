#!/usr/bin/env python3
"""Checks every source of the program, the local service and the tests on its
own, with the compile commands of a configured build (see check_units.sh).

usage: check_units.py BUILD JOBS [FOLDER...]
       check_units.py --self-test

Each unit is compiled by a compiler process of its own with -fsyntax-only, so
nothing is generated; the build's precompiled headers must exist. FOLDERs
(relative to the source root) narrow the check to the units under them.

Most of a unit's time went on parsing again the project headers that its
neighbours parse too. A unit's text begins with whole headers: the includes
at the top of the source, and, inside the first of them, the includes at its
own top, and so on. Units of one program whose texts begin with the same
headers read those from a precompiled header made of exactly those headers,
so what each unit sees is its own text in its own order: a unit that uses a
header it does not include still fails. Only what a unit's own first lines
include is ever precompiled for it; when making that header fails, its units
are compiled plainly and report the error themselves."""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

# A shared beginning is precompiled once at least this many units read it
# and it reaches at least this many project headers: making one costs about
# as much as parsing it in two units, and reading a small one from a second
# precompiled header is slower than parsing it.
MIN_SHARED = 3
MIN_HEADERS = 30

INCLUDE = re.compile(r'#\s*include\s*(?:"([^"]+)"|<([^>]+)>)\s*(?://.*)?$')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return done.returncode, done.stderr


class Unit:
    """One source with its compile command, split into the flags its program
    shares with its other sources and the source itself."""

    def __init__(self, path, directory, args):
        self.path = path
        self.directory = directory
        source = args.index("-c")
        self.flags = args[:source] + args[source + 2:]
        self.source = args[source + 1]
        self.quote_dirs, self.angle_dirs = search_dirs(self.flags, directory)

    def command(self, prefix=None):
        flags = list(self.flags)
        if prefix is not None:
            flags = prefix.use_flags(flags)
        return flags + ["-fsyntax-only", "-c", self.source]


def search_dirs(flags, directory):
    """The project's folders a quoted and an angled include search, in the
    compiler's order (a quoted one looks first in its includer's own folder,
    and both look in the system's folders last)."""
    found = {"-iquote": [], "-I": []}
    index = 0
    while index < len(flags):
        flag = flags[index]
        for name, into in found.items():
            if flag == name and index + 1 < len(flags):
                into.append(os.path.join(directory, flags[index + 1]))
                index += 1
                break
            if flag.startswith(name) and len(flag) > len(name):
                into.append(os.path.join(directory, flag[len(name):]))
                break
        index += 1
    return found["-iquote"] + found["-I"], found["-I"]


def read_top(path):
    """The includes a file opens with, before anything else that could change
    what they mean (a definition, a condition, a declaration). Each is
    (spelling, quoted). Comments, blank lines and '#pragma once' pass."""
    try:
        with open(path, encoding="utf-8", errors="replace") as handle:
            lines = handle.read().splitlines()
    except OSError:
        return []
    found = []
    in_comment = False
    for raw in lines:
        line = raw.strip()
        if in_comment:
            if "*/" not in line:
                continue
            line = line.split("*/", 1)[1].strip()
            in_comment = False
        while line.startswith("/*"):
            if "*/" not in line:
                in_comment = True
                line = ""
                break
            line = line.split("*/", 1)[1].strip()
        if not line or line.startswith("//") or re.fullmatch(r"#\s*pragma\s+once\s*(//.*)?", line):
            continue
        match = INCLUDE.fullmatch(line)
        if not match or line.endswith("\\"):
            break
        found.append((match.group(1), True) if match.group(1) else (match.group(2), False))
    return found


def resolve(unit, includer, spelled, quoted):
    """The file an include opens, by the path the compiler opens it by, or
    None when it lies outside the project's folders (a system header)."""
    dirs = ([os.path.dirname(includer)] + unit.quote_dirs) if quoted else unit.angle_dirs
    for folder in dirs:
        candidate = os.path.normpath(os.path.join(folder, spelled))
        if os.path.isfile(candidate):
            return candidate
    return None


def beginnings(unit):
    """Every run of whole headers the unit's text begins with, smallest first.
    Each is a tuple of include lines: a project header by the path the unit
    opens it by, a system header as spelled. A quoted include found nowhere
    but in the system's folders ends the run."""
    runs = []
    current = unit.source if os.path.isabs(unit.source) else os.path.join(unit.directory, unit.source)
    seen = set()
    while current and current not in seen:
        seen.add(current)
        lines = []
        first = None
        for spelled, quoted in read_top(current):
            path = resolve(unit, current, spelled, quoted)
            if path is None and quoted:
                break
            if path is None:
                lines.append(f"#include <{spelled}>")
            else:
                lines.append(f'#include "{path}"')
                if first is None and not lines[:-1]:
                    first = path
        runs.append([tuple(lines[:count]) for count in range(1, len(lines) + 1)])
        current = first
    ordered = []
    for level in reversed(runs):
        ordered.extend(level)
    return ordered


class Prefix:
    """A precompiled header of the lines several units of one program begin
    with, made on top of the program's own precompiled header."""

    def __init__(self, folder, number, flags, lines, directory):
        self.rename(folder, number)
        self.flags = flags
        self.lines = lines
        self.directory = directory
        self.ready = False
        self.units = []
        self.left = 0
        self.lock = threading.Lock()
        self.headers = 0
        self.replaces = False

    def rename(self, folder, number):
        """Numbers the header among those that are made."""
        self.header = os.path.join(folder, f"prefix{number}.hxx")
        self.pch = self.header + ".pch"

    def make(self):
        """Makes the header; False when its lines do not compile (its units
        then compile plainly and show why)."""
        with open(self.header, "w", encoding="utf-8") as handle:
            handle.write("".join(line + "\n" for line in self.lines))
        args = self.flags + ["-fpch-instantiate-templates", "-Xclang", "-emit-pch", "-o", self.pch,
                             "-x", "c++-header", "-c", self.header]
        code, _ = run(args, self.directory)
        self.ready = code == 0
        return self.ready

    def use_flags(self, flags):
        """The unit's flags reading this header in place of the program's:
        it was made on top of that one, so it holds it too."""
        if not self.ready:
            return flags
        flags = list(flags)
        used = False
        for index in range(len(flags) - 3):
            if flags[index:index + 3:2] == ["-Xclang", "-Xclang"] and flags[index + 1] == "-include-pch":
                flags[index + 3] = self.pch
                used = True
            elif flags[index:index + 3:2] == ["-Xclang", "-Xclang"] and flags[index + 1] == "-include":
                flags[index + 3] = self.header
        if not used:
            flags += ["-Xclang", "-include-pch", "-Xclang", self.pch, "-Xclang", "-include", "-Xclang", self.header]
        return flags

    def done_one(self):
        """Counts one unit checked; after the last, removes the header and
        says so."""
        with self.lock:
            self.left -= 1
            if self.left:
                return False
        for path in (self.pch, self.header):
            if os.path.exists(path):
                os.remove(path)
        return True


def reach(unit, lines, known):
    """How many project headers the lines open, themselves included, with
    every include of each (known keeps each file's own includes, by the
    folders they were looked up in)."""
    waiting = [line.split('"')[1] for line in lines if '"' in line]
    seen = set()
    while waiting:
        path = waiting.pop()
        if path in seen:
            continue
        seen.add(path)
        key = (path, tuple(unit.quote_dirs))
        if key not in known:
            try:
                with open(path, encoding="utf-8", errors="replace") as handle:
                    spelled = ANY_INCLUDE.findall(handle.read())
            except OSError:
                spelled = []
            found = (resolve(unit, path, quoted or angled, bool(quoted)) for quoted, angled in spelled)
            known[key] = [found_path for found_path in found if found_path]
        waiting.extend(known[key])
    return len(seen)


def plan(units, folder, min_shared=MIN_SHARED, min_headers=MIN_HEADERS):
    """Which units read which shared beginning (by unit: one source may be
    compiled into two programs, with different flags).

    The beginnings are weighed shortest first, and a unit reads the longest
    one that pays. A longer one that all the units of the shorter one begin
    with takes its place: it is made once all the same, and none of them
    parses the lines it adds (a fixture's own class counts as one header but
    costs a second in each unit). One that takes only some of them is a
    second header made whole, so it is made only when what they no longer
    parse outweighs that: its units times the headers it adds reach
    min_shared times all its headers. Otherwise a few window tests that add
    a small header of their own to the shared fixture would make the whole
    fixture again for themselves. A beginning left with too few units once
    the longer ones took theirs is not made; its units read the shorter one
    beneath it."""
    holders = {}
    for unit in units:
        # The headers are made with clang's flags: other compilers check
        # every unit plainly.
        if "clang" not in os.path.basename(unit.flags[0]):
            continue
        key = tuple(unit.flags)
        # A beginning's place in the list counts the shorter ones inside it,
        # which is the same in every unit that begins with it.
        for place, lines in enumerate(beginnings(unit)):
            holders.setdefault((place, key, lines), []).append(unit)
    candidates = []
    chosen = {}
    beneath = {}
    known = {}
    for (_, key, lines), holding in sorted(holders.items(), key=lambda item: item[0][0]):
        if len(holding) < min_shared:
            continue
        headers = reach(holding[0], lines, known)
        # Every unit that begins with these lines begins with the same
        # shorter ones, so they all read the same one so far.
        shorter = chosen.get(holding[0])
        if headers < min_headers:
            continue
        replaces = shorter is not None and len(holding) == shorter.left
        if not replaces and not pays(len(holding), headers, shorter, min_shared):
            continue
        prefix = Prefix(folder, len(candidates), holding[0].flags, lines, holding[0].directory)
        prefix.headers = headers
        prefix.replaces = replaces
        prefix.left = len(holding)
        if shorter is not None:
            shorter.left -= len(holding)
        beneath[prefix] = shorter
        candidates.append(prefix)
        for unit in holding:
            chosen[unit] = prefix
    for prefix in candidates:
        prefix.units = []
    for unit, prefix in chosen.items():
        prefix.units.append(unit)
    prefixes = []
    for prefix in reversed(candidates):
        shorter = beneath[prefix]
        if len(prefix.units) >= min_shared and (
                prefix.replaces or pays(len(prefix.units), prefix.headers, shorter, min_shared)):
            prefixes.append(prefix)
            continue
        for unit in prefix.units:
            if shorter is None:
                del chosen[unit]
            else:
                chosen[unit] = shorter
                shorter.units.append(unit)
    prefixes.reverse()
    for number, prefix in enumerate(prefixes):
        prefix.rename(folder, number)
        prefix.left = len(prefix.units)
    return prefixes, chosen


def pays(count, headers, shorter, min_shared):
    """Whether count units reading a beginning of headers in place of the
    shorter one they would read (None: none) save more parsing than making
    it costs: making one costs about as much as parsing it in a few units."""
    added = headers - (shorter.headers if shorter is not None else 0)
    return count >= min_shared and count * added >= min_shared * headers


def collect(build, wanted):
    units = []
    for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not path.startswith(wanted):
            continue
        args = shlex.split(entry["command"])
        if os.path.basename(args[0]) == "ccache":
            args = args[1:]
        out = args.index("-o")
        del args[out:out + 2]
        units.append(Unit(path, entry["directory"], args))
    return units


def check_all(units, folder, jobs, min_shared=MIN_SHARED, min_headers=MIN_HEADERS):
    """Compiles every unit on its own; returns (unit, code, errors) for each,
    in the units' order. A shared beginning is made just before its units
    and removed after them, so that only a few (tens of megabytes each) are
    on the disk at a time."""
    os.makedirs(folder, exist_ok=True)
    prefixes, chosen = plan(units, folder, min_shared, min_headers)
    results = {}
    finished = threading.Semaphore(0)
    live = threading.Semaphore(2 * jobs)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        def check(unit, prefix):
            try:
                results[unit] = run(unit.command(prefix), unit.directory)
            except Exception as error:  # noqa: BLE001 - reported as the unit's failure
                results[unit] = (1, f"the check could not run: {error!r}")
            finally:
                if prefix is not None and prefix.done_one():
                    live.release()
                finished.release()

        def start(prefix):
            try:
                prefix.make()
            finally:
                for unit in prefix.units:
                    pool.submit(check, unit, prefix)

        for unit in units:
            if unit not in chosen:
                pool.submit(check, unit, None)
        for prefix in prefixes:
            live.acquire()
            pool.submit(start, prefix)
        for _ in units:
            finished.acquire()
    failed = sum(1 for prefix in prefixes if not prefix.ready)
    print(f"{len(chosen)} of {len(units)} units read one of {len(prefixes)} shared beginnings"
          + (f" ({failed} could not be made)" if failed else ""))
    return [(unit,) + results[unit] for unit in units]


def self_test():
    """A unit that uses a header only its neighbours include fails, though the
    neighbours' and its own text begin alike and share a precompiled header."""
    with tempfile.TemporaryDirectory() as root:
        def write(name, text):
            with open(os.path.join(root, name), "w", encoding="utf-8") as handle:
                handle.write(text)

        write("Common.h", "#pragma once\nstruct Common { int value = 1; };\n")
        write("Other.h", "#pragma once\n#include <vector>\nstruct Other { std::vector<int> values; };\n")
        write("Broken.h", "#pragma once\nstruct Broken { Missing missing; };\n")
        for number in range(6):
            write(f"Good{number}.cpp", '#include "Common.h"\n#include "Other.h"\n'
                  "int good%d() { return Common().value + int(Other().values.size()); }\n" % number)
        for number in range(2):
            write(f"Plain{number}.cpp", '#include "Common.h"\nint plain%d() { return Common().value; }\n' % number)
        write("Leaning.cpp", '// Uses Other without including it.\n#include "Common.h"\n'
              "int leaning() { return int(Other().values.size()); }\n")
        # The same, a header deeper: its own header begins with Common.h alone.
        write("Deep.h", '#pragma once\n#include "Common.h"\nstruct Deep {};\n')
        write("LeaningDeep.cpp", '#include "Deep.h"\nint deep() { return int(Other().values.size()); }\n')
        for number in range(3):
            write(f"Header{number}.cpp", '#include "Broken.h"\nint header%d() { return 0; }\n' % number)
        names = [f"Good{n}.cpp" for n in range(6)] + ["Plain0.cpp", "Plain1.cpp", "Leaning.cpp", "LeaningDeep.cpp"] + [f"Header{n}.cpp" for n in range(3)]
        compiler = "clang++"
        units = [Unit(os.path.join(root, name), root, [compiler, "-std=c++20", "-I", root, "-c", name])
                 for name in names]
        # Sources compiled into a second program, with other flags. Of its
        # five units beginning alike, the three that read Other.h too are too
        # few to pay for a header of both files: all five read the first.
        second = [f"Good{n}.cpp" for n in range(3)] + ["Plain0.cpp", "Plain1.cpp"]
        units += [Unit(os.path.join(root, name), root,
                       [compiler, "-std=c++20", "-DSECOND", "-I", root, "-c", name]) for name in second]
        # And a third, whose units all begin with Deep.h: they read it whole,
        # not only the Common.h it begins with.
        for number in range(3):
            write(f"Deep{number}.cpp", '#include "Deep.h"\nint deep%d() { return Common().value; }\n' % number)
        units += [Unit(os.path.join(root, f"Deep{n}.cpp"), root,
                       [compiler, "-std=c++20", "-DTHIRD", "-I", root, "-c", f"Deep{n}.cpp"]) for n in range(3)]
        _, chosen = plan(units, os.path.join(root, "prefixes"), min_headers=1)
        common, other = f'#include "{root}/Common.h"', f'#include "{root}/Other.h"'
        read = {os.path.basename(unit.path): prefix.lines for unit, prefix in chosen.items()
                if unit.flags[2] == "-I"}
        assert read["Good0.cpp"] == (common, other), read
        assert read["Leaning.cpp"] == (common,), "a unit reads more than its own beginning: %s" % read
        assert read["LeaningDeep.cpp"] == (common,), read
        assert read["Header0.cpp"] == (f'#include "{root}/Broken.h"',), read
        assert all(prefix.flags == unit.flags for unit, prefix in chosen.items()), "flags of another program"
        second = {prefix.lines for unit, prefix in chosen.items() if "-DSECOND" in unit.flags}
        assert second == {(common,)}, "a longer beginning made for too few units: %s" % second
        third = {prefix.lines for unit, prefix in chosen.items() if "-DTHIRD" in unit.flags}
        assert third == {(f'#include "{root}/Deep.h"',)}, third
        results = check_all(units, os.path.join(root, "prefixes"), 1, min_headers=1)
        failed = sorted(os.path.basename(unit.path) for unit, code, _ in results if code != 0)
        assert failed == ["Header0.cpp", "Header1.cpp", "Header2.cpp", "Leaning.cpp", "LeaningDeep.cpp"], results
        assert not os.listdir(os.path.join(root, "prefixes")), "shared beginnings left behind"
    print("check_units: self-test passed")


def main():
    if sys.argv[1:] == ["--self-test"]:
        self_test()
        return 0
    build, jobs = sys.argv[1], int(sys.argv[2])
    root = os.getcwd()
    wanted = tuple(os.path.join(root, folder.rstrip("/")) + os.sep
                   for folder in (sys.argv[3:] or ["src", "service", "tests"]))
    units = collect(build, wanted)
    failed = 0
    for unit, code, errors in check_all(units, os.path.join(os.path.abspath(build), "unit_prefixes"), jobs):
        if code != 0:
            failed += 1
            print(f"--- {os.path.relpath(unit.path, root)} does not compile on its own:\n{errors}")
    print(f"{len(units) - failed} of {len(units)} units compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
