/*
 * Paints single components, lists of them or the whole page into QImages, free of the editor's own
 * marks. For a page, SnapBitmapWithImg takes the area from PageLayout, which builds on
 * GetValidRect, then caps the scale, allocates the image and paints shell, background, components
 * and border line in that order. Two guard objects keep the marks hidden and must live until the
 * last paint call. The scale may drop twice on the way, so whatever is painted after the
 * allocation has to use the final value. Component pictures report failure with a null image,
 * while the page picture throws when no page is loaded.
 */
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UCanvasSnapshot.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellShellFrame.h"
#include "model/document/UVellPageDocument.h"

#include "base/core/Error.h"
#include "platform/fmx/TCanvas.h"

#include <QPainter>

#include <cmath>
#include <vector>

void TExportOptions::SetBitmapType(TBitmapType value)
{
    FBitmapType = value;
    // The stored flag itself is cleared, so going to JPG and back to another type leaves the
    // background opaque until transparency is set again.
    if (value == TBitmapType::BtJPG)
        FIsTransparentBackground = false;
}

void TExportOptions::SetIsTransparentBackground(bool value)
{
    // A request made while the type is JPG is lost, not kept for later, so the type has to be set
    // before the transparency.
    FIsTransparentBackground = value && FBitmapType != TBitmapType::BtJPG;
}

namespace {

constexpr Fmx::TAlphaColor BorderLineColor = 0xFF303030;

bool IsHotSpot(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("HotSpot");
}

bool IsInvisualInteractive(const TVellComponent& com)
{
    return ComFactory().IsInvisualInteractiveCom(com.TypeID());
}

// The marks the canvas draws on components (links, interactions, remarks,
// the selection and what a selected kind shows with it, such as a repeater's
// gap guides) are hidden while a picture is taken, and put back as they were:
// the picture shows the page, never the user's editing of it.
class TDecorationsOff {
public:
    explicit TDecorationsOff(const QList<TVellComponent*>& coms)
    {
        for (TVellComponent* com : coms)
            Hide(*com);
    }
    ~TDecorationsOff()
    {
        for (const TSaved& saved : FSaved) {
            saved.Com->SetLinkFlagVisible(saved.Link);
            saved.Com->SetInteractiveFlagVisible(saved.Interactive);
            saved.Com->SetRemarkTextFlagVisible(saved.Remark);
            saved.Com->SetIsMakingSnapShot(saved.Snapshot);
        }
    }
    TDecorationsOff(const TDecorationsOff&) = delete;
    TDecorationsOff& operator=(const TDecorationsOff&) = delete;

private:
    struct TSaved {
        TVellComponent* Com;
        bool Link;
        bool Interactive;
        bool Remark;
        bool Snapshot;
    };
    void Hide(TVellComponent& com)
    {
        // The state is saved before the first setter runs, and separately for each child, since a
        // child's flags may differ from those of its group.
        FSaved.push_back({&com, com.LinkFlagVisible(), com.InteractiveFlagVisible(), com.RemarkTextFlagVisible(),
                          com.IsMakingSnapShot()});
        com.SetLinkFlagVisible(false);
        com.SetIsMakingSnapShot(true);
        com.SetInteractiveFlagVisible(false);
        com.SetRemarkTextFlagVisible(false);
        if (const TVellGroup* group = AsVellGroup(&com))
            for (TVellComponent* child : group->Items())
                Hide(*child);
    }
    std::vector<TSaved> FSaved;
};

// The grid and the shell's sizing mark are the canvas's, never the page's.
class TShellDecorationsOff {
public:
    explicit TShellDecorationsOff(TVellShellFrame& shell)
        : FShell(shell), FGrid(shell.IsShowGrid()), FIndicator(shell.DragIndicatorVisible())
    {
        FShell.SetIsShowGrid(false);
        FShell.SetDragIndicatorVisible(false);
    }
    ~TShellDecorationsOff()
    {
        FShell.SetIsShowGrid(FGrid);
        FShell.SetDragIndicatorVisible(FIndicator);
    }
    TShellDecorationsOff(const TShellDecorationsOff&) = delete;
    TShellDecorationsOff& operator=(const TShellDecorationsOff&) = delete;

private:
    TVellShellFrame& FShell;
    bool FGrid;
    bool FIndicator;
};

// On these pages GetValidRect leaves out components that cross the page's edge, unless the options
// include them, and the background fills the page alone instead of the whole area.
bool HasShellPlatform(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad ||
           platform == TVellPlatform::MtDesktop;
}

// Allocates the picture, halving what it asks for while the memory refuses.
QImage AllocatePicture(const QSizeF& area, float& scale)
{
    // The scale is the caller's own variable, so the halving also reaches the painting that
    // follows: an area of 4000 by 3000 refused at scale 1 is tried again as 2000 by 1500 at 0.5. A
    // side never goes below one pixel, and a refusal at 1 by 1 ends the loop with an error.
    for (;;) {
        const int w = std::max(1, int(area.width() * scale));
        const int h = std::max(1, int(area.height() * scale));
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull())
            return image;
        if (w == 1 && h == 1)
            throw EPlainError(QStringLiteral("Not enough memory for the picture of the page."));
        scale /= 2;
    }
}

