#!/usr/bin/env python3
"""Writes the generated seeds of the fuzz targets into tests/fuzz/regressions:
a page holding one component of every kind and a Text Area with one long
word, the same components as a pasted sheet, a small project of two pages
made of them, and the options seed in the serializer's XML form. Every seed stays a
few kilobytes. They are committed; run this again only to change them.
"""
import json
import os
import struct
import sys
import zlib
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fuzz", "regressions")

# The kinds the component factory knows, but the parts that only live inside
# another component.
KINDS = ("__group__ PopupPanel HoverPanel StackPanel ScrollView Panel CanEmptyGroup AlertWindow PopupMenu "
         "ImageSlider SlidingDrawer Arrow Line Button Label Shape Menu Alert HRule VRule Icon Image Gif "
         "TextInput RedX BreadCrumbs List ToolTip QRCode Link Switch Webcam HSplitter VSplitter Slider "
         "TextArea CheckBox RadioButton CallOut Calendar Media_Control ModalScreen PieChart ScratchOut "
         "CoverFlow VolumeSlider VideoPlayer ColorPicker GroupBox HorizontalScrollBar VerticalScrollbar "
         "ProgressBar BigTitle ButtonBar HCurly VCurly IconButton IconButtonCommon StickyNote Map Search "
         "ComboBox LinkBar NumericStepper VerticalTabBar DateTimePicker IconLabel MenuBar Tab "
         "RadioButtonGroup HSlider VSlider LetterNavigation LineChart BrowserWindow TextField Spinner "
         "ScopeBar IconBar LabelTextInput SiteMap AlarmIcon TableView Graffiti Tabs Tree IPad TabletPC IPhone "
         "Phone SwitchIOS NavigationBar QuickContact Keyboard TimePicker PageControl ColumnChart TitleWindow "
         "BarChart Accordion CheckBoxGroup PointyButton Subtitle HotSpot DataGrid EditToolbar "
         "FormattingToolbar Form CircleProgressBar ScrollArea ImageCarousel ImageBackground Border TopField "
         "BottomField Android PageControlEx").split()

# Below the grid of one component of each kind, eight to a row.
BOTTOM = 10 + (len(KINDS) + 7) // 8 * 70
HEIGHT = BOTTOM + 220

# Longer than one layout of a paragraph takes at once, short enough to keep the seed small.
LONG_WORD = "w" * 6000


