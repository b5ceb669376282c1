#!/usr/bin/python3
"""Builds the program's icon packages (".vki2") from the open icon fonts that
Debian packages, plus a few glyphs of our own.

    make_icon_packages.py OUTPUT_FOLDER

writes OUTPUT_FOLDER/svg/<library>.vki2 (vector icons: one SVG drawing per
glyph, named by its code point), OUTPUT_FOLDER/wireframe/free.vki2 (bitmap
icons rendered from the same glyphs) and OUTPUT_FOLDER/licenses/ with the
licence of every font that went in.

The packages are generated at build time rather than committed: the material
design font alone gives thousands of drawings, several megabytes that would sit
in every clone, while the fonts are one apt-get away (tools/deps.sh installs
them). Needs python3-fonttools and python3-pil.

Library names never contain a font's reserved name: the drawings are converted
(a modified version in the sense of the fonts' licence), so they carry our own
names.
"""
import io
import os
import re
import shutil
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONTS = "/usr/share/fonts"

# Keyword groups for fonts that carry no categories of their own. The first
# group whose keyword occurs in the icon's name wins; "General" takes the rest
# ("Others" is a fixed tag of the program and must not be a group title).
KEYWORD_GROUPS = [
    ("arrows", "Arrows", ["arrow", "chevron", "caret", "angle", "redo", "undo", "swap", "sync", "refresh", "rotate"]),
    ("people", "People", ["account", "user", "person", "people", "face", "human", "male", "female", "child", "group"]),
    ("communication", "Communication", ["mail", "email", "envelope", "message", "comment", "chat", "phone", "call",
                                         "forum", "bell", "notification", "send", "share", "contact"]),
    ("media", "Media", ["play", "pause", "stop", "music", "video", "volume", "camera", "film", "movie", "image",
                        "photo", "mic", "headphone", "speaker", "album", "skip", "fast", "record", "radio"]),
    ("files", "Files and folders", ["file", "folder", "document", "attach", "paperclip", "clipboard", "archive",
                                    "book", "note", "download", "upload", "cloud", "save", "print"]),
    ("devices", "Devices", ["phone", "mobile", "tablet", "laptop", "desktop", "monitor", "tv", "watch", "keyboard",
                            "mouse", "printer", "battery", "wifi", "bluetooth", "usb", "memory", "sd", "cast",
                            "router", "signal", "network", "server", "database", "harddisk", "hdd"]),
    ("editor", "Text editing", ["format", "text", "font", "bold", "italic", "underline", "align", "indent", "list",
                                "pencil", "edit", "pen", "brush", "paint", "eraser", "content"]),
    ("commerce", "Commerce", ["cart", "shop", "store", "cash", "credit", "card", "currency", "wallet", "bank",
                              "gift", "tag", "sale", "coin", "dollar", "euro", "money", "receipt", "ticket"]),
    ("maps", "Maps and travel", ["map", "marker", "pin", "location", "navigation", "compass", "car", "bus",
                                 "train", "plane", "airplane", "bike", "walk", "flight", "road", "home", "hotel",
                                 "restaurant", "local", "directions", "globe", "earth"]),
    ("charts", "Charts", ["chart", "graph", "poll", "trending", "finance", "analytics", "pie", "bar"]),
    ("weather", "Weather and nature", ["weather", "sun", "moon", "cloud", "rain", "snow", "flash", "fire", "leaf",
                                       "tree", "flower", "water", "nature", "pets", "paw"]),
    ("actions", "Actions", ["add", "plus", "minus", "remove", "delete", "close", "check", "done", "search", "zoom",
                            "settings", "cog", "gear", "lock", "unlock", "key", "filter", "sort", "menu", "more",
                            "help", "info", "alert", "warning", "error", "star", "heart", "thumb", "flag", "eye",
                            "visibility", "power", "exit", "login", "logout", "link", "trash", "bookmark"]),
]
GENERAL = ("general", "General")


def keyword_group(name):
    words = name.lower()
    for key, title, keywords in KEYWORD_GROUPS:
        if any(k in words for k in keywords):
            return key, title
    return GENERAL


