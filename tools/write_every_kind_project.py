#!/usr/bin/env python3
"""Writes a project archive holding every registered component kind, as a
writer other than Plotvane would: each kind's "control" element is made here
from the documented field lists of the page format (the base values, the
text values, the kind's own default-data members), never from our writer.

Each own member is written with a value other than its default (a number
one more, a colour of another hue, a Boolean flipped), the base values
"opacity" 0.8, "alias" and "remarkText", and text kinds a font, a text of
three lines and a text size. Single-precision values are written as the
format writes them: widened to double and given with 15 significant digits
(0.8 as 0.800000011920929). The table carries a grid of its own: rows,
columns and cells as the table model's XML form lists them.

The output is committed as tests/fixtures/archives/every-kind-foreign.vd;
run this again only to change it:

    python3 tools/write_every_kind_project.py tests/fixtures/archives/every-kind-foreign.vd
"""
import struct
import sys
import zipfile
from urllib.parse import quote_plus

# The default-data entries: kind -> (base entry, own members in order).
DEFAULTS = {
    "ComBase": (None, [["color", "0xFFFFFFFF"], ["borderColor", "0xFF666666"], ["borderVisible", True], ["status", "MsEnabled"], ["opacity", 1], ["isAutoSize", False], ["locked", False], ["sizeLocked", False], ["canMove", True], ["remarkText", ""], ["externalURL", ""], ["isCommentCom", False], ["isShow", True], ["alias", ""], ["caption", ""], ["verticalScrollbarShow", False], ["verticalScrollbarProgress", 0], ["horizontalScrollbarShow", False], ["horizontalScrollbarProgress", 0], ["rotation", 0], ["UseShadowEffect", False], ["ShadowOffset", 3], ["ShadowBlur", 0.5], ["ShadowColor", "0xFF000000"], ["ShadowAngle", 45]]),
    "ComTextBase": ("ComBase", [["textFontFamily", ""], ["useDefaultTextSize", True], ["textStyles", "[]"], ["textAlign", "HaLeft"], ["textVAlign", "VaMiddle"], ["textColor", "0xFF000000"], ["textSize", 12], ["selectedIndex", 0], ["selectedColor", "0xFF41C7DB"], ["lineSpacingMultiple", 1], ["text", ""], ["textWordWrap", True], ["textPadding", 0]]),
    "__group__": ("ComBase", []),
    "Button": ("ComTextBase", [["textAlign", "HaCenter"], ["textSize", 14], ["radius", 6], ["radiusIsPercent", False], ["buttonStatus", "BsNormal"], ["thickness", 1], ["isAutoTextColor", False]]),
    "Shape": ("ComTextBase", [["dashMode", "SdSolid"], ["shapeBorderType", "SbRectangle"], ["triangleType", "TdZero"], ["thickness", 1], ["radiusIsPercent", False], ["radius", 0], ["textAlign", "HaCenter"], ["borderMode", "[bmLeft,bmTop,bmRight,bmBottom]"]]),
    "Circle": ("Shape", []),
    "Polygon": ("ComBase", []),
    "Triangle": ("ComBase", [["triangleType", "ttNormal"], ["triangleDirection", "TdZero"], ["thickness", 1], ["dashMode", "SdSolid"]]),
    "Icon": ("ComBase", [["color", "0xFF666666"], ["URL", ""], ["flipHorizontal", False], ["flipVertical", False], ["rotationAngle", "TdZero"]]),
    "Image": ("ComBase", [["borderVisible", False], ["flipHorizontal", False], ["flipVertical", False], ["rotationAngle", "TdZero"], ["URL", ""], ["fitMode", "fmStretch"], ["clipShapeType", "SbRectangle"], ["showText", True], ["radius", 0], ["radiusIsPercent", False]]),
    "CoverFlow": ("ComBase", [["URL", ""]]),
    "Gif": ("ComBase", [["URL", ""]]),
    "Label": ("ComTextBase", [["isAutoSize", True], ["textSize", 14], ["color", "0x00000000"]]),
    "TextInput": ("ComTextBase", [["canInput", True], ["inputModel", "emText"], ["placeHolder", ""], ["textVAlign", "VaMiddle"], ["textSize", 14], ["radius", 0], ["radiusIsPercent", False]]),
    "LabelTextInput": ("ComTextBase", [["textVAlign", "VaTop"], ["textDirection", "tdLeft"], ["radius", 0], ["radiusIsPercent", False]]),
    "TextArea": ("ComTextBase", [["textSize", 14], ["textVAlign", "VaTop"], ["borderVisible", False], ["color", "0x00FFFFFF"]]),
    "RadioButton": ("ComTextBase", [["textSize", 14], ["textVAlign", "VaTop"], ["textDirection", "tdRight"], ["state", "MfSelected"], ["size", 15]]),
    "RadioButtonGroup": ("ComTextBase", [["textVAlign", "VaTop"], ["textDirection", "tdRight"], ["rowGap", 10], ["columnGap", 10], ["columnCount", 1], ["size", 13], ["itemHeight", 16]]),
    "CheckBox": ("ComTextBase", [["state", "MfSelected"], ["textDirection", "tdRight"], ["gap", 5], ["size", 13], ["textSize", 14]]),
    "CheckBoxGroup": ("ComTextBase", [["textSize", 14], ["rowGap", 10], ["columnGap", 10], ["textDirection", "tdRight"], ["size", 13], ["itemHeight", 19], ["columnCount", 1], ["selectedIndex", -1], ["textVAlign", "VaTop"]]),
    "IconButton": ("ComBase", [["size", 24], ["buttonStyle", "buttonStyle"], ["iconColor", "0xFF444444"], ["rotationAngle", "TdZero"], ["FlipHorizontal", False], ["FlipVertical", False]]),
    "IconLabel": ("ComTextBase", [["iconDirection", "MiTextBottom"], ["size", 24], ["rotationAngle", "TdZero"], ["FlipHorizontal", False], ["FlipVertical", False]]),
    # The default entry says "size", but the kind writes its size as "Size"
    # (a float, always written): the entry's key never matches.
    "AlarmIcon": ("ComBase", [["size", 28], ["rotationAngle", "TdZero"], ["FlipHorizontal", False], ["FlipVertical", False]]),
    "HSlider": ("ComBase", [["sliderColor", "0xFF666666"], ["trackColor", "0xFF666666"], ["progress", 30], ["sliderShapeType", "SIncisive"], ["state", "MsEnabled"]]),
    "VSlider": ("ComBase", [["sliderColor", "0xFF666666"], ["trackColor", "0xFF666666"], ["progress", 30], ["sliderShapeType", "SIncisive"], ["state", "MsEnabled"]]),
    "Tree": ("ComTextBase", [["textVAlign", "VaTop"], ["borderStyle", False], ["iconSize", 13], ["iconColor", "0xFF666666"], ["iconStyle", "isSquare"], ["iconVisible", True], ["itemHeight", 32], ["checkboxvisible", False], ["treelinevisible", False]]),
    "IPad2": ("ComBase", [["direction", "SmVert"], ["color", "0xFFF8F9F9"], ["borderColor", "0xFF999999"]]),
    "TabletPC2": ("ComBase", [["direction", "SmVert"], ["color", "0xFFF8F9F9"], ["borderColor", "0xFF999999"]]),
    "IPhone2": ("ComBase", [["direction", "SmVert"], ["color", "0xFFF8F9F9"], ["borderColor", "0xFF999999"], ["isTransparent", False], ["fullScreen", False]]),
    "Android": ("ComBase", [["direction", "SmVert"], ["color", "0xFFF8F9F9"], ["borderColor", "0xFF999999"], ["isTransparent", False], ["fullScreen", False]]),
    "IPad": ("ComBase", [["direction", "SmVert"]]),
    "TabletPC": ("ComBase", [["direction", "SmVert"]]),
    "IPhone": ("ComBase", [["direction", "SmVert"], ["phoneType", "PtAllWhite"], ["isTransparent", False], ["fullScreen", False]]),
    "Phone": ("ComBase", [["direction", "SmVert"], ["phoneType", "PtAllWhite"], ["isTransparent", False], ["fullScreen", False]]),
    "PageControl": ("ComBase", []),
    "PageControlEx": ("ComBase", [["gap", 30], ["size", 10], ["columnCount", 5], ["selectedIndex", 3], ["shapeType", "stRound"], ["color", "0xFF999999"], ["selectedColor", "0xFF41C7DB"], ["borderVisible", False]]),
    "ColumnChart": ("ComBase", []),
    "ColumnChartEx": ("ComTextBase", [["textVAlign", "VaTop"], ["axisvisible", True], ["borderStyle", True]]),
    "BarChart": ("ComBase", []),
    "BarChartEx": ("ComTextBase", [["textVAlign", "VaTop"], ["axisvisible", True], ["borderStyle", True]]),
    "PieChart": ("ComBase", []),
    "PieChartEx": ("ComTextBase", [["textVAlign", "VaTop"], ["axisvisible", True], ["borderStyle", True]]),
    "LineChart": ("ComBase", []),
    "LineChartEx": ("ComTextBase", [["textVAlign", "VaTop"], ["axisvisible", True], ["borderStyle", True]]),
    "Graffiti": ("ComBase", [["color", "0xFFFF0000"], ["isCommentCom", True], ["strokeThickness", 6], ["pointList", ""]]),
    "Line": ("ComTextBase", [["color", "0xFF666666"], ["textAlign", "HaCenter"], ["textVAlign", "VaTop"], ["controlPoint", ""], ["startPoint", ""], ["endPoint", ""], ["thickness", 1], ["dashMode", "SdSolid"], ["textBackgroundColor", "0xFFFFFFFF"], ["textBorderColor", "0xFF666666"], ["showStartArrow", 0], ["showEndArrow", 0], ["isCurved", True], ["isTextPosCenter", True]]),
    "Arrow": ("ComTextBase", [["isCommentCom", True], ["color", "0xFF666666"], ["textAlign", "HaCenter"], ["textVAlign", "VaTop"], ["controlPoint", ""], ["startPoint", ""], ["endPoint", ""], ["thickness", 1], ["dashMode", "SdSolid"], ["textBackgroundColor", "0xFFFFFFFF"], ["textBorderColor", "0xFF666666"], ["showStartArrow", 0], ["showEndArrow", 0], ["isCurved", False], ["isTextPosCenter", True]]),
    "StickyNote": ("ComTextBase", [["color", "0xFFF1C232"], ["isCommentCom", True], ["textVAlign", "VaTop"], ["isShowTabBar", True]]),
    "CallOut": ("ComTextBase", [["isCommentCom", True], ["textVAlign", "VaTop"]]),
    "HCurly": ("ComTextBase", [["color", "0xFF666666"], ["isCommentCom", True], ["textAlign", "HaCenter"], ["textVAlign", "VaTop"], ["direction", "DrTop"]]),
    "VCurly": ("ComTextBase", [["color", "0xFF666666"], ["isCommentCom", True], ["textAlign", "HaCenter"], ["textVAlign", "VaTop"], ["direction", "DrLeft"]]),
    "RedX": ("ComBase", [["isCommentCom", True]]),
    "ScratchOut": ("ComBase", [["isCommentCom", True]]),
    "DataGrid": ("ComTextBase", [["textVAlign", "VaTop"], ["showVLine", True], ["showHLine", False], ["showHeader", True], ["interlaceColor", "0xFFEEEEEE"], ["itemHeight", 25], ["isInterlace", True], ["separatorColor", "0xFF666666"], ["headerHeight", 22], ["headerColor", "0xFF999999"], ["headerTextColor", "0xFF000000"], ["columnRatio", ""]]),
    "HotSpot": ("ComBase", []),
    "BreadCrumbs": ("ComTextBase", [["textColor", "0xFF256BA9"], ["textVAlign", "VaTop"], ["gap", 12]]),
    "List": ("ComTextBase", [["textVAlign", "VaTop"], ["textPadding", 10], ["itemHeight", 25], ["isInterlace", False], ["interlaceColor", "0xFFEEEEEE"], ["separatorColor", "0xFF666666"], ["selectedTextColor", "0xFF000000"], ["showSeparator", False]]),
    "ToolTip": ("ComTextBase", [["textAlign", "HaCenter"], ["tipCornerDirection", "AdLeftBottom"]]),
    "Link": ("ComTextBase", [["isAutoSize", True], ["textColor", "0xFF0E6C9C"], ["textVAlign", "VaTop"], ["textStyles", "[fsUnderline]"]]),
    "LinkBar": ("ComTextBase", [["color", "0xFF666666"], ["textColor", "0xFF085394"], ["textVAlign", "VaTop"], ["gap", 12]]),
    "ModalScreen": ("ComBase", [["color", "0x66000000"]]),
    "ColorPicker": ("ComBase", [["color", "0xFF2B78E4"]]),
    "NumericStepper": ("ComTextBase", [["textVAlign", "VaTop"]]),
    "DateTimePicker": ("ComTextBase", [["textVAlign", "VaTop"]]),
    "Menu": ("ComTextBase", [["textVAlign", "VaTop"], ["itemHeight", 25], ["separatorColor", "0xFF666666"]]),
    "MenuBar": ("ComTextBase", [["textVAlign", "VaTop"]]),
    "SiteMap": ("ComTextBase", [["textVAlign", "VaTop"]]),
    "CircleProgressBar": ("ComTextBase", [["textVAlign", "VaTop"], ["value", 70], ["thickness", 5], ["indicatorColor", "0xFF41C7DB"], ["trackColor", "0xFFDDDDDD"]]),
    "ProgressBar": ("ComTextBase", [["progress", 30], ["barStyle", "MfBar"], ["indicatorColor", "0xFF999999"], ["trackColor", "0xFFFFFFFF"]]),
    "ButtonBar": ("ComTextBase", [["color", "0x00FFFFFF"], ["textVAlign", "VaTop"], ["thickness", 1], ["showHover", False], ["hoveredColor", "0x4041C7D6"], ["selectedTextColor", "0xFF000000"]]),
    "Search": ("ComTextBase", [["state", "CsEnabled"], ["radius", 100], ["radiusIsPercent", True], ["textDirection", "tdRight"]]),
    "Alert": ("ComTextBase", [["textAlign", "HaCenter"], ["textVAlign", "VaTop"], ["selection", "MBNone"]]),
    "ComboBox": ("ComTextBase", [["textVAlign", "VaTop"], ["state", "MsEnabled"], ["unfolded", False], ["baseHeight", 36]]),
    "CompositeComboBox": ("ComBase", [["rowCount", 5], ["canInput", False], ["baseHeight", 39], ["textColor", "0xFF000000"], ["textSize", 12], ["textStyles", "[]"]]),
    "Form": ("ComTextBase", [["gap", 10]]),
    "QRCode": ("ComBase", []),
    "Calendar": ("ComBase", []),
    "VolumeSlider": ("ComBase", []),
    "VideoPlayer": ("ComBase", []),
    "Media_Control": ("ComBase", []),
    "FormattingToolbar": ("ComBase", []),
    "EditToolbar": ("ComBase", []),
    "Map": ("ComBase", []),
    "HSplitter": ("ComBase", []),
    "VSplitter": ("ComBase", []),
    "HRule": ("ComBase", [["color", "0xFF666666"], ["thickness", 2], ["dashMode", "SdSolid"]]),
    "VRule": ("ComBase", [["color", "0xFF666666"], ["thickness", 2], ["dashMode", "SdSolid"]]),
    "VerticalScrollbar": ("ComBase", [["progress", 0]]),
    "HorizontalScrollBar": ("ComBase", [["progress", 0]]),
    "GroupBox": ("ComTextBase", []),
    "Tab": ("ComTextBase", [["textVAlign", "VaTop"], ["selectedColor", "0xFFFFFFFF"], ["direction", "VdTop"], ["tabPosition", "HaLeft"], ["tabStyle", "csSquare"], ["radius", 0], ["tabColor", "0xFFDDDDDD"], ["tabEdge", 0], ["tabHeight", 18], ["tabWidth", 0]]),
    "VerticalTabBar": ("ComTextBase", [["textVAlign", "VaTop"], ["selectedColor", "0xFFFFFFFF"], ["direction", "HdLeft"], ["tabDirection", "SmHori"], ["radius", 0], ["tabColor", "0xFFDDDDDD"], ["tabEdge", 0], ["tabHeight", 25], ["tabWidth", 0]]),
    "Accordion": ("ComTextBase", [["textVAlign", "VaTop"], ["itemHeight", 29], ["separatorColor", "0xFF666666"], ["showSeparator", True]]),
    "TitleWindow": ("ComTextBase", [["showMin", False], ["showMax", False], ["showClose", False], ["showDrag", False], ["topHeight", 30], ["bottomHeight", 24]]),
    "BrowserWindow": ("ComTextBase", []),
    "Switch": ("ComBase", [["isOpen", True], ["onColor", "0xFF41C7DB"], ["offColor", "0xFFC0C0C0"]]),
    "SwitchIOS": ("ComBase", [["borderVisible", False], ["isOpen", True], ["onColor", "0xFF4AD662"], ["offColor", "0xFFDDDDDD"]]),
    "Avatar(Mobile)": ("ComBase", []),
    "StatusBar(IOS)": ("ComBase", [["color", "0xFF000000"], ["ForegroundColor", "0xFFFFFFFF"], ["IsAutoTextColor", True]]),
    "StatusBar(Android)": ("ComBase", [["color", "0xFF000000"], ["ForegroundColor", "0xFFFFFFFF"], ["IsAutoTextColor", True]]),
    "NavigationBar": ("ComBase", [["color", "0xFF000000"], ["ForegroundColor", "0xFFFFFFFF"], ["IsAutoTextColor", True]]),
    "Keyboard": ("ComBase", [["direction", "SmVert"], ["keyboardType", "ktLetter"]]),
    "TimePicker": ("ComBase", []),
    "TimePicker2": ("ComBase", []),
    "QuickContact": ("ComBase", []),
    "Top ActionBar": ("ComTextBase", [["textVAlign", "VaTop"], ["showMenu", True], ["showBack", True], ["iconColor", "0xFF000000"]]),
    "Contexual ActionBar": ("ComTextBase", [["textVAlign", "VaTop"]]),
    "Slider": ("ComBase", [["color", "0xFF41C7DB"], ["progress", 30]]),
    "LetterNavigation": ("ComBase", []),
    "Control PopOver": ("ComTextBase", []),
    "Spinner": ("ComTextBase", [["textVAlign", "VaTop"]]),
    "ScopeBar": ("ComTextBase", [["textVAlign", "VaTop"], ["thickness", 1], ["radius", 100], ["radiusIsPercent", True], ["showHover", False], ["hoveredColor", "0x4041C7D6"], ["selectedTextColor", "0xFF000000"]]),
    "TextField": ("ComTextBase", [["textVAlign", "VaBottom"], ["showIcon", True], ["canInput", True], ["placeHolder", ""], ["inputModel", "emText"]]),
    "TableView": ("ComTextBase", [["textVAlign", "VaTop"], ["borderStyle", True], ["itemHeight", 36], ["iconSize", 24], ["separatorColor", "0xFF666666"], ["showSeparator", True], ["iconColor", "0xFF666666"]]),
    "Tabs": ("ComTextBase", [["color", "0x00FFFFFF"], ["textVAlign", "VaTop"], ["thickness", 1], ["indicatorPercentWidth", 100], ["indicatorHeight", 3], ["dividerPercentHeight", 50], ["dividerColor", "0xFF666666"], ["selectedTextColor", "0xFF000000"]]),
    "PointyButton": ("ComTextBase", [["textVAlign", "VaTop"], ["showMenu", False], ["direction", 2]]),
    "Webcam": ("ComBase", []),
    "AvatarEx2": ("ComBase", [["avatarType", "Contact"], ["avatarBackgroundColor", "0xFF999999"], ["avatarColorStyle", "asNormal"], ["avatarShapeStyle", "asRect"], ["avatarColor", "0xFFFFFFFF"], ["thickness", 2], ["URL", ""]]),
    "IconButton2": ("ComBase", [["style", "ibsCircle"], ["textDirection", "MiTextBottom"], ["iconSize", 24], ["showText", False], ["showAlarm", False], ["AlarmColor", 0], ["AlarmText", ""]]),
    "IconLabel2": ("ComBase", [["style", "ibsNone"], ["textDirection", "MiTextBottom"], ["iconSize", 24], ["showText", True], ["showAlarm", False], ["AlarmColor", 0], ["AlarmText", ""]]),
    "AlarmIcon2": ("ComBase", [["style", "ibsNone"], ["textDirection", "MiTextBottom"], ["iconSize", 24], ["showText", False], ["showAlarm", True], ["AlarmColor", 0], ["AlarmText", ""]]),
    "PopupPanel": ("ComBase", [["color", "0x70000000"], ["borderVisible", False], ["isBackgroundFade", False], ["aniType_Mobile", "aniFade"], ["aniType", "dnNone"], ["closeByClickMode", "cmClickOutSizeArea"], ["closeByKeyModes", "[kmEsc,kmEnter]"], ["isShowBackground", False], ["delayBeforePopup", 0], ["aniDuration", 200], ["positionPolicy", "ppFree"], ["positionMargin", 0], ["positionScreenMode", "psCenter"], ["positionComMode", "pcBottom"]]),
    "Panel": ("ComBase", [["thickness", 1], ["dashMode", "SdSolid"]]),
    "Border": ("ComBase", [["locked", True], ["thickness", 1], ["dashMode", "SdSolid"]]),
    "PopupPanelContent": ("ComBase", [["locked", True], ["borderVisible", False]]),
    "PopupMenu": ("ComBase", [["color", "0x70000000"], ["borderVisible", False], ["isBackgroundFade", False], ["aniType_Mobile", "aniNone"], ["aniType", "dnNone"], ["closeByClickMode", "cmClickAllArea"], ["closeByKeyModes", "[kmEsc,kmEnter]"], ["isShowBackground", False], ["delayBeforePopup", 0], ["aniDuration", 200], ["positionPolicy", "ppFree"], ["positionMargin", 0], ["positionScreenMode", "psCenter"], ["positionComMode", "pcBottom"]]),
    "AlertWindow": ("ComBase", [["color", "0x70000000"], ["borderVisible", False], ["isBackgroundFade", True], ["aniType_Mobile", "aniFade"], ["aniType", "dnNone"], ["closeByClickMode", "cmClickOutSizeArea"], ["closeByKeyModes", "[kmEsc,kmEnter]"], ["isShowBackground", True], ["delayBeforePopup", 0], ["aniDuration", 200], ["positionPolicy", "ppFree"], ["positionMargin", 0], ["positionScreenMode", "psCenter"], ["positionComMode", "pcBottom"]]),
    "SlidingDrawer": ("ComBase", [["color", "0x70000000"], ["borderVisible", False], ["isBackgroundFade", True], ["aniType_Mobile", "aniFade"], ["aniType", "dnNone"], ["closeByClickMode", "cmClickOutSizeArea"], ["closeByKeyModes", "[kmEsc,kmEnter]"], ["isShowBackground", True], ["delayBeforePopup", 0], ["aniDuration", 200], ["positionPolicy", "ppFree"], ["positionMargin", 0], ["positionScreenMode", "psCenter"], ["positionComMode", "pcBottom"], ["drawerSlideDirection", "sdLeft"]]),
    "ImageSlider": ("ComBase", [["isAbandon", True], ["aniType", "spaNone"], ["playInterval", 6000], ["indicatorType", "SiRectangle"], ["indicatorDirection", "sidTop"], ["animate", "spaNone"], ["isAutoPlay", False]]),
    "ImageCarousel": ("ComBase", [["color", "0x00FFFFFF"], ["borderVisible", False], ["selectedIndex", 0], ["aniType", "spaNone"], ["playInterval", 6000], ["isAutoPlay", True], ["indicatorDirection", "sidBottom"], ["indicatorType", "SiCircle"], ["indicatorColor", "0xFFFFFFFF"], ["isShowIndicator", True], ["fitMode", "fmAutoFit"]]),
    "ImageBackground": ("ComBase", [["color", "0x00000000"], ["borderVisible", False], ["canMove", False], ["URL", ""]]),
    "StackPanel": ("ComBase", [["aniType", "spaNone"]]),
    "ContentPanel": ("ComBase", [["borderVisible", False], ["selectedIndex", 0], ["aniType", "spaNone"], ["playInterval", 6000], ["contentLayout", "clAbsolute"], ["canHoriScroll", False], ["canVertScroll", True], ["showScrollBars", True]]),
    "ScrollArea": ("ComBase", [["borderVisible", False]]),
    "ScrollViewPort": ("ComBase", [["color", "0x00000000"], ["borderVisible", False], ["canMove", False]]),
    "ScrollView": ("ComBase", [["canHoriScroll", False], ["canVertScroll", True], ["showScrollBars", True]]),
    "ScrollViewContentPanel": ("ComBase", [["color", "0x00000000"], ["locked", True], ["borderVisible", False], ["borderColor", "0xFF000000"]]),
    "Repeater": ("ComBase", [["layout", "rlTile"], ["horiGap", 20], ["vertGap", 20], ["borderVisible", False], ["borderColor", "0xFF666666"], ["thickness", 1], ["showSeparator", False], ["separatorColor", "0xFF999999"], ["separatorThickness", 1], ["separatorMargin", 0], ["separatorDashMode", "sdSolid"], ["dashMode", "sdSolid"], ["itemWidth", 10], ["itemHeight", 10]]),
    "RepeaterItem": ("ComBase", [["locked", True], ["isDetched", False], ["row", 0], ["col", 0]]),
    "Timer": ("ComBase", [["interval", 1000], ["actionCount", 1]]),
    "Subtitle": ("ComTextBase", []),
    "BigTitle": ("ComTextBase", []),
    "Table": ("ComTextBase", []),
    "TableCell": ("ComTextBase", [["fontSize", 12], ["backColor", "0xFFFFFFFF"], ["textHAlign", "HaCenter"], ["textVAlign", "VaMiddle"], ["textColor", "0xFF000000"], ["fontFamily", ""], ["textStyles", "[]"], ["fontWeight", "Regular"], ["leftBorderVisible", True], ["topBorderVisible", True], ["rightBorderVisible", True], ["bottomBorderVisible", True], ["leftBorderThinckness", 1], ["topBorderThinckness", 1], ["rightBorderThinckness", 1], ["bottomBorderThinckness", 1], ["leftBorderColor", "0xFFC5C5C5"], ["topBorderColor", "0xFFC5C5C5"], ["rightBorderColor", "0xFFC5C5C5"], ["bottomBorderColor", "0xFFC5C5C5"], ["leftBorderDashMode", "SdSolid"], ["topBorderDashMode", "SdSolid"], ["rightBorderDashMode", "SdSolid"], ["bottomBorderDashMode", "SdSolid"]]),
}

