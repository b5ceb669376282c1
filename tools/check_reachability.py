#!/usr/bin/env python3
"""Lists the functions of our own sources that no program of the build
reaches (see check_reachability.sh).

usage: check_reachability.py BUILD [--exceptions FILE] [--prune] [--all]
       check_reachability.py --self-test

BUILD is a build configured with PLV_REACHABILITY=ON and PLV_SHARED=ON (as
./test.sh configures build/test) and built. Its programs are the executables
it puts into BUILD/bin: the ones the project ships.

Each program is linked again, statically, from the object files of every
library it links, with --gc-sections: the linker keeps what the program's
entry, its static initialisers and the vtables of the classes it constructs
lead to, and prints every function section it drops. A function that every
program which loads it drops, or that sits in a library no program links, is
unreached. Its file and line come from the line tables of the shared library
that holds it; only functions defined under the source folders count (src/
and service/ by default), so Qt's and the standard library's templates
instantiated in our units do not.

The exceptions file names the unreached functions we keep, each under the
reason of its group. A function unreached and not listed fails the check, and
so does a listed one that is reached now or gone (--prune deletes those
lines); --all prints the listed ones too."""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_EXCEPTIONS = os.path.join(ROOT, "tools", "reachability-exceptions.txt")
DEFAULT_FOLDERS = ("src", "service")

# Functions the compiler makes for a unit (its static initialisers, the
# sanitizers' module constructors): not ours to call.
GENERATED = re.compile(r"^(__cxx_global_var_init|__cxx_global_array_dtor|_GLOBAL__|asan\.|__tls_init|__dtor_)")
# The mark of a constructor (C1, C2, C3) or destructor (D0, D1, D2) variant
# in a mangled name, just before its parameters.
STRUCTOR_VARIANT = re.compile(r"([CD])[0-3]E")
# The sections lld names when it drops one: "removing unused section FILE:(SECTION)".
DROPPED = re.compile(r"^removing unused section (.+):\((.+)\)$")
# An objdump symbol line: value, flags (7 columns), section, size, name.
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (?:\.hidden |\.protected |\.internal )?(\S+)$")