def words_of(name):
    return [w for w in re.split(r"[-_ ]+", name.lower()) if w]


class Icon:
    def __init__(self, code, name, group, keys, svg):
        self.code, self.name, self.group, self.keys, self.svg = code, name, group, keys, svg


def glyph_svg(font, glyph_name):
    """The glyph as an SVG drawing on its advance box, y pointing down. The
    path has the id "glyph", so a reader whose size attributes were removed
    can still take the drawing's own bounds as its view box."""
    glyphs = font.getGlyphSet()
    upm = font["head"].unitsPerEm
    hhea = font["hhea"]
    ascent, descent = hhea.ascent, hhea.descent
    height = ascent - descent
    glyph = glyphs[glyph_name]
    bounds = BoundsPen(glyphs)
    glyph.draw(bounds)
    if bounds.bounds is None:
        return None
    pen = SVGPathPen(glyphs, ntos=lambda v: ("%d" % round(v)))
    glyph.draw(TransformPen(pen, (1, 0, 0, -1, 0, ascent)))
    width = glyph.width or upm
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<path id="glyph" d="%s"/></svg>' % (width, height, width, height, pen.getCommands()))


def css_names(css_path, prefix):
    """Code point -> every class name of a font's style sheet, in file order."""
    text = open(css_path, encoding="utf-8").read()
    names = {}
    for block in re.finditer(r"((?:\.%s[\w-]+:{1,2}before,?\s*)+)\{\s*content:\s*\"\\([0-9a-fA-F]+)\"" % prefix, text):
        code = int(block.group(2), 16)
        for n in re.findall(r"\.%s([\w-]+):{1,2}before" % prefix, block.group(1)):
            names.setdefault(code, []).append(n)
    return names


def fork_awesome_meta():
    """Icon id -> (categories, filter words, aliases) from Fork Awesome's list."""
    meta = {}
    path = "/usr/share/fonts-fork-awesome/icons.yml"
    current = None
    field = None
    for line in open(path, encoding="utf-8"):
        m = re.match(r"\s*-\s+name:\s*(.*)", line)
        if m:
            current = {"name": m.group(1).strip(), "categories": [], "filter": [], "aliases": []}
            field = None
            continue
        if current is None:
            continue
        m = re.match(r"\s+(\w+):\s*(.*)", line)
        if m and not line.strip().startswith("-"):
            field = m.group(1)
            value = m.group(2).strip()
            if field == "id":
                meta[value] = current
            elif field == "unicode":
                current["unicode"] = int(value, 16)
            continue
        m = re.match(r"\s+-\s+(.*)", line)
        if m and field in ("categories", "filter", "aliases"):
            current[field].append(m.group(1).strip())
    return meta


def from_awesome(font_path, css_path, meta):
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    names = css_names(css_path, "fa-")
    icons = []
    for code in sorted(names):
        if code not in cmap:
            continue
        svg = glyph_svg(font, cmap[code])
        if svg is None:
            continue
        aliases = names[code]
        info = next((meta[a] for a in aliases if a in meta), None)
        title = info["categories"][0] if info and info["categories"] else "Web Application Icons"
        keys = []
        for a in aliases:
            keys += [a, " ".join(words_of(a))]
        if info:
            keys += info["filter"]
        icons.append(Icon(code, aliases[0], (slug(title), title), unique(keys), svg))
    return icons


def from_css_font(font_path, css_path, prefix):
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    names = css_names(css_path, prefix)
    icons = []
    for code in sorted(names):
        if code not in cmap:
            continue
        svg = glyph_svg(font, cmap[code])
        if svg is None:
            continue
        aliases = names[code]
        keys = []
        for a in aliases:
            keys += [a, " ".join(words_of(a))]
        icons.append(Icon(code, aliases[0], keyword_group(aliases[0]), unique(keys), svg))
    return icons


