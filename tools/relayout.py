#!/usr/bin/env python3
"""Moves the sources into the folders of the layer bands and rewrites every
path that names them: the quoted #include lines of src/, tests/, bench/ and
service/, and the folder and library names of the build files, scripts and
notes.

usage: tools/relayout.py move       git mv every file to its new folder
       tools/relayout.py rewrite    then rewrite includes and paths in place

A branch started before the move is brought over the same way: run both
steps on it, then rebase.

The two steps are two commits, so that git sees each file's move as a pure
rename and `git log --follow` and blame keep their history."""
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# Library folders, old to new, with the library's new name. A folder's
# own files move; its sub-folders have entries of their own.
LIBRARIES = [
    ("src/Platform/Rtl", "src/platform/rtl", "plv_rtl", "plv_platform_rtl"),
    ("src/Platform/Fmx", "src/platform/fmx", "plv_fmx", "plv_platform_fmx"),
    ("src/Platform/Net", "src/platform/net", "plv_net", "plv_platform_net"),
    ("src/Platform/Fmx/Host", "src/platform/widgethost", "plv_fmxhost", "plv_platform_widgethost"),
    ("src/Karvex", "src/base/core", "plv_karvex", "plv_base_core"),
    ("src/Karvex/Serial", "src/base/serial", "plv_serial", "plv_base_serial"),
    ("src/Libs/QxLib", "src/base/utils", "plv_qxlib", "plv_base_utils"),
    ("src/PCommon/Consts", "src/base/options", "plv_consts", "plv_base_options"),
    ("src/PCommon/Language", "src/base/texts", "plv_language", "plv_base_texts"),
    ("src/PCommon/Instances", "src/base/instances", "plv_instances", "plv_base_instances"),
    ("src/Karvex/Http", "src/base/web", "plv_http", "plv_base_web"),
    ("src/components", "src/model/components", "plv_components", "plv_model_components"),
    ("src/interactions", "src/model/interactions", "plv_interactions", "plv_model_interactions"),
    ("src/PCommon/Pages", "src/model/document", "plv_pages", "plv_model_document"),
    ("src/maps/flowchart", "src/model/flowchart", "plv_flowchart", "plv_model_flowchart"),
    ("src/maps/mindmap", "src/model/mindmap", "plv_mindmap", "plv_model_mindmap"),
    ("src/libraries/icons", "src/model/icons", "plv_icons", "plv_model_icons"),
    ("src/export/html", "src/model/htmlexport", "plv_htmlexport", "plv_model_htmlexport"),
    ("src/PCommon/Sharing", "src/model/sharing", "plv_sharing", "plv_model_sharing"),
    ("src/Libs/QxComs", "src/ui/controls", "plv_qxcoms", "plv_ui_controls"),
    ("src/Karvex/Framework", "src/ui/presenters", "plv_framework", "plv_ui_presenters"),
    ("src/editor", "src/ui/editor", "plv_editor", "plv_ui_editor"),
    ("src/panels", "src/ui/panels", "plv_panels", "plv_ui_panels"),
    ("src/panels/props", "src/ui/props", "plv_props", "plv_ui_props"),
    ("src/PCommon/Access", "src/ui/accounts", "plv_access", "plv_ui_accounts"),
    ("src/PCommon/Access/Presenter", "src/ui/accountviews", "plv_access_views", "plv_ui_accountviews"),
    ("src/libraries/icons/panel", "src/ui/iconpanel", "plv_iconpanel", "plv_ui_iconpanel"),
    ("src/maps/flowchartview", "src/ui/flowchart", "plv_flowchartview", "plv_ui_flowchart"),
    ("src/maps/mindmapview", "src/ui/mindmap", "plv_mindmapview", "plv_ui_mindmap"),
    ("src/export/options", "src/ui/htmloptions", "plv_htmloptions", "plv_ui_htmloptions"),
    ("src/export", "src/ui/export", "plv_export", "plv_ui_export"),
    ("src/preview", "src/ui/preview", "plv_preview", "plv_ui_preview"),
    ("src/preview/views", "src/ui/previewviews", "plv_previewviews", "plv_ui_previewviews"),
    ("src/PCommon/Sharing/Views", "src/ui/sharing", "plv_sharing_views", "plv_ui_sharing"),
    ("src/shell", "src/app", "plv_shell", "plv_app"),
]