void DrawBorderLine(QImage& image, float scale)
{
    const int thickness = std::max(1, int(std::lround(scale)));
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgba(BorderLineColor), thickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A pen paints half its width to each side of the line, so the rectangle is inset by that
    // half. At scale 2 a 200 by 100 image gets a rectangle at (1, 1) of 198 by 98, and the 2 pixel
    // line ends exactly at the image's edges.
    const qreal half = thickness / 2.0;
    painter.drawRect(QRectF(half, half, image.width() - thickness, image.height() - thickness));
}

QList<TVellComponent*> TopLevelComs(TVellPageWorker& worker)
{
    return worker.RootGroup() ? worker.RootGroup()->Items() : QList<TVellComponent*>();
}

} // namespace

// ------------------------------------------------------------ components

QImage TExportBitmapUtil::SnapBitmap(TVellComponent* control, float scale)
{
    if (!control || scale <= 0)
        return QImage();
    try {
        // Brings the bound into the component's own coordinates. A component at (50, 40) whose
        // bound with shadow starts at (45, 35) gives a top-left of (-5, -5), so at scale 2 it is
        // painted at (10, 10) and the shadow on the left and top still fits.
        const QRectF valid = control->GetBoundWithShadow().translated(-control->Position());
        const int w = int(std::lround(valid.width() * scale));
        const int h = int(std::lround(valid.height() * scale));
        if (w <= 0 || h <= 0)
            return QImage();
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        // Unlike the page picture, a refused allocation is not tried again at a smaller scale.
        if (image.isNull())
            return QImage();
        image.fill(Qt::transparent);
        // The guard is destroyed on return and also when painting throws, so the marks are back
        // before the handler below runs.
        TDecorationsOff off({control});
        control->PaintTo(image, scale, -valid.topLeft() * scale);
        return image;
    } catch (const std::exception&) {
        return QImage();
    }
}

QImage TExportBitmapUtil::SnapBitmap(const QList<TVellComponent*>& controls, bool ignoreInvisibleComs, float scale)
{
    try {
        QList<TVellComponent*> counted;
        QRectF area;
        for (TVellComponent* com : controls) {
            if (!com)
                continue;
            if (ignoreInvisibleComs && (!com->IsShow() || !com->Visible() || IsInvisualInteractive(*com)))
                continue;
            counted.append(com);
            // The first bound replaces the null rectangle instead of being united with it. Bounds
            // of (0, 0, 10, 10) and (20, 0, 10, 10) give an area of (0, 0, 30, 10).
            area = area.isNull() ? com->GetBoundWithShadow() : area.united(com->GetBoundWithShadow());
        }
        const int w = int(std::lround(area.width() * scale));
        const int h = int(std::lround(area.height() * scale));
        if (counted.isEmpty() || w <= 0 || h <= 0)
            return QImage();
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return QImage();
        image.fill(Qt::transparent);
        TDecorationsOff off(counted);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        // With the scale set first, the translation is in unscaled units: for an area starting at
        // (20, 10) and scale 2, a point at (30, 10) lands on pixel (20, 0).
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        Fmx::TCanvas canvas(painter);
        for (TVellComponent* com : counted) {
            // When invisible components are not ignored, hidden ones are counted too, so each is
            // made visible for its own painting and then gets its former state back.
            const bool visible = com->Visible();
            com->SetVisible(true);
            com->PaintInParent(canvas);
            com->SetVisible(visible);
        }
        return image;
    } catch (const std::exception&) {
        return QImage();
    }
}

// ------------------------------------------------------------------ page