# Catalogue sizes (width, height) where the catalogue gives one.
SIZES = {
    "Shape": (120, 100), "Line": (120, 120), "Icon": (24, 24), "IconLabel": (24, 24), "Image": (150, 150), "TextInput": (138, 24),
    "TopField": (120, 48), "BottomField": (120, 48), "HotSpot": (48, 48), "HRule": (120, 12), "VRule": (12, 120), "CheckBox": (91, 36),
    "CheckBoxGroup": (130, 180), "LabelTextInput": (180, 24), "RadioButton": (114, 36), "RadioButtonGroup": (130, 180), "ComboBox": (102, 24), "Form": (300, 300),
    "CompositeComboBox": (102, 24), "List": (168, 252), "ButtonBar": (180, 24), "Menu": (210, 220), "MenuBar": (215, 24), "Gif": (150, 150),
    "ToolTip": (100, 64), "NumericStepper": (43, 24), "DateTimePicker": (158, 24), "ColorPicker": (24, 24), "IconButton": (24, 24), "IconButton2": (24, 24),
    "IconLabel2": (24, 24), "HSlider": (200, 15), "VSlider": (15, 200), "ModalScreen": (318, 240), "ProgressBar": (100, 20), "CircleProgressBar": (60, 60),
    "Search": (120, 24), "Alert": (200, 130), "LinkBar": (270, 36), "Link": (53, 36), "Tree": (300, 355), "SiteMap": (120, 120),
    "DataGrid": (260, 192), "AvatarEx2": (200, 200), "BigTitle": (232, 83), "Subtitle": (93, 35), "VSplitter": (8, 180), "HSplitter": (180, 8),
    "GroupBox": (200, 170), "HorizontalScrollBar": (180, 14), "VerticalScrollbar": (14, 180), "PageControl": (80, 12), "PageControlEx": (170, 10), "VerticalTabBar": (200, 238),
    "Tab": (260, 120), "Accordion": (150, 216), "TitleWindow": (450, 400), "BrowserWindow": (445, 396), "IPhone": (400, 702), "IPad": (537, 702),
    "Phone": (400, 702), "TabletPC": (537, 702), "IPhone2": (400, 702), "IPad2": (537, 702), "Android": (400, 702), "TabletPC2": (537, 702),
    "TableView": (342, 437), "TextField": (340, 24), "Tabs": (340, 48), "Switch": (78, 24), "SwitchIOS": (47, 28), "Slider": (240, 26),
    "ScopeBar": (340, 48), "Spinner": (340, 36), "AlarmIcon": (60, 60), "AlarmIcon2": (60, 60), "Top ActionBar": (342, 48), "Contexual ActionBar": (342, 48),
    "Control PopOver": (340, 48), "StatusBar(Android)": (342, 20), "StatusBar(IOS)": (342, 20), "NavigationBar": (342, 46), "Keyboard": (342, 240), "PointyButton": (80, 24),
    "TimePicker": (300, 283), "TimePicker2": (300, 389), "LetterNavigation": (16, 502), "Avatar(Mobile)": (48, 48), "QuickContact": (300, 463), "StickyNote": (109, 123),
    "Arrow": (120, 120), "CallOut": (28, 28), "HCurly": (182, 44), "VCurly": (180, 182), "Graffiti": (400, 400), "RedX": (120, 120),
    "ScratchOut": (265, 132), "QRCode": (120, 120), "Calendar": (180, 150), "Webcam": (200, 180), "VolumeSlider": (68, 18), "VideoPlayer": (295, 195),
    "Media_Control": (108, 34), "ColumnChart": (190, 176), "BarChart": (176, 190), "LineChart": (183, 164), "PieChart": (180, 180), "ColumnChartEx": (190, 176),
    "BarChartEx": (176, 190), "LineChartEx": (183, 164), "PieChartEx": (180, 180), "Map": (200, 180), "CoverFlow": (482, 197), "EditToolbar": (146, 27),
    "FormattingToolbar": (270, 27),
    # Not in the catalogue: the table is as large as the grid it is given.
    "Table": (275, 71),
}