def from_post_names(font_path):
    """Fonts whose glyph names are the icon names (material design icons)."""
    font = TTFont(font_path)
    icons = []
    for code, glyph in sorted(font.getBestCmap().items()):
        if code < 0xE000 or glyph.startswith("uni") or glyph in (".notdef", "space"):
            continue
        svg = glyph_svg(font, glyph)
        if svg is None:
            continue
        icons.append(Icon(code, glyph, keyword_group(glyph), unique([glyph, " ".join(words_of(glyph))]), svg))
    return icons


def from_ligatures(font_path):
    """Fonts that name their icons through ligatures (material icons)."""
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    glyph_char = {}
    for code, glyph in cmap.items():
        if code < 0x80:
            glyph_char[glyph] = chr(code)
    names = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        if lookup.LookupType != 4:
            continue
        for sub in lookup.SubTable:
            for first, ligatures in sub.ligatures.items():
                for lig in ligatures:
                    parts = [first] + list(lig.Component)
                    if all(p in glyph_char for p in parts):
                        names.setdefault(lig.LigGlyph, "".join(glyph_char[p] for p in parts))
    icons = []
    for code, glyph in sorted(cmap.items()):
        if code < 0xE000 or glyph not in names:
            continue
        svg = glyph_svg(font, glyph)
        if svg is None:
            continue
        name = names[glyph]
        icons.append(Icon(code, name, keyword_group(name), unique([name, " ".join(words_of(name))]), svg))
    return icons


# Our own drawings on a 1000 x 1000 box, for the glyphs the program needs at
# fixed code points (the avatar's person glyphs) and a small set of shapes.
def own_svg(path, rule="nonzero"):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000" viewBox="0 0 1000 1000">'
            '<path id="glyph" fill-rule="%s" d="%s"/></svg>' % (rule, path))


HEAD = "M500 120a170 170 0 1 1 0 340a170 170 0 1 1 0 -340z"
BUST = "M140 1000c0-230 150-400 360-400s360 170 360 400z"
PERSON_GLYPHS = [
    # code, name, keys, path
    (0xE900, "secret", ["secret", "incognito", "anonymous", "hidden user"],
     "M250 330l60-200h380l60 200h110v60h-720v-60z"
     "M330 470a90 70 0 1 1 0 1zM330 500a70 50 0 1 0 140 0a70 50 0 1 0 -140 0z"
     "M530 500a70 50 0 1 0 140 0a70 50 0 1 0 -140 0zM470 490h60v30h-60z" + BUST),
    (0xE901, "person", ["person", "man", "people"], HEAD + "M180 1000l40-300c20-70 90-110 160-110h240c70 0 140 40 160 110"
     "l40 300z"),
    (0xE902, "user", ["user", "account", "member"],
     "M500 80a180 180 0 1 1 0 360a180 180 0 1 1 0 -360zM100 1000c0-260 180-480 400-480s400 220 400 480z"),
    (0xE903, "doctor", ["doctor", "medical", "health"],
     # The cross is cut out of the coat.
     HEAD + BUST + "M470 700h60v70h70v60h-70v70h-60v-70h-70v-60h70z", "evenodd"),
    (0xE904, "contact", ["contact", "profile", "avatar", "person"],
     "M500 150a190 190 0 1 1 0 380a190 190 0 1 1 0 -380zM120 1000c0-250 170-420 380-420s380 170 380 420z"),
]
PROFILE_GLYPHS = [
    (0xF2D8, "profile", ["profile", "person", "avatar"],
     "M500 100a200 200 0 1 1 0 400a200 200 0 1 1 0 -400zM150 950c0-220 160-380 350-380s350 160 350 380"
     "c0 30-20 50-50 50h-600c-30 0-50-20-50-50z"),
    (0xF2D9, "profile outline", ["profile", "outline"],
     "M500 100a200 200 0 1 1 0 400a200 200 0 1 1 0 -400zM500 160a140 140 0 1 0 0 280a140 140 0 1 0 0 -280z"
     "M150 1000c0-240 160-420 350-420s350 180 350 420h-60c0-200-130-360-290-360s-290 160-290 360z", "evenodd"),
    (0xF2DA, "people", ["people", "group", "team"],
     "M340 220a130 130 0 1 1 0 260a130 130 0 1 1 0 -260zM660 220a130 130 0 1 1 0 260a130 130 0 1 1 0 -260z"
     "M60 900c0-180 120-320 280-320s280 140 280 320zM380 900c0-180 120-320 280-320s280 140 280 320z"),
]
SHAPE_GLYPHS = [
    (0xE001, "circle", ["circle", "dot", "round"], "M500 100a400 400 0 1 1 0 800a400 400 0 1 1 0 -800z"),
    (0xE002, "square", ["square", "box"], "M120 120h760v760h-760z"),
    (0xE003, "triangle", ["triangle"], "M500 110l420 780h-840z"),
    (0xE004, "diamond", ["diamond", "rhombus"], "M500 60l440 440l-440 440l-440-440z"),
    (0xE005, "star", ["star", "favourite"],
     "M500 60l124 300l324 26l-246 212l76 316l-278-170l-278 170l76-316l-246-212l324-26z"),
    (0xE006, "heart", ["heart", "love", "like"],
     "M500 900l-330-320c-150-150-100-420 120-440c90-5 160 40 210 110c50-70 120-115 210-110c220 20 270 290 120 440z"),
    (0xE007, "check", ["check", "done", "ok"], "M120 520l90-90l200 200l380-380l90 90l-470 470z"),
    (0xE008, "cross", ["cross", "close", "remove"],
     "M200 110l300 300l300-300l90 90l-300 300l300 300l-90 90l-300-300l-300 300l-90-90l300-300l-300-300z"),
    (0xE009, "plus", ["plus", "add"], "M440 120h120v320h320v120h-320v320h-120v-320h-320v-120h320z"),
    (0xE00A, "minus", ["minus", "subtract"], "M120 440h760v120h-760z"),
    (0xE00B, "arrow right", ["arrow", "right", "next"], "M100 430h560l-200-200l85-85l355 355l-355 355l-85-85l200-200h-560z"),
    (0xE00C, "ring", ["ring", "circle outline"],
     "M500 100a400 400 0 1 1 0 800a400 400 0 1 1 0 -800zM500 200a300 300 0 1 0 0 600a300 300 0 1 0 0 -600z", "evenodd"),
]