# Other folders whose files move (programs beside a library, the tests).
FOLDERS = [
    ("src/export/html/cli", "src/model/htmlexport/cli"),
    ("tests/Platform/Rtl", "tests/platform/rtl"),
    ("tests/Platform/Fmx", "tests/platform/fmx"),
    ("tests/Platform/Net", "tests/platform/net"),
    ("tests/Karvex", "tests/base/core"),
    ("tests/Karvex/Serial", "tests/base/serial"),
    ("tests/Karvex/Http", "tests/base/web"),
    ("tests/Karvex/Framework", "tests/ui/presenters"),
    ("tests/Libs/QxLib", "tests/base/utils"),
    ("tests/Libs/QxComs", "tests/ui/controls"),
    ("tests/PCommon/Consts", "tests/base/options"),
    ("tests/PCommon/Language", "tests/base/texts"),
    ("tests/PCommon/Instances", "tests/base/instances"),
    ("tests/PCommon/Instances/child", "tests/base/instances/child"),
    ("tests/PCommon/Pages", "tests/model/document"),
    ("tests/PCommon/Sharing", "tests/model/sharing"),
    ("tests/PCommon/Access", "tests/ui/accounts"),
    ("tests/components", "tests/model/components"),
    ("tests/components/tables", "tests/model/components/kinds/tables"),
    ("tests/interactions", "tests/model/interactions"),
    ("tests/maps/flowchart", "tests/model/flowchart"),
    ("tests/maps/mindmap", "tests/model/mindmap"),
    ("tests/maps/flowchartview", "tests/ui/flowchart"),
    ("tests/libraries/icons", "tests/model/icons"),
    ("tests/export/html", "tests/model/htmlexport"),
    ("tests/export", "tests/ui/export"),
    ("tests/editor", "tests/ui/editor"),
    ("tests/panels", "tests/ui/panels"),
    ("tests/preview", "tests/ui/preview"),
    ("tests/shell", "tests/app"),
    ("tests/shell/child", "tests/app/child"),
]

# Test programs are named for the folder they test.
TEST_PROGRAMS = [
    ("test_rtl", "test_platform_rtl"), ("test_fmx", "test_platform_fmx"), ("test_net", "test_platform_net"),
    ("test_karvex", "test_base_core"), ("test_serial", "test_base_serial"), ("test_qxlib", "test_base_utils"),
    ("test_consts", "test_base_options"), ("test_language", "test_base_texts"),
    ("test_instances", "test_base_instances"), ("test_http", "test_base_web"),
    ("test_components", "test_model_components"), ("test_tables", "test_model_tables"),
    ("test_interactions", "test_model_interactions"), ("test_pages", "test_model_document"),
    ("test_flowchart", "test_model_flowchart"), ("test_mindmap", "test_model_mindmap"),
    ("test_icons", "test_model_icons"), ("test_htmlexport", "test_model_htmlexport"),
    ("test_sharing", "test_model_sharing"), ("test_qxcoms", "test_ui_controls"),
    ("test_framework", "test_ui_presenters"), ("test_editor", "test_ui_editor"), ("test_panels", "test_ui_panels"),
    ("test_access", "test_ui_accounts"), ("test_flowchartview", "test_ui_flowchart"),
    ("test_export", "test_ui_export"), ("test_preview", "test_ui_preview"), ("test_shell", "test_app"),
]

