#pragma once
// The look of the nodes of a project's mind map. All colours follow from the
// chosen theme, and only once the theme has been written.
#include "platform/fmx/TBrush.h"

#include <QObject>
#include <QString>

namespace UMindMapTypes {
Q_NAMESPACE

enum class TWorkerTheme { wtBlue, wtGreen, wtYellow, wtRed, wtGrey, wtBlack };
Q_ENUM_NS(TWorkerTheme)

// The tree diagram has a node style of its own; this is the mind map's.
class TNodeStyle {
public:
    // Raises when there is no GUI application to name the system font.
    TNodeStyle();

    TWorkerTheme Theme() const { return FTheme; }
    // Sets every colour from the theme, even when it is the current one. A
    // value outside the six raises "UnKnown Error.".
    void SetTheme(TWorkerTheme theme);

    Fmx::TAlphaColor BackgroundColor = 0;
    Fmx::TAlphaColor ModulColor = 0;
    Fmx::TAlphaColor ModulStrokeColor = 0;
    Fmx::TAlphaColor ModulFontColor = 0;
    Fmx::TAlphaColor PageColor = 0;
    Fmx::TAlphaColor PageStrokeColor = 0;
    Fmx::TAlphaColor PageFontColor = 0;
    Fmx::TAlphaColor LinkColor = 0;
    bool IsGradient = true;
    float FontSize = 12;
    QString FontName;
    quint32 StrokeThickness = 1;
    Fmx::TStrokeDash StrokeDash = Fmx::TStrokeDash::Solid;
    bool BorderVisible = true;

private:
    TWorkerTheme FTheme = TWorkerTheme::wtBlue;
};

} // namespace UMindMapTypes