QRectF TExportBitmapUtil::GetValidRect(TVellPageWorker& worker, const TExportOptions& options)
{
    const TVellPlatform platform = worker.GetPageDocumentPlatform();
    const QRectF page(QPointF(0, 0), worker.GetContentSize());
    // One unit of tolerance on each side: on a 360 by 640 page a component ending at 361 still
    // counts, while one reaching from 300 to 380 does not.
    const QRectF inside = page.adjusted(-1, -1, 1, 1);
    QRectF valid;
    for (TVellComponent* com : TopLevelComs(worker)) {
        if (IsInvisualInteractive(*com) || IsHotSpot(*com))
            continue;
        if (com->IsCommentCom() && !options.IsIncludeCommentComs)
            continue;
        const QRectF bound = com->GetValidBound();
        if (!com->IsCommentCom() && HasShellPlatform(platform) && !options.IsIncludeOverBoundsComs &&
            !inside.contains(bound))
            continue;
        // The page test above uses the bound without regard to the shadow's area, but the union
        // takes the painted bound, so the shadow of a counted component may widen the picture past
        // the page.
        const QRectF painted = com->GetBoundWithShadow();
        valid = valid.isNull() ? painted : valid.united(painted);
    }
    if (valid.width() <= 0 || valid.height() <= 0)
        return QRectF();
    return valid;
}

float TExportBitmapUtil::CappedScale(const QSizeF& area, float scale)
{
    // The smaller ratio makes both sides fit and keeps the proportions: 12000 by 3000 at scale 1
    // gives the lesser of 0.5 and 2, so the picture becomes 6000 by 1500. A scale that already
    // fits is returned unchanged.
    if (area.width() * scale > MaxSide || area.height() * scale > MaxSide)
        scale = float(std::min(MaxSide / area.width(), MaxSide / area.height()));
    return scale;
}

TPageSnapLayout TExportBitmapUtil::PageLayout(TVellPageWorker& worker, const TExportOptions& options)
{
    const TVellPlatform platform = worker.GetPageDocumentPlatform();
    const QRectF content(QPointF(0, 0), worker.GetContentSize());
    const QRectF valid = GetValidRect(worker, options);
    // The margins are read as edges, and QRectF's right() is x plus width, so a margin has to be
    // set by its four coordinates and not by a width and height.
    const QRectF& m = options.Margin;
    QRectF area = content;
    QRectF shell;
    // Margins of 10 at the sides and 20 at top and bottom turn 400 by 300 content into an area
    // from (-10, -20) to (410, 320); after the shift at the end, the content lies at (10, 20).
    if (platform == TVellPlatform::MtCustom) {
        area = content.adjusted(-m.left(), -m.top(), m.right(), m.bottom());
    } else if (platform == TVellPlatform::MtBlank) {
        // With cropping on and no component that counts, the area is empty, which
        // SnapBitmapWithImg answers with the stand-by picture of an empty page.
        if (options.IsExportValidRect)
            area = valid.isNull() ? QRectF() : valid.adjusted(-m.left(), -m.top(), m.right(), m.bottom());
    } else if (platform == TVellPlatform::MtWeb) {
        // A web page is cropped in height only. With content 1200 wide, components between x 100
        // and 900 that end at y 700, and a bottom margin of 20, the area runs from x 0 to 1200 and
        // down to 720.
        if (options.IsExportValidRect)
            area = valid.isNull() ? QRectF()
                                  : QRectF(QPointF(std::min(valid.left(), 0.0), -m.top()),
                                           QPointF(std::max(valid.right(), content.right()), valid.bottom() + m.bottom()));
    } else if (options.IsIncludeDeviceShell) {
        // Reached only for platforms other than custom, blank and web, so the shell option has no
        // effect on those three. A left margin of 20.6 puts the shell at -20, and the page then
        // starts 20 units into it.
        const TVellShellFrame& frame = *worker.ShellFrame();
        // The page lies on whole pixels of the shell.
        shell = QRectF(QPointF(-std::trunc(frame.LeftMargin()), -std::trunc(frame.TopMargin())), frame.ShellSize());
        area = valid.isNull() ? shell : shell.united(valid);
    } else {
        area = valid.isNull() ? content : content.united(valid);
    }
    // Everything is shifted by the same amount so that the area starts at (0, 0) and the
    // rectangles can be used as picture positions once multiplied by the scale.
    const QPointF origin = area.topLeft();
    return {area.translated(-origin), content.translated(-origin), shell.isNull() ? QRectF() : shell.translated(-origin)};
}

