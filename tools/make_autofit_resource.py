#!/usr/bin/env python3
"""Makes the auto-fill resource archive "autoFitResource.zip".

The archive holds "resource.cfg" (the fill categories: name lists, date
formats, e-mail patterns and picture folders) and the sample pictures, which
are drawn here from simple shapes so that the archive stays small and every
byte of it is our own. The output is the same on every run.

Usage: make_autofit_resource.py <output zip>
"""
import json
import math
import os
import struct
import sys
import zipfile
import zlib

MALE = ("James,Oliver,Noah,Liam,Ethan,Lucas,Mason,Logan,Henry,Owen,Samuel,Daniel,Leo,Julian,"
        "Isaac,Caleb,Nathan,Adrian,Felix,Hugo,Oscar,Miles,Theo,Victor")
FEMALE = ("Emma,Olivia,Ava,Sophia,Mia,Amelia,Harper,Ella,Grace,Chloe,Lily,Zoe,Nora,Hazel,"
          "Ruby,Alice,Clara,Iris,Maya,Lucy,Stella,Violet,Eva,Naomi")
MAIL_NAMES = ("anna,ben,carla,dylan,erin,finn,gina,hank,ivy,jonas,kate,luke,mona,nico,olga,"
              "paul,quinn,rosa,sam,tina,uma,vera,will,yara")
MAIL_DOMAINS = ("%s@example.com,%s@example.org,%s@example.net,%s.mail@example.com,"
                "hello.%s@example.org")
DATE_FORMATS = "yyyy-MM-dd|yyyy/MM/dd|dd.MM.yyyy|MMM d, yyyy|HH:mm|HH:mm:ss|yyyy-MM-dd hh:mm"


def title(text):
    return {"en": text}


CONFIG = {
    "version": 4,
    "categorys": {
        "ftText": {
            "title": title("Text"),
            "items": {
                "dtPeopleName": {
                    "title": title("Names"),
                    "items": {
                        "ptMale": {"title": title("Male"), "items": {"en": MALE}},
                        "ptFamale": {"title": title("Female"), "items": {"en": FEMALE}},
                        "ptBoth": {"title": title("Both"), "items": {"en": ""}},
                    },
                },
                "dtDates": {
                    "title": title("Dates"),
                    "items": {"formats": {"title": title("Formats"), "items": {"en": DATE_FORMATS}}},
                },
                "dtText": {"title": title("Text")},
                "dtEmail": {
                    "title": title("E-mail"),
                    "items": {
                        "names": {"title": title("Names"), "items": {"en": MAIL_NAMES}},
                        "domain": {"title": title("Domains"), "items": {"en": MAIL_DOMAINS}},
                    },
                },
            },
        },
        "ftImage": {
            "title": title("Picture"),
            "items": {
                "avatar": {"title": title("Avatars")},
                "landscape": {"title": title("Landscapes")},
                "product": {"title": title("Products")},
            },
        },
    },
}


def png(width, height, pixel):
    """A PNG of the colours pixel(x, y) gives as (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def avatar(background, skin, shirt):
    size = 96

    def pixel(x, y):
        head = (x - 48) ** 2 + (y - 38) ** 2 <= 18 ** 2
        body = (x - 48) ** 2 / 34 ** 2 + (y - 96) ** 2 / 36 ** 2 <= 1
        if head:
            return skin
        if body:
            return shirt
        return background
    return png(size, size, pixel)


def landscape(sky_top, sky_bottom, hill, sun, phase):
    w, h = 128, 80

    def pixel(x, y):
        ridge = 52 + 10 * math.sin(x / 18 + phase) + 4 * math.sin(x / 7)
        if y > ridge:
            return mix(hill, (20, 40, 20), (y - ridge) / (h - ridge + 1))
        if (x - 96) ** 2 + (y - 20) ** 2 <= 9 ** 2:
            return sun
        return mix(sky_top, sky_bottom, y / h)
    return png(w, h, pixel)


def product(background, box, lid):
    size = 96

    def pixel(x, y):
        if 26 <= x < 70 and 40 <= y < 78:
            return box if x < 58 else mix(box, (0, 0, 0), 0.25)
        if 22 <= x < 74 and 30 <= y < 40:
            return lid
        if 20 <= x < 76 and 78 <= y < 82:
            return mix(background, (0, 0, 0), 0.15)
        return background
    return png(size, size, pixel)


PICTURES = {
    "avatar": [
        avatar((205, 225, 245), (240, 200, 170), (60, 110, 180)),
        avatar((245, 220, 205), (200, 150, 120), (190, 70, 80)),
        avatar((215, 240, 215), (160, 110, 80), (60, 140, 90)),
        avatar((235, 230, 245), (250, 215, 190), (120, 90, 170)),
    ],
    "landscape": [
        landscape((90, 150, 220), (200, 225, 250), (70, 140, 70), (255, 230, 120), 0.0),
        landscape((250, 150, 90), (255, 220, 170), (110, 100, 60), (255, 250, 220), 1.3),
        landscape((30, 40, 90), (90, 90, 150), (40, 70, 60), (240, 240, 250), 2.6),
    ],
    "product": [
        product((245, 245, 245), (220, 120, 60), (240, 160, 90)),
        product((235, 242, 250), (70, 120, 190), (110, 160, 220)),
        product((248, 244, 236), (90, 160, 110), (130, 200, 150)),
    ],
}


def main():
    target = sys.argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    temporary = target + ".tmp"
    stamp = (2020, 1, 1, 0, 0, 0)
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(zipfile.ZipInfo("resource.cfg", stamp),
                         json.dumps(CONFIG, indent=2, ensure_ascii=False).encode("utf-8"),
                         zipfile.ZIP_DEFLATED)
        for category, pictures in PICTURES.items():
            for index, data in enumerate(pictures, 1):
                info = zipfile.ZipInfo("image/%s/%s%d.png" % (category, category, index), stamp)
                archive.writestr(info, data, zipfile.ZIP_DEFLATED)
    os.replace(temporary, target)


if __name__ == "__main__":
    main()