# The type ids the component factory registers, in the order of its table.
KINDS = """
Accordion AlarmIcon AlarmIcon2 Alert AlertWindow Android Arrow AvatarEx2 BarChart BarChartEx BigTitle
Border BottomField BreadCrumbs BrowserWindow Button ButtonBar Calendar CallOut CanEmptyGroup CheckBox
CheckBoxGroup Circle CircleProgressBar ColorPicker ColumnChart ColumnChartEx ComboBox CompositeComboBox
ContentPanel CoverFlow DataGrid DateTimePicker EditToolbar Form FormattingToolbar Gif Graffiti GroupBox
HCurly HRule HSlider HSplitter HorizontalScrollBar HotSpot HoverPanel IPad IPad2 IPhone IPhone2 Icon
IconBar IconButton IconButton2 IconButtonCommon IconLabel IconLabel2 Image ImageBackground ImageCarousel
ImageSlider Keyboard Label LabelTextInput LetterNavigation Line LineChart LineChartEx Link LinkBar List
Map Master Media_Control Menu MenuBar ModalScreen NavigationBar NumericStepper PageControl PageControlEx
Panel Phone PieChart PieChartEx PointyButton PopupMenu PopupPanel PopupPanelContent ProgressBar QRCode
QuickContact RadioButton RadioButtonGroup RedX Repeater RepeaterItem ScopeBar ScratchOut ScrollArea
ScrollView ScrollViewContentPanel ScrollViewPort Search Shape SiteMap Slider SlidingDrawer Spinner
StackPanel StickyNote Subtitle Switch SwitchIOS Tab Table TableView TabletPC TabletPC2 Tabs TextArea
TextField TextInput TimePicker TimePicker2 Timer TitleWindow ToolTip TopField Tree Triangle VCurly VRule
VSlider VSplitter VerticalScrollbar VerticalTabBar VideoPlayer VolumeSlider Webcam __group__
""".split() + ["Avatar(Mobile)", "Contexual ActionBar", "Control PopOver", "StatusBar(Android)", "StatusBar(IOS)",
               "Top ActionBar"]