def from_own(glyphs, group):
    icons = []
    for entry in glyphs:
        code, name, keys, path = entry[:4]
        rule = entry[4] if len(entry) > 4 else "nonzero"
        icons.append(Icon(code, name, group, unique([name] + keys), own_svg(path, rule)))
    return icons


def slug(title):
    return re.sub(r"[^a-z0-9]+", "_", title.lower()).strip("_")


def unique(items):
    seen, out = set(), []
    for i in items:
        i = i.strip().replace(",", " ")
        if i and i not in seen:
            seen.add(i)
            out.append(i)
    return out


def index_xml(lib_name, sort_type, icons, entry_name):
    groups = {}
    for icon in icons:
        groups.setdefault(icon.group[0], icon.group[1])
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<IconLibrary>",
           '  <params OwnerType="CtSystem" SortType=%s Name=%s/>' % (quoteattr(sort_type), quoteattr(lib_name)),
           "  <groups>"]
    for key, title in groups.items():
        # No Chinese titles of our own: the English title stands in for them.
        out.append('    <group name=%s priority="0"><zhCN>%s</zhCN><enUS>%s</enUS></group>'
                   % (quoteattr(key), escape(title), escape(title)))
    out.append("  </groups>")
    out.append("  <items>")
    for icon in icons:
        out.append('    <item id=%s><group>%s</group><searchKey><zhCN></zhCN><enUS>%s</enUS><zhSpell></zhSpell>'
                   "</searchKey></item>" % (quoteattr(entry_name(icon)), escape(icon.group[0]),
                                             escape(",".join(icon.keys))))
    out.append("  </items>")
    out.append("</IconLibrary>")
    return "\n".join(out) + "\n"


def write_package(path, lib_name, sort_type, icons, entry_name, entry_bytes):
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("index.xml", index_xml(lib_name, sort_type, icons, entry_name))
        for icon in icons:
            z.writestr(entry_name(icon), entry_bytes(icon))
    os.replace(tmp, path)


