#pragma once
// Pictures of what the canvas shows: one component, a list of components
// (copy as image) or a whole page at a chosen scale, with or without the
// device shell. The page goes through the live page worker, which must hold
// the page; its decorations (grid, link and interaction flags, remarks) are
// switched off while painting and put back afterwards, also after an error.
#include "model/components/core/UVellTypes.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

class TVellComponent;
class TVellPageWorker;

enum class TVellImageUseType { UsOther, UsHtml, UsPng, UsPreview };

class TExportOptions {
public:
    TBitmapType BitmapType() const { return FBitmapType; }
    // A JPG has no transparency: choosing it makes the background opaque.
    void SetBitmapType(TBitmapType value);
    bool IsTransparentBackground() const { return FIsTransparentBackground && FBitmapType != TBitmapType::BtJPG; }
    void SetIsTransparentBackground(bool value);

    TVellImageUseType UseType = TVellImageUseType::UsOther;
    float Scale = 1;
    bool IsIncludeDeviceShell = false;
    bool IsIncludeBorderLine = true;
    bool IsIncludeOverBoundsComs = false;
    bool IsIncludeOverBoundsCommentComs = false;
    bool IsIncludeCommentComs = true;
    // The margins around the picture's area: left() and top() are the left
    // and top margins, right() and bottom() the right and bottom ones.
    QRectF Margin;
    // Blank and web pages: crop to where the components are.
    bool IsExportValidRect = true;
    TShellOS ShellOS = TShellOS::SoAndroid;
    TShellDrawMode ShellDrawMode = TShellDrawMode::SmWireframe;

private:
    TBitmapType FBitmapType = TBitmapType::BtPNG;
    bool FIsTransparentBackground = true;
};

// What a page picture is made of, before it is painted: the picture's area
// and where the page and the shell lie in it, in page units.
struct TPageSnapLayout {
    QRectF Area;
    // The page content's rectangle and the shell's, relative to Area's
    // top-left; Shell is empty without the shell.
    QRectF Content;
    QRectF Shell;
};

class TExportBitmapUtil {
public:
    // The longest side of any page picture, in pixels.
    static constexpr int MaxSide = 6000;

    // One component, as it draws (its valid bound), times scale; null for
    // null or on any error.
    static QImage SnapBitmap(TVellComponent* control, float scale);
    // The components together in their parents' coordinates; null when
    // nothing is left to draw.
    static QImage SnapBitmap(const QList<TVellComponent*>& controls, bool ignoreInvisibleComs, float scale);
    // The page on the worker. usedScale, when given, receives the scale
    // really used: lower than asked when the picture would exceed MaxSide
    // or could not be allocated at the asked size.
    static QImage SnapBitmapWithImg(TVellPageWorker& worker, const TExportOptions& options,
                                    float* usedScale = nullptr);
    // The same picture, with where the page content's origin lies in it (in
    // picture pixels divided by the scale used).
    static QImage SnapPageWithOffset(TVellPageWorker& worker, const TExportOptions& options, QPointF& offset,
                                     float* usedScale = nullptr);

    // Where the page, its components and the shell lie in the picture.
    static TPageSnapLayout PageLayout(TVellPageWorker& worker, const TExportOptions& options);
    // Where the page's top-level components draw, in page coordinates:
    // without the invisible interactive kinds, and on phone, tablet and
    // desktop pages without those beyond the page; empty without any.
    static QRectF GetValidRect(TVellPageWorker& worker, const TExportOptions& options);
    // The scale at which a picture of the area fits MaxSide.
    static float CappedScale(const QSizeF& area, float scale);
};