# Members left out: texts and names of values (no other value is known
# here), the auto-size switch (kept on, as the kinds that size themselves
# ship), and the lock of parts a kind makes for itself.
SKIPPED = {"isAutoSize", "locked"}


def table_grid():
    """A grid of two rows and three columns, written as the table model's
    XML form lists it: "rows", "cols", then one "cell" per distinct cell in
    row-major order; the first cell covers two columns, one cell holds a
    text and a fill of its own."""
    def cell(rows, cols, values=""):
        return '<cell rows="%s" cols="%s">%s%s</cell>' % (rows, cols, values, FONT)
    return ('<rows><row height="30"/><row height="41"/></rows>'
            '<cols><col width="90"/><col width="110"/><col width="75"/></cols>'
            '<cells>' + cell("0,0", "0,1", element("text", encode("Merged")) + element("backColor", "4293980400"))
            + cell("0,0", "2,2") + cell("1,1", "0,0") + cell("1,1", "1,1", element("textColor", "4294901760"))
            + cell("1,1", "2,2") + '</cells>')


# Values a kind writes under names of its own, after its default-data members.
def own_extras(kind):
    if kind == "AlarmIcon":
        return element("Size", number(60.0))
    if kind == "Table":
        # Both always written: the kind has no default entry for them.
        return element("thickness", "2") + element("dashMode", "SdDash") + table_grid()
    return ""