def svg_entry(icon):
    return "%04X.svg" % icon.code


def render_png(font_path, icon, size=48):
    from PIL import Image, ImageDraw, ImageFont
    font = ImageFont.truetype(font_path, int(size * 0.8))
    image = Image.new("LA", (size, size), (0, 0))
    draw = ImageDraw.Draw(image)
    char = chr(icon.code)
    left, top, right, bottom = draw.textbbox((0, 0), char, font=font)
    draw.text(((size - (right - left)) / 2 - left, (size - (bottom - top)) / 2 - top), char, font=font,
              fill=(0, 255))
    buffer = io.BytesIO()
    image.save(buffer, "PNG", optimize=True)
    return buffer.getvalue()


LICENSES = {
    "fonts-font-awesome": "kxFontAwesome",
    "fonts-fork-awesome": "kxFreeIcon and the bitmap library free",
    "fonts-materialdesignicons-webfont": "kxiconfontA",
    "fonts-material-design-icons-iconfont": "kxIcoFont",
    "fonts-elusive-icons": "kxIcoMoonFree",
}
OWN_LICENSE = """The drawings of the libraries kxiconfontB, KxIonicons and kxFontCustom are
Plotvane's own (tools/make_icon_packages.py) and are distributed with Plotvane
under its licence.
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon_packages.py OUTPUT_FOLDER")
    out = sys.argv[1]
    svg_dir, png_dir, lic_dir = (os.path.join(out, d) for d in ("svg", "wireframe", "licenses"))
    for d in (svg_dir, png_dir, lic_dir):
        os.makedirs(d, exist_ok=True)

    fork_font = FONTS + "/truetype/fork-awesome/forkawesome-webfont.ttf"
    meta = fork_awesome_meta()
    fork = from_awesome(fork_font, "/usr/share/fonts-fork-awesome/css/fork-awesome.css", meta)
    libraries = [
        ("kxFreeIcon", "StMostTop", fork),
        ("kxFontAwesome", "StTop", from_awesome(FONTS + "/truetype/font-awesome/fontawesome-webfont.ttf",
                                                 "/usr/share/fonts-font-awesome/css/font-awesome.css", meta)),
        ("kxiconfontA", "StNone",
         from_post_names(FONTS + "/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf")),
        ("kxIcoFont", "StNone",
         from_ligatures(FONTS + "/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")),
        ("kxIcoMoonFree", "StNone", from_css_font("/usr/share/fonts-elusive-icons/fonts/elusiveicons-webfont.ttf",
                                                  "/usr/share/fonts-elusive-icons/css/elusive-icons.css", "el-")),
        ("kxiconfontB", "StNone", from_own(PERSON_GLYPHS, ("people", "People"))),
        ("KxIonicons", "StNone", from_own(PROFILE_GLYPHS, ("people", "People"))),
        ("kxFontCustom", "StNone", from_own(SHAPE_GLYPHS, ("shapes", "Shapes"))),
    ]
    for name, sort_type, icons in libraries:
        if not icons:
            sys.exit("no icons for " + name)
        write_package(os.path.join(svg_dir, name + ".vki2"), name, sort_type, icons, svg_entry,
                      lambda icon: icon.svg.encode("utf-8"))
        print("%-14s %5d icons" % (name, len(icons)))

    write_package(os.path.join(png_dir, "free.vki2"), "free", "StNone", fork, lambda icon: icon.name + ".png",
                  lambda icon: render_png(fork_font, icon))
    print("%-14s %5d icons" % ("free", len(fork)))

    for package, what in LICENSES.items():
        src = "/usr/share/doc/%s/copyright" % package
        with open(os.path.join(lic_dir, package + ".txt"), "w", encoding="utf-8") as f:
            f.write("Source of %s: the Debian package %s. Its copyright file follows.\n\n" % (what, package))
            f.write(open(src, encoding="utf-8").read())
    with open(os.path.join(lic_dir, "plotvane-own-icons.txt"), "w", encoding="utf-8") as f:
        f.write(OWN_LICENSE)


if __name__ == "__main__":
    main()
