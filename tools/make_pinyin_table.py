#!/usr/bin/env python3
"""Makes src/base/utils/UPinyinSyllables.inc, the full pinyin spelling of the
3,755 level-1 Chinese characters of GB2312.

Those characters are stored in the order of their pinyin syllable, so the
table is one row per syllable: the GBK code of its first character and its
spelling without tones ("v" for u with diaeresis, as it is typed). The
readings come from the Unicode Han database (Unihan_Readings.txt, fields
kMandarin, kHanyuPinlu, kXHC1983 and kTGHZ2013; Debian's unicode-data
package installs it). A character with several readings takes the one that
keeps the syllables in order; the few whose every reading breaks the order
take the syllable of the run they stand in, which is where GB2312 files them.

Usage: make_pinyin_table.py [Unihan_Readings.txt(.bz2)] > UPinyinSyllables.inc
"""
import bz2
import re
import sys
import unicodedata

FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013")
FIRST, LAST = 0xB0A1, 0xD7F9


def plain(reading):
    """The toneless spelling; u with diaeresis is written v."""
    reading = unicodedata.normalize("NFD", reading.lower()).replace("u\u0308", "v")
    reading = "".join(c for c in reading if not unicodedata.combining(c))
    # "lve" and "nve" are typed "lue" and "nue": the u can be nothing else there.
    return reading.replace("ve", "ue")


def order_key(spelling):
    # GB2312 files lv between lu and luan.
    return spelling.replace("v", "u\x01")


def readings(path):
    opener = bz2.open if path.endswith(".bz2") else open
    found = {}
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in FIELDS:
                continue
            code = int(parts[0][2:], 16)
            for word in parts[2].split():
                word = re.sub(r"^[0-9.,*]+:", "", word)  # dictionary positions
                word = re.sub(r"\(\d+\)$", "", word)     # frequencies
                for spelling in word.split(","):
                    if spelling:
                        found.setdefault(code, set()).add(plain(spelling))
    return found


def level1_characters():
    for code in range(FIRST, LAST + 1):
        if 0xA1 <= code & 0xFF <= 0xFE:
            yield code, bytes([code >> 8, code & 0xFF]).decode("gb2312")


def longest_ordered_chain(items):
    """Picks one reading per character so that the most characters are in
    syllable order. items: (code, [spellings]). Returns {index: spelling}."""
    best = [dict() for _ in items]
    for i, (_, spellings) in enumerate(items):
        for s in spellings:
            length, back = 1, None
            for j in range(max(0, i - 400), i):
                for t, (n, _) in best[j].items():
                    if order_key(t) <= order_key(s) and n + 1 > length:
                        length, back = n + 1, (j, t)
            best[i][s] = (length, back)
    end = max(((n, i, s) for i, row in enumerate(best) for s, (n, _) in row.items()))
    chain, at = {}, (end[1], end[2])
    while at:
        chain[at[0]] = at[1]
        at = best[at[0]][at[1]][1]
    return chain


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Unihan_Readings.txt.bz2"
    known = readings(path)
    items = [(code, sorted(known.get(ord(ch), ()))) for code, ch in level1_characters()]
    chain = longest_ordered_chain(items)
    rows, last = [], None
    for i, (code, _) in enumerate(items):
        if i in chain and chain[i] != last:
            rows.append((code, chain[i]))
            last = chain[i]
    print("// Made by tools/make_pinyin_table.py from the Unicode Han database; do not edit.")
    print("// The GBK code of the first level-1 character of each syllable, and the syllable.")
    for code, spelling in rows:
        print('{%d, "%s"},' % (code, spelling))


if __name__ == "__main__":
    main()