# Default-data members a kind never writes under that name.
NOT_WRITTEN = {("AlarmIcon", "size")}

# Members whose value "one more" would leave their range: the point's side
# is an ordinal of three (0 left, 1 centre, 2 right), the indicator's width
# a percentage of the tab.
# A radius in pixels (the percent flag is flipped) is at most half the
# bar's height.
OTHER_VALUES = {("PointyButton", "direction"): "0", ("Tabs", "indicatorPercentWidth"): "80",
                ("Search", "radius"): "10", ("ScopeBar", "radius"): "10"}

PROJECT_ID = "6B0E5C1A-0000-4000-8000-00000000F0E1"
MASTER_ID = "6B0E5C1A-0000-4000-8000-00000000AA01"
PAGE_IDS = ["6B0E5C1A-0000-4000-8000-0000000001%02d" % i for i in range(1, 7)]
PER_PAGE = 30
BOM = "\ufeff"


def encode(text):
    """URL coding of the page format: a blank is "+", safe marks stay."""
    return quote_plus(text, safe="@!$'()*-._")


def number(value):
    """A single-precision value as the format writes it: widened to double,
    15 significant digits (0.8 as 0.800000011920929, 31 as 31)."""
    if not isinstance(value, float):
        return str(value)
    widened = struct.unpack("f", struct.pack("f", value))[0]
    return "%.15g" % widened


