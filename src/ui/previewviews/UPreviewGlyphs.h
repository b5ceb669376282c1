#pragma once
// The small pictures of run mode's panels, drawn here rather than shipped:
// simple strokes that read at 16 pixels on the navigation bar's dark glass
// and on the control panel's light grey.
#include <QColor>
#include <QImage>

enum class TPreviewGlyph {
    Home, Back, Forward, Playback, CopySelText, CopyAllText, PageRemark, FullScreen, ExitFullScreen, Exit,
    TogglePanel, Expand, Collapse, MoreOptions, BaseOptions, HideList, OriginalSize
};

// A square picture of the glyph, size pixels wide, stroked in color.
QImage PreviewGlyph(TPreviewGlyph glyph, int size, QColor color);