def tool(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    sys.exit("check_reachability: needs one of " + ", ".join(names))


class Ninja:
    """The build edges of a CMake Ninja build: outputs, rule, explicit inputs
    and variables."""

    def __init__(self, build):
        self.build = build
        self.edges = {}
        edge = None
        with open(os.path.join(build, "build.ninja"), encoding="utf-8") as text:
            for line in text:
                if line.startswith("build "):
                    outs, _, rest = line[6:].rstrip("\n").partition(": ")
                    parts = rest.split(" || ")[0].split(" | ")[0].split()
                    edge = {"rule": parts[0] if parts else "", "inputs": parts[1:], "vars": {}}
                    for out in outs.split(" | ")[0].split():
                        self.edges[out] = edge
                elif edge is not None and line.startswith("  ") and " = " in line:
                    name, _, value = line.strip().partition(" = ")
                    edge["vars"][name] = value
                elif not line.startswith("  "):
                    edge = None

    def libraries(self):
        """Our shared libraries: output -> its object files."""
        found = {}
        for out, edge in self.edges.items():
            if edge["rule"].startswith("CXX_SHARED_LIBRARY_LINKER"):
                found[out] = [i for i in edge["inputs"] if i.endswith(".o")]
        return found

    def programs(self):
        """The executables the build puts into bin/, but for the test
        programs and benchmarks that land there too."""
        def ours(edge):
            return not any(i.startswith(("tests/", "bench/")) for i in edge["inputs"])
        return sorted(out for out, edge in self.edges.items()
                      if edge["rule"].startswith("CXX_EXECUTABLE_LINKER") and out.startswith("bin/") and ours(edge))

    def link_command(self, output):
        done = subprocess.run(["ninja", "-C", self.build, "-t", "commands", "-s", output],
                              capture_output=True, text=True, check=True)
        command = done.stdout.strip().splitlines()[-1]
        # CMake wraps a link in ": && ... && :".
        command = re.sub(r"^:\s*&&\s*", "", command)
        command = re.sub(r"\s*&&\s*:$", "", command)
        return shlex.split(command)


def static_link(ninja, program, libraries, out_dir):
    """Links the program again from the objects of the libraries it links,
    keeping only what its roots reach. Gives the objects it loaded and the
    (object, section) pairs the linker dropped."""
    args = ninja.link_command(program)
    command, loaded = [], []
    index = 0
    while index < len(args):
        arg = args[index]
        if arg == "-o":
            command += ["-o", os.path.join(out_dir, os.path.basename(program))]
            index += 2
            continue
        if arg in libraries:
            objects = libraries[arg]
            loaded += objects
            command += objects
        elif arg.startswith("-Wl,-rpath") or arg in ("ccache", "/usr/bin/ccache"):
            pass
        else:
            if arg.endswith(".o"):
                loaded.append(arg)
            command.append(arg)
        index += 1
    command += ["-fuse-ld=lld", "-Wl,--gc-sections", "-Wl,--print-gc-sections"]
    done = subprocess.run(command, cwd=ninja.build, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("check_reachability: the static link of %s failed:\n%s" % (program, done.stderr[-4000:]))
    loaded_set = set(loaded)
    dropped = set()
    for line in done.stderr.splitlines() + done.stdout.splitlines():
        match = DROPPED.match(line.strip())
        if match and match.group(1) in loaded_set:
            dropped.add((match.group(1), match.group(2)))
    return loaded_set, dropped


def functions_of(objdump, build, obj):
    """The function symbols an object defines: (name, section, local)."""
    done = subprocess.run([objdump, "-t", obj], cwd=build, capture_output=True, text=True, check=True)
    found = []
    for line in done.stdout.splitlines():
        match = SYMBOL.match(line)
        if not match:
            continue
        flags, section, name = match.groups()
        if flags[6] != "F" or section == "*UND*":
            continue
        found.append((name, section, flags[0] == "l"))
    return found


def addresses_of(nm, path):
    """Function name -> address in a linked file (the first, for local names
    defined twice)."""
    done = subprocess.run([nm, "--defined-only", path], capture_output=True, text=True, check=True)
    found = {}
    for line in done.stdout.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwWi":
            found.setdefault(parts[2], parts[0])
    return found


def locate(symbolizer, path, addresses):
    """Address -> (file, line) through the line tables of a linked file."""
    if not addresses:
        return {}
    done = subprocess.run([symbolizer, "--obj=" + path, "--functions=none", "--no-inlines"],
                          input="\n".join("0x" + a for a in addresses) + "\n",
                          capture_output=True, text=True, check=True)
    places = [line for line in done.stdout.splitlines() if line.strip()]
    found = {}
    for address, place in zip(addresses, places):
        file, _, rest = place.rpartition(":")
        file, _, line = file.rpartition(":")
        if file and file != "??" and line.isdigit() and line != "0":
            found[address] = (file, int(line))
    return found


def demangle(cxxfilt, names):
    if not names:
        return {}
    done = subprocess.run([cxxfilt], input="\n".join(names) + "\n", capture_output=True, text=True, check=True)
    return dict(zip(names, done.stdout.splitlines()))


def plain_name(demangled):
    """The name an exceptions entry uses: thunks are their function, and
    lambdas are numbered apart from their order in the unit."""
    name = re.sub(r"^(non-virtual |virtual )?thunk to ", "", demangled)
    name = re.sub(r"\$_\d+", "$_", name)
    name = re.sub(r"(\{lambda\([^)]*\)#)\d+\}", r"\1}", name)
    return name


def source_file(path, build, root, folders):
    """The file under one of the source folders, relative to the root, or None."""
    if not os.path.isabs(path):
        path = os.path.join(build, path)
    real = os.path.realpath(path)
    relative = os.path.relpath(real, root)
    if relative.split(os.sep)[0] in folders:
        return relative
    # The build links each library's headers into a folder of its own.
    relative = os.path.relpath(os.path.normpath(path), root)
    if relative.split(os.sep)[0] in folders:
        return relative
    return None


def unreached(build, root, folders, jobs):
    """The unreached functions as {(file, name): line}, the object files
    of the libraries that no program links and the programs linked."""
    objdump = tool("llvm-objdump", "llvm-objdump-14", "objdump")
    nm = tool("llvm-nm", "llvm-nm-14", "nm")
    symbolizer = tool("llvm-symbolizer", "llvm-symbolizer-14")
    cxxfilt = tool("llvm-cxxfilt", "llvm-cxxfilt-14", "c++filt")
    build = os.path.abspath(build)
    cache = os.path.join(build, "CMakeCache.txt")
    if os.path.exists(cache):
        with open(cache, encoding="utf-8") as text:
            settings = text.read()
        for option in ("PLV_REACHABILITY", "PLV_SHARED"):
            if not re.search(r"^%s:BOOL=ON$" % option, settings, re.M):
                sys.exit("check_reachability: configure %s with -D%s=ON (as ./test.sh does)" % (build, option))
    ninja = Ninja(build)
    libraries = ninja.libraries()
    programs = ninja.programs()
    if not programs:
        sys.exit("check_reachability: %s has no programs in bin/ (build it first)" % build)
    owner = {}
    for library, objects in libraries.items():
        for obj in objects:
            owner[obj] = library

    with tempfile.TemporaryDirectory(dir=build, prefix="reachability.") as out_dir, \
            ThreadPoolExecutor(max(1, jobs)) as pool:
        links = dict(zip(programs, pool.map(lambda p: static_link(ninja, p, libraries, out_dir), programs)))
    for program, (loaded, _) in links.items():
        for obj in loaded:
            owner.setdefault(obj, program)
    objects = sorted(owner)
    with ThreadPoolExecutor(max(1, jobs)) as pool:
        symbols = dict(zip(objects, pool.map(lambda o: functions_of(objdump, build, o), objects)))

    # A global name is one function wherever it is defined (an inline
    # function's copies are folded into one); a local one is its object's.
    def key(obj, name, local):
        return (owner[obj], name) if local else (None, name)

    reached = set()
    for program, (loaded, dropped) in links.items():
        dead = set()
        for obj in loaded:
            for name, section, local in symbols[obj]:
                if (obj, section) in dropped:
                    dead.add(key(obj, name, local))
        for obj in loaded:
            for name, _, local in symbols[obj]:
                if key(obj, name, local) not in dead:
                    reached.add(key(obj, name, local))
    # A constructor or destructor is emitted in variants (complete object,
    # base object, deleting) that share one source function: when the
    # program reaches one, the function is reached.
    def variants_folded(k):
        return (k[0], STRUCTOR_VARIANT.sub(r"\g<1>1E", k[1]))

    reached_folded = {variants_folded(k) for k in reached}
    missed = {}
    for obj in objects:
        for name, _, local in symbols[obj]:
            k = key(obj, name, local)
            if k not in reached and variants_folded(k) not in reached_folded and not GENERATED.match(name):
                missed.setdefault(k, owner[obj])

    # File and line from the linked library (or program) that holds each.
    by_file = defaultdict(list)
    for (_, name), linked in missed.items():
        by_file[linked].append(name)

    def places(item):
        linked, names = item
        path = os.path.join(build, linked)
        addresses = addresses_of(nm, path)
        wanted = [addresses[n] for n in names if n in addresses]
        where = locate(symbolizer, path, wanted)
        return {(linked, n): where.get(addresses.get(n)) for n in names}

    located = {}
    with ThreadPoolExecutor(max(1, jobs)) as pool:
        for part in pool.map(places, by_file.items()):
            located.update(part)
    names = demangle(cxxfilt, sorted({n for (_, n) in missed}))
    result = {}
    for (_, name), linked in missed.items():
        place = located.get((linked, name))
        if not place:
            continue
        file = source_file(place[0], build, root, folders)
        if not file:
            continue
        entry = (file, plain_name(names.get(name, name)))
        result[entry] = min(place[1], result.get(entry, place[1]))
    # A lambda of an unreached function is unreached with it.
    outer = {(f, n) for (f, n) in result}
    for file, name in list(result):
        for mark in ("::$_", "::{lambda("):
            if mark in name and (file, name.split(mark)[0]) in outer:
                del result[(file, name)]
                break
    loaded_anywhere = set().union(*(loaded for loaded, _ in links.values()))
    unlinked = sorted(obj for obj in objects if obj not in loaded_anywhere)
    return result, unlinked, programs


def read_exceptions(path):
    """{(file, name): (group, line number)}; a group is "open: reason" or
    "seam: reason"."""
    entries = {}
    group = None
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("== "):
                group = line[3:].strip()
                if not re.match(r"^(open|seam): \S", group):
                    sys.exit("%s:%d: a group is '== open: <reason>' or '== seam: <reason>'" % (path, number))
                continue
            file, tab, name = line.partition("\t")
            if not tab or group is None:
                sys.exit("%s:%d: an entry is FILE<TAB>FUNCTION under a '== ' group" % (path, number))
            entries[(file, name)] = (group, number)
    return entries


def prune(path, stale):
    numbers = {number for _, number in stale.values()}
    with open(path, encoding="utf-8") as text:
        lines = text.readlines()
    with open(path + ".tmp", "w", encoding="utf-8") as text:
        text.writelines(line for number, line in enumerate(lines, 1) if number not in numbers)
    os.replace(path + ".tmp", path)


def check(reach, root, folders, exceptions_path, show_all=False, do_prune=False, out=sys.stdout):
    """Prints what unreached() found against the exceptions file; true when
    they match."""
    found, unlinked, programs = reach
    exceptions = read_exceptions(exceptions_path)
    new = sorted((f, found[(f, n)], n) for (f, n) in found if (f, n) not in exceptions)
    stale = {k: v for k, v in exceptions.items() if k not in found}
    listed = sorted((f, found[(f, n)], n, exceptions[(f, n)][0]) for (f, n) in found if (f, n) in exceptions)
    files = defaultdict(int)
    for file, _ in found:
        files[file] += 1
    print("reachability: programs %s" % ", ".join(os.path.basename(p) for p in programs), file=out)
    open_work = sum(1 for *_, group in listed if group.startswith("open:"))
    print("reachability: %d functions of %s no program reaches (%d listed as open work, %d as seams, %d new)"
          % (len(found), " and ".join(f + "/" for f in folders), open_work, len(listed) - open_work, len(new)),
          file=out)
    print("reachability: %d object files of the libraries no program links%s"
          % (len(unlinked), (": " + ", ".join(unlinked)) if unlinked else ""), file=out)
    if show_all:
        for file, line, name, group in listed:
            print("  %s:%d: %s  [%s]" % (file, line, name, group), file=out)
    for file, line, name in new:
        print("%s:%d: unreached: %s" % (file, line, name), file=out)
    if new:
        print("reachability: %d functions no program reaches: call them where the program needs them, remove "
              "them, or list them with a reason in %s" % (len(new), os.path.relpath(exceptions_path, root)),
              file=out)
    if stale and do_prune:
        prune(exceptions_path, stale)
        print("reachability: removed %d entries that are reached now or gone" % len(stale), file=out)
        stale = {}
    for (file, name), (_, number) in sorted(stale.items(), key=lambda i: i[1][1]):
        print("%s:%d: reached now or gone, remove the entry: %s\t%s"
              % (os.path.relpath(exceptions_path, root), number, file, name), file=out)
    if stale:
        print("reachability: tools/check_reachability.sh --prune deletes those entries", file=out)
    return not new and not stale


FIXTURE_CMAKE = """cmake_minimum_required(VERSION 3.25)
project(Fixture LANGUAGES CXX)
option(PLV_REACHABILITY "" ON)
option(PLV_SHARED "" ON)
add_compile_options(-g1 -ffunction-sections -fdata-sections)
add_link_options(-fuse-ld=lld)
add_library(shapes SHARED src/Shapes.cpp)
add_executable(tool src/Main.cpp)
target_link_libraries(tool PRIVATE shapes)
set_target_properties(tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
add_library(spare SHARED src/Spare.cpp)
"""
FIXTURE_SHAPES = """#include <cstdio>
struct TShape { virtual ~TShape() = default; virtual int Sides() const = 0; };
struct TSquare : TShape { int Sides() const override; };
struct TUnmade : TShape { int Sides() const override; };
int TSquare::Sides() const { return 4; }
int TUnmade::Sides() const { return 0; }
struct TBase { int B = 1; };
struct TCounted : virtual TBase { explicit TCounted(int v); virtual ~TCounted(); int V; };
TCounted::TCounted(int v) : V(v) {}
TCounted::~TCounted() {}
namespace { int Twice(int v) { return 2 * v; } }
inline int Inline(int v) { return v + 1; }
int Used(int v) { TSquare square; TShape& shape = square; TCounted counted(v); return Inline(shape.Sides() + counted.V); }
int OnlyATestCalls(int v) { return Twice(v); }
"""
FIXTURE_MAIN = """int Used(int v);
int main(int argc, char**) { return Used(argc); }
"""
FIXTURE_SPARE = "int NoProgramLinksMe() { return 7; }\n"


def self_test():
    """A small project whose program reaches part of its library must list
    what it leaves, fail on a function not listed and on a stale entry, and
    pass once the list matches."""
    if not shutil.which("cmake") or not shutil.which("ninja") or not shutil.which("clang++"):
        sys.exit("check_reachability: the self-test needs cmake, ninja and clang++")
    with tempfile.TemporaryDirectory(prefix="reachability-self-test.") as root:
        os.makedirs(os.path.join(root, "src"))
        for name, text in (("CMakeLists.txt", FIXTURE_CMAKE), ("src/Shapes.cpp", FIXTURE_SHAPES),
                           ("src/Main.cpp", FIXTURE_MAIN), ("src/Spare.cpp", FIXTURE_SPARE)):
            with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                out.write(text)
        build = os.path.join(root, "build")
        for command in (["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DCMAKE_CXX_COMPILER=clang++"],
                        ["cmake", "--build", build]):
            done = subprocess.run(command, capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit("check_reachability self-test: %s failed:\n%s%s" % (command[1], done.stdout, done.stderr))
        reach = unreached(build, root, ("src",), 2)
        found, unlinked, _ = reach
        names = {n for (_, n) in found}
        expected = {"OnlyATestCalls(int)", "(anonymous namespace)::Twice(int)", "TUnmade::Sides() const",
                    "TUnmade::~TUnmade()", "NoProgramLinksMe()"}
        failures = []
        if names != expected:
            failures.append("unreached %s, expected %s" % (sorted(names), sorted(expected)))
        if [os.path.basename(o) for o in unlinked] != ["Spare.cpp.o"]:
            failures.append("object files no program links %s, expected Spare.cpp.o" % unlinked)
        exceptions = os.path.join(root, "exceptions.txt")

        def write(entries):
            with open(exceptions, "w", encoding="utf-8") as out:
                out.write("== seam: the fixture's spare parts\n")
                out.writelines("%s\t%s\n" % entry for entry in entries)

        listed = sorted(found)
        sink = open(os.devnull, "w", encoding="utf-8")
        write(listed)
        if not check(reach, root, ("src",), exceptions, out=sink):
            failures.append("failed although every unreached function is listed")
        write([e for e in listed if e[1] != "OnlyATestCalls(int)"])
        if check(reach, root, ("src",), exceptions, out=sink):
            failures.append("passed with a new unreached function")
        write(listed + [("src/Shapes.cpp", "Used(int)")])
        if check(reach, root, ("src",), exceptions, out=sink):
            failures.append("passed with an entry for a reached function")
        check(reach, root, ("src",), exceptions, do_prune=True, out=sink)
        if not check(reach, root, ("src",), exceptions, out=sink):
            failures.append("--prune left the list stale")
        sink.close()
        if failures:
            sys.exit("check_reachability self-test failed:\n  " + "\n  ".join(failures))
    print("check_reachability self-test: passed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?")
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--exceptions", default=DEFAULT_EXCEPTIONS)
    parser.add_argument("--folders", nargs="+", default=list(DEFAULT_FOLDERS))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--prune", action="store_true", help="delete entries reached now or gone")
    parser.add_argument("--all", action="store_true", help="print the listed functions too")
    args = parser.parse_args()
    if args.self_test:
        self_test()
        return
    if not args.build:
        parser.error("give the build folder")
    folders = tuple(args.folders)
    ok = check(unreached(args.build, ROOT, folders, args.jobs), ROOT, folders, args.exceptions, args.all, args.prune)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