def is_text_kind(kind):
    while kind:
        if kind == "ComTextBase":
            return True
        kind = DEFAULTS.get(kind, (None, []))[0]
    return False


def other_value(value):
    """A value of the member's type other than its default, or None."""
    if isinstance(value, bool):
        return "False" if value else "True"
    if isinstance(value, int):
        return str(value + 1)
    if isinstance(value, float):
        return number(value + 0.5)
    if isinstance(value, str) and value.lower().startswith("0x"):
        colour = int(value, 16)
        return str((colour & 0xFF000000 or 0xFF000000) | (colour ^ 0x00305070) & 0x00FFFFFF)
    return None


def element(name, text):
    return "<%s>%s</%s>" % (name, text, name)


FONT = ('<font family="DejaVu+Sans" displayName="DejaVu+Sans+Book" postScript="DejaVuSans" '
        'weightStyle="Book" weight="400" isBold="False" isItalic="False"/>')


def control(cid, kind, x, y, z, children="", extra_attrs=""):
    w, h = SIZES.get(kind, (120, 60))
    parts = ['<control controlID="%s" controlTypeID="%s" x="%d" y="%d" w="%d" h="%d" zOrder="%d"%s>'
             % (cid, kind, x, y, w, h, z, extra_attrs)]
    # The base values, in the order of the base writer's table.
    parts.append(element("opacity", number(0.8)))
    parts.append(element("alias", encode("Alias of " + kind)))
    parts.append(element("remarkText", encode("Remark: " + kind + " & more")))
    if kind == "CompositeComboBox":
        # No text kind, but its element names the family of its parts.
        parts.append('<font family="DejaVu+Sans"/>')
    own = DEFAULTS.get(kind, (None, []))[1]
    if is_text_kind(kind):
        parts.append(FONT)
        parts.append(element("text", encode("Alpha\r\nBeta\r\nGamma")))
        if "textSize" not in dict(own):
            parts.append(element("textSize", "13"))
    for name, default in own:
        value = OTHER_VALUES.get((kind, name), other_value(default))
        if value is not None and name not in SKIPPED and (kind, name) not in NOT_WRITTEN:
            parts.append(element(name, value))
    parts.append(own_extras(kind))
    parts.append(children)
    parts.append("</control>")
    return "".join(parts)