# The component kinds by family; every other source of the component
# library is its core.
KIND_FAMILIES = {
    "buttons": ["UVellComExtsButton", "UVellComExtsCheckBox"],
    "texts": ["UVellComExtsLabels", "UVellComExtsTipSearchAlert"],
    "inputs": ["UVellComExtsExtended", "UVellComExtsSlider", "UVellComExtsTimer", "UVellCompositeComboBox"],
    "lists": ["UVellComExtsLists", "UVellComExtsMenus", "UVellComExtsTree", "UVellComExtsSiteMap", "UVellTreeNodes"],
    "tabs": ["UVellComExtsTabs", "UVellComExtsPageControl"],
    "icons": ["UVellComExtsIcons", "UVellComExtsIconButton"],
    "shapes": ["UVellComExtsShapes", "UBaseShape", "UVellComExtsConnectors", "UVellComExtsComments"],
    "containers": ["UVellPanel", "UVellPopupPanels", "UVellPopupPanelBase", "UVellPopupPlacement",
                   "UVellRepeater", "UVellRepeaterDelete", "UVellRepeaterGaps", "UVellRepeaterGrid",
                   "UVellRepeaterMirror", "UVellRepeaterPaste", "UVellRepeaterStructure", "UVellContentPanel",
                   "UVellScrollArea", "UVellScrollView", "UVellStackPanel", "UVellCreateChildableGroup",
                   "UVellComExtsLayout", "UVellComExtsWindows"],
    "tables": ["UVellComExtsGrids", "UVellComExtsDataGrid", "UVellDataGridModel", "UVellTableMatrix",
               "UVellTableModel", "UVellTablePropertyService", "UVellTableSelectorService",
               "UVellTableStructureService"],
    "charts": ["UVellComExtsCharts", "UVellChartText"],
    "devices": ["UVellComExtsDeviceShells", "UShellBox", "UDeviceBarPlacement"],
    "mobile": ["UVellComExtsActionBars", "UVellComExtsAvatar", "UVellComExtsMobileInputs",
               "UVellComExtsMobileLists", "UVellComExtsMobilePictures", "UVellComExtsMobileSlider",
               "UVellComExtsSwitches", "UVellComRapid"],
    "pictures": ["UVellComExtsImage", "UVellComExtsGif", "UVellComExtsGraffiti", "UVellComExtsCoverFlow",
                 "UVellImageCarousel", "UVellImageSlider", "UVellSlideIndicators", "UVellSliderIndicator",
                 "UVellComExtsPictures", "UVellQRCodeImage"],
    "older": ["UVellComExtsOlder"],
}

CODE = (".h", ".cpp", ".inc")
TEXT = CODE + (".txt", ".cmake", ".sh", ".py", ".md", ".note")


def folder_map():
    pairs = [(old, new) for old, new, _, _ in LIBRARIES] + FOLDERS
    return dict(pairs)


def kind_unit_folders():
    units = {}
    for family, names in KIND_FAMILIES.items():
        for name in names:
            units[name] = "src/model/components/kinds/" + family
    return units


def new_path(path):
    """The path a file of the old tree has in the new one (itself if it stays)."""
    folder, name = os.path.split(path)
    if folder == "src/components":
        unit = name.rsplit(".", 1)[0]
        return os.path.join(kind_unit_folders().get(unit, "src/model/components/core"), name)
    mapped = folder_map().get(folder)
    return os.path.join(mapped, name) if mapped else path


def tracked():
    out = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return out.split()


def move():
    for path in tracked():
        target = new_path(path)
        if target != path:
            os.makedirs(os.path.join(ROOT, os.path.dirname(target)), exist_ok=True)
            subprocess.run(["git", "mv", path, target], cwd=ROOT, check=True)


def old_path(path):
    """The path a file of the new tree had in the old one."""
    folder, name = os.path.split(path)
    if folder == "src/model/components/core" or folder.startswith("src/model/components/kinds/"):
        return os.path.join("src/components", name)
    back = {new: old for old, new in folder_map().items()}
    return os.path.join(back[folder], name) if folder in back else path