namespace {

Fmx::TAlphaColor ClearColor(const TExportOptions& options, Fmx::TAlphaColor pageColor)
{
    if (options.BitmapType() == TBitmapType::BtJPG)
        return 0xFFFFFFFF;
    return options.IsTransparentBackground() ? 0x00000000 : pageColor;
}

Fmx::TAlphaColor PageColor(TVellPageWorker& worker)
{
    const TVellPageDocument* document = worker.CurrentPageDocument();
    return document ? document->BackgroundColor() : 0xFFFFFFFF;
}

// An empty blank or web page still gives a picture: a square, or one scale
// unit high across the page.
QImage EmptyPagePicture(TVellPageWorker& worker, const TExportOptions& options, float scale)
{
    QSize size(100, 100);
    // For a page 1200 wide at scale 1.5 this is 1800 by 2 pixels; the square for other pages
    // ignores the scale.
    if (worker.GetPageDocumentPlatform() == TVellPlatform::MtWeb)
        size = QSize(int(std::ceil(worker.GetContentSize().width() * scale)), int(std::ceil(scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(ClearColor(options, PageColor(worker))));
    return image;
}

void PaintComponents(TVellPageWorker& worker, const TExportOptions& options, QImage& image,
                     const TPageSnapLayout& layout, float scale)
{
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // From here on the painter works in page coordinates, which is what PaintInParent and the clip
    // rectangle below rely on.
    painter.translate(layout.Content.topLeft());
    Fmx::TCanvas canvas(painter);
    const bool clipToPage = !layout.Shell.isNull();
    const QRectF page(QPointF(0, 0), layout.Content.size());
    // Components that GetValidRect left out for crossing the page's edge are still painted here;
    // they merely did not enlarge the area, so the image's edge or the clip cuts them.
    for (TVellComponent* com : TopLevelComs(worker)) {
        if (IsInvisualInteractive(*com) || IsHotSpot(*com))
            continue;
        if (com->IsCommentCom() && !options.IsIncludeCommentComs)
            continue;
        // Inside a device the page's edge cuts the components, but comments
        // lie over the device.
        painter.save();
        // Set between save and restore, so the clip of one component does not carry over to a
        // comment painted after it.
        if (clipToPage && !com->IsCommentCom() && !options.IsIncludeOverBoundsComs)
            painter.setClipRect(page);
        com->PaintInParent(canvas);
        painter.restore();
    }
}

} // namespace

QImage TExportBitmapUtil::SnapBitmapWithImg(TVellPageWorker& worker, const TExportOptions& options,
                                            float* usedScale)
{
    if (!worker.CurrentPage() || !worker.RootGroup())
        throw EPlainError(QStringLiteral("No page is loaded to take its picture."));
    const TPageSnapLayout layout = PageLayout(worker, options);
    float scale = options.Scale > 0 ? options.Scale : 1;
    if (layout.Area.width() <= 0 || layout.Area.height() <= 0) {
        if (usedScale)
            *usedScale = scale;
        return EmptyPagePicture(worker, options, scale);
    }
    // The cap comes before the allocation, which may lower the scale further, so usedScale is
    // written only once both are done.
    scale = CappedScale(layout.Area.size(), scale);
    QImage image = AllocatePicture(layout.Area.size(), scale);
    // A new QImage holds undefined pixels, so it is filled even when a background follows. JPG
    // starts from white because it cannot keep the transparent parts around the page or shell.
    image.fill(QColor::fromRgba(options.BitmapType() == TBitmapType::BtJPG ? 0xFFFFFFFF : 0x00000000));

    TShellDecorationsOff shellOff(*worker.ShellFrame());
    TDecorationsOff off(TopLevelComs(worker));
    // The shell goes first, so the page's background and components lie over it.
    if (!layout.Shell.isNull())
        worker.Snapshot().PaintShellFrame(image, layout.Shell.topLeft() * scale, scale);
    if (!options.IsTransparentBackground()) {
        // Without a shell, custom, blank and web pages get the page colour over their margins as
        // well. On device pages only the content is filled, so what sticks out beyond the page
        // keeps the image's first fill.
        const QRectF fill = layout.Shell.isNull() && !HasShellPlatform(worker.GetPageDocumentPlatform())
                                    ? layout.Area
                                    : layout.Content;
        QPainter painter(&image);
        painter.fillRect(QRectF(fill.topLeft() * scale, fill.size() * scale), QColor::fromRgba(PageColor(worker)));
    }
    PaintComponents(worker, options, image, layout, scale);
    // Drawn last, so no component covers the line.
    if (options.IsIncludeBorderLine)
        DrawBorderLine(image, scale);
    if (usedScale)
        *usedScale = scale;
    return image;
}

QImage TExportBitmapUtil::SnapPageWithOffset(TVellPageWorker& worker, const TExportOptions& options,
                                             QPointF& offset, float* usedScale)
{
    float scale = 1;
    QImage image = SnapBitmapWithImg(worker, options, &scale);
    // The layout is worked out again from the same worker and options, so it matches the picture
    // just taken. The offset is in page units: (10, 20) at a used scale of 2 means pixel (20, 40).
    offset = PageLayout(worker, options).Content.topLeft();
    if (usedScale)
        *usedScale = scale;
    return image;
}