def group_children(*controls):
    return "<groupChildrenDescriptors>%s</groupChildrenDescriptors>" % "".join(controls)


def kind_control(index, kind, x, y, z):
    cid = "K%03d" % index
    if kind == "CompositeComboBox":
        # Its three parts, by their aliases.
        return control(cid, kind, x, y, z, group_children(
            control(cid + "i", "TextInput", 0, 0, 0).replace("Alias+of+TextInput", "input"),
            control(cid + "b", "Button", 0, 0, 1).replace("Alias+of+Button", "button"),
            control(cid + "d", "List", 0, 0, 2).replace("Alias+of+List", "dropDown")))
    if kind == "__group__":
        return control(cid, kind, x, y, z, group_children(
            control(cid + "a", "Shape", 0, 0, 0), control(cid + "b", "Shape", 20, 20, 1)))
    if kind == "Master":
        return control(cid, kind, x, y, z, extra_attrs=' masterID="%s"' % MASTER_ID)
    return control(cid, kind, x, y, z)


def page(pid, platform, controls):
    return (BOM + '<vellup version="5.0" minAllowVersion="5.0" ID="%s" platform="%s" measureW="1400" '
            'measureH="1800" defaultW="1400" defaultH="1800"><controls controlCount="%d">%s</controls></vellup>'
            % (pid, platform, len(controls), "".join(controls)))