def moved_files():
    """Old path to new path of every file of the tree."""
    return {old_path(path): path for path in tracked()}


def include_rewriter(forward):
    new_by_old = forward
    old_set = set(forward)

    def resolve(including_old, spelled):
        here = os.path.dirname(including_old)
        options = [os.path.normpath(os.path.join(here, spelled))]
        if including_old.startswith(("tests/", "bench/")):
            options.append(os.path.normpath(os.path.join("tests", spelled)))
        options.append(os.path.normpath(os.path.join("src", spelled)))
        for index, candidate in enumerate(options):
            if candidate in old_set:
                return candidate, index == 0
        return None, False

    def spell(including_new, target_new, relative, spelled):
        here = os.path.dirname(including_new)
        if relative and (os.path.normpath(os.path.join(here, spelled)) == target_new):
            return spelled
        if relative and "/" not in spelled and os.path.dirname(target_new) == here:
            return spelled
        if relative and spelled.startswith(".."):
            return os.path.relpath(target_new, here)
        if target_new.startswith("src/"):
            return target_new[len("src/"):]
        if target_new.startswith("tests/"):
            if os.path.dirname(target_new) == here:
                return os.path.basename(target_new)
            return target_new[len("tests/"):]
        return os.path.relpath(target_new, here)

    pattern = re.compile(r'^(\s*#\s*include\s+")([^"]+)(")', re.M)

    def rewrite(including_old, text):
        including_new = new_by_old.get(including_old, including_old)

        def one(match):
            target_old, relative = resolve(including_old, match.group(2))
            if target_old is None:
                return match.group(0)
            target_new = new_by_old[target_old]
            return match.group(1) + spell(including_new, target_new, relative, match.group(2)) + match.group(3)

        return pattern.sub(one, text)

    return rewrite


def path_rewriter():
    """Folder paths and library names as the build files, scripts and notes
    spell them, longest first so that a folder inside another is taken whole."""
    pairs = sorted(folder_map().items(), key=lambda pair: -len(pair[0]))
    names = sorted(((old, new) for _, _, old, new in LIBRARIES), key=lambda pair: -len(pair[0]))
    folder_patterns = [(re.compile(r"(?<![\w.-])src/components/(\w+)\.(cpp|h)"), None)]
    folder_patterns += [(re.compile(r"(?<![\w.-])" + re.escape(old) + r"(?=[/\s\"'`)*,.:]|$)", re.M), new)
                        for old, new in pairs]
    name_patterns = [(re.compile(r"\b" + re.escape(old) + r"\b"), new) for old, new in names]

    def component_file(match):
        return new_path("src/components/%s.%s" % (match.group(1), match.group(2)))

    def rewrite(text, build_file=False):
        if build_file:
            for old, new in TEST_PROGRAMS:
                # Sharded programs run as name_0, name_1, ...
                text = re.sub(r"\b" + re.escape(old) + r"(?=\b|_(\d+|quit)\b)", new, text)
        for pattern, new in folder_patterns:
            text = pattern.sub(new if new is not None else component_file, text)
        for pattern, new in name_patterns:
            text = pattern.sub(new, text)
        return text

    return rewrite


def rewrite():
    forward = moved_files()
    back = {new: old for old, new in forward.items()}
    includes = include_rewriter(forward)
    paths = path_rewriter()
    for path in tracked():
        if not path.endswith(TEXT) and os.path.basename(path) != "CMakeLists.txt":
            continue
        if path == "tools/relayout.py" or path.startswith("tests/fuzz/regressions/"):
            continue
        full = os.path.join(ROOT, path)
        with open(full, encoding="utf-8") as handle:
            text = handle.read()
        changed = text
        if path.endswith(CODE):
            changed = includes(back.get(path, path), changed)
        changed = paths(changed, os.path.basename(path) == "CMakeLists.txt")
        if changed != text:
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(changed)


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in ("move", "rewrite"):
        sys.exit(__doc__)
    move() if sys.argv[1] == "move" else rewrite()