def controls():
    out = []
    for i, kind in enumerate(KINDS):
        x, y = 10 + (i % 8) * 120, 10 + (i // 8) * 70
        out.append('<control controlID="K%d" controlTypeID="%s" x="%d" y="%d" w="110" h="60" zOrder="%d">'
                   '<text>%s %d</text></control>' % (i, kind, x, y, i, kind, i))
    out.append('<control controlID="LONG" controlTypeID="TextArea" x="10" y="%d" w="300" h="200" zOrder="%d">'
               '<text>%s</text></control>' % (BOTTOM, len(KINDS), LONG_WORD))
    out.append('<control controlID="G1" controlTypeID="__group__" x="400" y="%d" w="200" h="120" zOrder="%d">'
               '<groupChildrenDescriptors>'
               '<control controlID="G1A" controlTypeID="Button" x="0" y="0" w="90" h="40" zOrder="0"><text>In a group</text></control>'
               '<control controlID="G1B" controlTypeID="TextArea" x="0" y="50" w="200" h="70" zOrder="1"><text>%s</text></control>'
               '</groupChildrenDescriptors></control>' % (BOTTOM, len(KINDS) + 1, "x" * 300))
    return "\n".join(out)


def page_xml(page_id=None):
    ident = ' ID="%s" platform="MtWeb"' % page_id if page_id else ""
    return ('<vellup version="5.0" minAllowVersion="5.0"%s measureW="1000" measureH="%d" defaultW="1000" '
            'defaultH="%d">\n<controls>\n%s\n</controls>\n</vellup>\n' % (ident, HEIGHT, HEIGHT, controls()))


def sheet_xml():
    tag = "vellupform_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801"
    return '<%s pageID="P1" projectID="X" platform="MtWeb">\n%s\n</%s>\n' % (tag, controls(), tag)


P1 = "11111111-1111-1111-1111-111111111111"
P2 = "22222222-2222-2222-2222-222222222222"

INDEX = """<project version="2.9" name="Seed" ID="ABCDEF01-2345-6789-ABCD-EF0123456789">
  <params>
    <pageParam version="5.0" minAllowVersion="5.0"/>
    <projectParam version="2.9" minAllowVersion="2.9" platform="MtWeb" pageSize="(1000,%d)" backgroundColor="4294967295" fontSize="14" fontFamily="Arial" projectType="ptPersonalProject" isShowTitleIndex="False"/>
    <previewParam version="1.0"/>
    <colorParam version="1.0"/>
  </params>
  <pages>
    <page name="Every kind" ID="%s" expanded="False" code="AAAAAAAAAA" thumbCode="AAAAAAAAAA" isLastOpen="True" status="psBlue" isfolder="False" isshownode="True"/>
    <page name="Small" ID="%s" expanded="False" code="BBBBBBBBBB" thumbCode="BBBBBBBBBB" status="psWhite" isfolder="False" isshownode="True"/>
  </pages>
  <trash/>
  <deletes/>
  <masters/>
  <images/>
</project>
""" % (HEIGHT, P1, P2)

SMALL_PAGE = ('<vellup version="5.0" minAllowVersion="5.0" ID="%s" platform="MtWeb"><controls>'
              '<control controlID="S1" controlTypeID="Button" x="10" y="10" w="100" h="40" zOrder="0"><text>Next</text></control>'
              '<control controlID="S2" controlTypeID="TextArea" x="10" y="60" w="200" h="100" zOrder="1"><text>Two words</text></control>'
              '</controls></vellup>\n' % P2)


def write_zip(path, entries):
    body, central = b"", b""
    for name, raw in entries:
        z = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = z.compress(raw) + z.flush()
        crc = zlib.crc32(raw) & 0xFFFFFFFF
        encoded = name.encode()
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 1 << 11, 8, 0, 0x5821, crc, len(packed), len(raw),
                            len(encoded), 0) + encoded + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 1 << 11, 8, 0, 0x5821, crc, len(packed),
                               len(raw), len(encoded), 0, 0, 0, 0, 0, offset) + encoded
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
    write(path, body + central + end)


def write(path, data):
    if isinstance(data, str):
        data = data.encode()
    with open(path, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (os.path.relpath(path, OUT), len(data)))


def options_xml():
    """The JSON options seed written as the serializer writes XML: elements
    named after the members, list items named item, the root after its type."""
    with open(os.path.join(OUT, "options", "seed-fresh.vko"), encoding="utf-8") as f:
        options = json.load(f)

    def element(name, value, depth):
        pad = "  " * depth
        if isinstance(value, dict):
            inner = "".join(element(k, v, depth + 1) for k, v in value.items())
            return "%s<%s>\n%s%s</%s>\n" % (pad, name, inner, pad, name)
        if isinstance(value, list):
            inner = "".join(element("item", v, depth + 1) for v in value)
            return "%s<%s>\n%s%s</%s>\n" % (pad, name, inner, pad, name)
        text = "True" if value is True else "False" if value is False else str(value)
        return "%s<%s>%s</%s>\n" % (pad, name, escape(text), name)

    return '<?xml version="1.0"?>\n' + element("TAppOption", options, 0)


def main():
    write(os.path.join(OUT, "page", "seed-every-kind.xml"), page_xml())
    write(os.path.join(OUT, "clipboard", "seed-every-kind-sheet.xml"), sheet_xml())
    write_zip(os.path.join(OUT, "project", "seed-every-kind.vd"), [
        ("Main.vdk", INDEX.encode()),
        ("VBX/%s.vbx" % P1, page_xml(P1).encode()),
        ("VBX/%s.vbx" % P2, SMALL_PAGE.encode()),
    ])
    write(os.path.join(OUT, "options", "seed-fresh.xml"), options_xml())
    return 0


if __name__ == "__main__":
    sys.exit(main())