def pages():
    """Every kind on a desktop page, thirty to a page in a grid, and the
    combo box once more on a phone page."""
    result = []
    for p in range(0, len(KINDS), PER_PAGE):
        controls = []
        for i, kind in enumerate(KINDS[p:p + PER_PAGE]):
            controls.append(kind_control(p + i, kind, 20 + (i % 5) * 270, 20 + (i // 5) * 290, i))
        result.append(("Kinds %d" % (p // PER_PAGE + 1), "MtDesktop", controls))
    result.append(("Phone", "MtMobile", [kind_control(900, "CompositeComboBox", 20, 20, 0),
                                         kind_control(901, "Label", 20, 300, 1)]))
    return result


def master():
    content = control("MC1", "__group__", 0, 0, 0, group_children(control("MC1a", "Shape", 0, 0, 0)))
    return BOM + '<master version="5.0" minAllowVersion="5.0" ID="%s"><controls>%s</controls></master>' % (
        MASTER_ID, content)


def index(titles):
    nodes = "".join('<page name="%s" ID="%s" expanded="False" status="psWhite" isfolder="False" isshownode="True"/>'
                    % (title, pid) for title, pid in titles)
    return (BOM + '<project version="2.9" name="Every kind" ID="%s"><params>'
            '<pageParam version="5.0" minAllowVersion="5.0"/>'
            '<projectParam version="2.9" minAllowVersion="2.9" platform="MtDesktop" pageSize="(1400,1800)" '
            'backgroundColor="4294967295" fontSize="14" fontFamily="DejaVu+Sans" projectType="ptPersonalProject" '
            'isShowTitleIndex="False"/><previewParam version="1.0"/><colorParam version="1.0"/></params>'
            '<pages>%s</pages><trash/><deletes/><masters><master name="Header" ID="%s" status="psWhite" '
            'createDate="2024-05-06 07:08:09"><refPages><page ID="%s" refCount="1"/></refPages></master></masters>'
            '<images/></project>' % (PROJECT_ID, nodes, MASTER_ID, PAGE_IDS[KINDS.index("Master") // PER_PAGE]))


def main(target):
    made = pages()
    files = {"Main.vdk": index([(title, PAGE_IDS[i]) for i, (title, _, _) in enumerate(made)]),
             "Master/%s.vbx" % MASTER_ID: master()}
    for i, (_, platform, controls) in enumerate(made):
        files["VBX/%s.vbx" % PAGE_IDS[i]] = page(PAGE_IDS[i], platform, controls)
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(zipfile.ZipInfo(name, (2024, 5, 6, 7, 8, 10)), text.encode("utf-8"), zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    main(sys.argv[1])
