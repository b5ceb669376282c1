#!/usr/bin/env python3
"""Lists component classes that declare again a property one of their bases
declares (the same name read through the same getter), and classes that say
a property's traits twice (moc keeps both; a lookup sees only one, so the
other traits are silently lost).

A base class declares each of its properties once; a kind that shows one of
them lists its name beside its registration (PLV_COM_KIND) instead of
repeating the Q_PROPERTY line. A kind may still publish a property of its own
under a base's name when it reads it through another getter.

    python3 tools/check_base_properties.py            # exit 1 when any is found
    python3 tools/check_base_properties.py --count    # also print the counts
    python3 tools/check_base_properties.py --self-test
"""
import os
import re
import sys

CLASS = re.compile(r"^\s*class\s+(?:PLV_\w+\s+)?(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+)")
PROPERTY = re.compile(r"^\s*Q_PROPERTY\(\s*(.+?)\s+\*?\s*(\w+)\s+READ\s+(\w+)")
TRAITS = re.compile(r"^\s*PLV_TRAITS\(\s*(\w+)\s*,")
PAINTED = re.compile(r"^\s*PLV_(PROPERTY|RANGE)\(\s*([^,]+?)(?:,\s*(\w+))?\s*,")


METHOD = re.compile(r"(?:^|[\s*&])(\w+)\s*\([^()]*\)\s*(?:const\s*)?(?:override\s*)?[{;]")


def declarations(text):
    """(class, base, [(name, getter, line number)], {methods}, [(traits name, line number)])
    for each class of a header."""
    found = []
    current = None
    for number, line in enumerate(text.split("\n"), 1):
        match = CLASS.match(line)
        if match:
            current = (match.group(1), match.group(2).split("::")[-1], [], set(), [])
            found.append(current)
            continue
        if current is None or line.strip().startswith("//"):
            continue
        for method in METHOD.finditer(line):
            current[3].add(method.group(1))
        match = TRAITS.match(line)
        if match:
            current[4].append((match.group(1), number))
            continue
        match = PROPERTY.match(line)
        if match:
            current[2].append((match.group(2), match.group(3), number))
            continue
        match = PAINTED.match(line)
        if match:
            name = match.group(2) if match.group(1) == "RANGE" else match.group(3)
            current[2].append((name, name, number))
    return found


def scan(headers):
    """headers: {path: text}. Returns (repeats, property lines)."""
    classes = {}
    lines = 0
    repeats = []
    for path, text in headers.items():
        lines += sum(1 for line in text.split("\n") if PROPERTY.match(line) and not line.strip().startswith("//"))
        for name, base, props, methods, traits in declarations(text):
            classes[name] = (base, props, path, methods)
            said = set()
            for prop, number in traits:
                if prop in said:
                    repeats.append(f"{path}:{number}: {name} says the traits of {prop} twice")
                said.add(prop)
    for name, (base, props, path, methods) in sorted(classes.items()):
        # A getter declared again on the way down is another getter: the
        # property read through it is the class's own.
        inherited = {}
        declared = set(methods)
        ancestor = base
        seen = set()
        while ancestor in classes and ancestor not in seen:
            seen.add(ancestor)
            for prop, getter, _ in classes[ancestor][1]:
                if getter not in declared:
                    inherited.setdefault(prop, (ancestor, getter))
            declared |= classes[ancestor][3]
            ancestor = classes[ancestor][0]
        for prop, getter, number in props:
            if prop in inherited and inherited[prop][1] == getter:
                repeats.append(f"{path}:{number}: {name} declares {prop} again ({inherited[prop][0]} declares it)")
    return repeats, lines


def read_headers(root):
    headers = {}
    for folder, _, files in os.walk(root):
        for file in files:
            if file.endswith(".h"):
                path = os.path.join(folder, file)
                with open(path, encoding="utf-8") as stream:
                    headers[path] = stream.read()
    return headers


def self_test():
    base = "class TBase : public TVellComponent {\n    Q_PROPERTY(bool Shown READ Shown WRITE SetShown DESIGNABLE false)\n"
    kind = (
        "class TKind : public TBase {\n"
        "    Q_PROPERTY(bool Shown READ Shown WRITE SetShown)\n"
        "    Q_PROPERTY(int Color READ CellColor WRITE SetCellColor)\n"
        "    // Q_PROPERTY(bool Shown READ Shown WRITE SetShown)\n"
    )
    repeats, lines = scan({"b.h": base, "k.h": kind})
    assert lines == 3, lines
    assert repeats == ["k.h:2: TKind declares Shown again (TBase declares it)"], repeats
    assert scan({"k.h": kind})[0] == [], "a class without a known base repeats nothing"
    twice = kind + '    PLV_TRAITS(Color, "StyleCopy")\n    PLV_TRAITS(Color, "Repaints")\n'
    assert scan({"k.h": twice})[0] == ["k.h:6: TKind says the traits of Color twice"], scan({"k.h": twice})[0]
    own = kind.replace("class TKind : public TBase {\n", "class TKind : public TBase {\n    bool Shown() const;\n")
    assert scan({"b.h": base, "k.h": own})[0] == [], "a getter of its own makes the property the class's own"
    print("self-test passed")


def main():
    if "--self-test" in sys.argv:
        self_test()
        return 0
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "model", "components")
    repeats, lines = scan(read_headers(os.path.normpath(root)))
    if "--count" in sys.argv:
        print(f"Q_PROPERTY lines: {lines}; declared again: {len(repeats)}")
    for repeat in repeats:
        print(repeat)
    return 1 if repeats else 0


if __name__ == "__main__":
    sys.exit(main())
