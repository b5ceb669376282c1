/*
 * Builds one cell of the flow chart and carries its picture through loading, display and dropping.
 * SetPage has to come before anything that measures or places the cell, because the sizes are
 * worked out from the page's document and the chart's page scale. GetMeasureSize and
 * RealignContent derive the picture area by the same steps, so the measured cell and the placed
 * children agree. StartLoadPage enters the item in the canvas's loading set, and FinishLoadPage,
 * EndLoadPage or RecylePage takes it out again. The load state and the held job change together
 * along that path.
 */
#include "ui/flowchart/UPageFlowItem.h"

#include "model/components/kinds/devices/UShellBox.h"
#include "base/core/SystemUtils.h"
#include "ui/flowchart/UFlowChartLayout.h"
#include "ui/flowchart/UFlowChartPictureSource.h"
#include "ui/flowchart/UPageFlowContent.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/fmx/TImage.h"
#include "platform/fmx/TRectangle.h"
#include "platform/fmx/TText.h"
#include "platform/rtl/TScheduler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor SelectionBarColor = 0xFF41C7D6;
constexpr float RegularTitleSize = 11;
constexpr float SelectedTitleSize = 13;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
int RoundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

TShellType ShellTypeOf(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile ? TShellType::stIOS : TShellType::stIPad;
}

TDirection DirectionOf(TVellScreenOrientation orientation)
{
    return orientation == TVellScreenOrientation::MoPortrait ? TDirection::SmVert : TDirection::SmHori;
}

void SetTitleLook(Fmx::TText& text, bool selected)
{
    text.SetFontSize(selected ? SelectedTitleSize : RegularTitleSize);
    text.SetFontStyle(selected ? Fmx::TFontStyles(Fmx::TFontStyle::Bold) : Fmx::TFontStyles());
}

} // namespace

TShellFit ShellSizeForContent(const QSize& content, TVellPlatform platform, TVellScreenOrientation orientation)
{
    QRectF screen;
    const QSizeF size = TShellBox::CalculateSizeByContentSize(QSizeF(content), screen, ShellTypeOf(platform),
                                                              DirectionOf(orientation), false,
                                                              TScreenBorderStretchMode::bmEqualityMin);
    TShellFit fit;
    // The outer size is rounded but the screen rectangle is truncated: a width of 300.6 becomes
    // 301 in Size, while a screen left of 12.6 becomes 12.
    fit.Size = QSize(RoundHalfUp(size.width()), RoundHalfUp(size.height()));
    fit.Screen = QRect(int(screen.left()), int(screen.top()), int(screen.width()), int(screen.height()));
    return fit;
}

TPageFlowItem::TPageFlowItem(TPageFlowChartContent& content) : FContent(content)
{
    SetHitTest(true);
    CreateLayout();
}

TPageFlowItem::~TPageFlowItem()
{
    NotifyFreeing();
    // A build still running is cancelled: its picture never arrives.
    FJob.reset();
    // Done whatever the state, so that the loading set keeps no pointer to a destroyed item.
    FContent.Loading().Remove(this);
}

void TPageFlowItem::CreateLayout()
{
    FLabIndexTitle = &Add<Fmx::TText>();
    FTitle = &Add<Fmx::TText>();
    for (Fmx::TText* text : {FLabIndexTitle, FTitle}) {
        text->SetWordWrap(true);
        text->SetTrimming(Fmx::TTextTrimming::Word);
        text->SetHorzTextAlign(Fmx::TTextAlign::Center);
        // The children give up hit testing, which leaves the item itself as the target within its
        // cell.
        text->SetHitTest(false);
        SetTitleLook(*text, false);
    }
    FLabIndexTitle->SetVertTextAlign(Fmx::TTextAlign::Center);
    // Trailing alignment puts a one-line title at the bottom of its box, next to the selection
    // bar.
    FTitle->SetVertTextAlign(Fmx::TTextAlign::Trailing);
    FSelectedLayout = &Add<Fmx::TRectangle>();
    FSelectedLayout->SetSides({});
    FSelectedLayout->Fill().SetColor(SelectionBarColor);
    FSelectedLayout->SetVisible(false);
    FSelectedLayout->SetHitTest(false);
    FDisplay = &Add<Fmx::TRectangle>();
    // Without sides or fill this rectangle draws nothing; it is the container that moves the shell
    // and the picture together.
    FDisplay->SetSides({});
    FDisplay->Fill().SetKind(Fmx::TBrushKind::None);
    FDisplay->SetHitTest(false);
    FShellBox = &FDisplay->Add<TShellBox>();
    FShellBox->SetHitTest(false);
    FShellBox->SetShowStatusBar(false);
    FImage = &FDisplay->Add<Fmx::TImage>();
    FImage->SetWrapMode(Fmx::TImageWrapMode::Stretch);
    FImage->SetHitTest(false);
}

void TPageFlowItem::SetPage(TVellPage* page)
{
    FPage = page;
    // Cleared first, so that a null page leaves no areas of the previous page behind.
    FOrginalLinkAreaList.clear();
    if (page)
        FOrginalLinkAreaList = FContent.PictureSource().LinkAreas(*page);
}

void TPageFlowItem::SetCell(int row, int column)
{
    FRow = row;
    FColumn = column;
}

// ---- Sizes.

QSize TPageFlowItem::GetPageLayerSize() const
{
    AssertCondition(FPage != nullptr, QStringLiteral("Flow chart item without a page"));
    const TVellPageDocument* document = FPage->PageDocument();
    const QSize size = document ? document->PageSize() : QSize();
    const double scale = FContent.Params().PageScale();
    // A page of 375 by 667 at scale 0.2 gives 75 by 133. Without a document the size is QSize's
    // default of -1 by -1, which comes out empty at scales up to 1.
    return QSize(RoundHalfUp(size.width() * scale), RoundHalfUp(size.height() * scale));
}

QSize TPageFlowItem::GetMeasureSize() const
{
    const QSize layer = GetPageLayerSize();
    QSize picture = layer;
    if (FContent.Params().IsShowDeviceShell()) {
        const TVellPageDocument* document = FPage->PageDocument();
        picture = ShellSizeForContent(layer, document->VellPlatform(), document->ScreenOrientation()).Size;
    }
    // Truncated, unlike the page layer: 375 at scale 0.5 gives 187 here, but 188 from
    // GetPageLayerSize.
    const int projectWidth = int(std::trunc(FContent.ProjectPageSize().width() * double(FContent.Params().PageScale())));
    return FlowChartLayout::ItemMeasure(layer, picture, projectWidth, FContent.Params().IsShowPageIndexTitle);
}

int TPageFlowItem::TitleTop() const
{
    return FContent.Params().IsShowPageIndexTitle ? FlowChartLayout::IndexTitleBand : 0;
}

void TPageFlowItem::RealignContent()
{
    BeginUpdate();
    const int t = TitleTop();
    // The item must already have its width, since the titles and the bar are centred in it.
    const qreal w = Width();
    FLabIndexTitle->SetVisible(t > 0);
    if (t > 0) {
        FLabIndexTitle->SetBounds(0, 0, w, FlowChartLayout::IndexTitleBand);
        FLabIndexTitle->SetText(FPage->IndexTitle());
    }
    // A narrow item lets its title overhang evenly: at width 80 the title starts at -20 and ends
    // at 100.
    if (w > TitleMinWidth)
        FTitle->SetBounds(0, t, w, TitleHeight);
    else
        FTitle->SetBounds((w - TitleMinWidth) / 2, t, TitleMinWidth, TitleHeight);
    // Narrow items keep a margin of 4 on each side of the bar: width 50 gives a bar of 42 starting
    // at 4.
    const qreal bar = w > BarWidth ? BarWidth : w - 8;
    FSelectedLayout->SetBounds((w - bar) / 2, t + TitleHeight + 4, bar, BarHeight);
    RefreshTitleParam();

    const QSize layer = GetPageLayerSize();
    QSize shell = layer;
    QRect screen;
    const TVellPageDocument* document = FPage->PageDocument();
    const bool showShell = FContent.Params().IsShowDeviceShell();
    if (showShell) {
        const TShellFit fit = ShellSizeForContent(layer, document->VellPlatform(), document->ScreenOrientation());
        shell = fit.Size;
        screen = fit.Screen;
    }
    FDisplay->SetBounds(0, t + FlowChartLayout::TitleBand, shell.width(), shell.height());
    FShellBox->SetVisible(showShell);
    FShellBox->BeginUpdate();
    FShellBox->SetShellType(ShellTypeOf(document->VellPlatform()));
    FShellBox->SetDirection(document->ScreenOrientation() == TVellScreenOrientation::MoLandscape ? TDirection::SmHori
                                                                                                  : TDirection::SmVert);
    FShellBox->SetScreenBorderStretchMode(TScreenBorderStretchMode::bmEqualityMin);
    FShellBox->SetBounds(0, 0, shell.width(), shell.height());
    FShellBox->EndUpdate();
    RefreshDeviceShellParam();
    // Without a shell the screen is a default QRect, whose corner is 0,0, so the picture fills the
    // display area. PageOrigin reads this offset later.
    FImagePos = screen.topLeft();
    FImage->SetBounds(FImagePos.x(), FImagePos.y(), layer.width(), layer.height());
    EndUpdate();
}

void TPageFlowItem::RefreshTitleParam()
{
    FLabIndexTitle->SetColor(FContent.Params().PageIndexTitleColor());
    FTitle->SetColor(FContent.Params().PageTitleColor());
    if (FPage)
        FTitle->SetText(FPage->Title());
}

void TPageFlowItem::RefreshDeviceShellParam()
{
    // Only the shell's look changes here. ShellSizeForContent takes none of these settings, so the
    // item need not be measured or placed again.
    const TFlowChartParams& params = FContent.Params();
    FShellBox->BeginUpdate();
    FShellBox->SetShellBackground(params.ShellBackgroundColor());
    FShellBox->SetShowVolumnButtons(params.ShellIsShowVolumnButtons());
    FShellBox->SetShellStyle(params.ShellStyle());
    FShellBox->SetShellBorderColor(params.ShellBorderColor());
    FShellBox->SetScreenBorderColor(params.ShellScreenBorderColor());
    FShellBox->SetScreenBorderVisible(params.ShellScreenBorderVisible());
    FShellBox->EndUpdate();
    Repaint();
}

// ---- The picture.

bool TPageFlowItem::HasPicture() const
{
    return !FImage->Bitmap().isNull();
}

void TPageFlowItem::StartLoadPage()
{
    if (FState == TNodeLoadState::wsLoading || !FPage)
        return;
    // The item is registered and marked as loading before the load starts, because a kept or
    // cached picture finishes within the call. Setting the state afterwards would overwrite
    // wsLoaded.
    FContent.Loading().Add(this);
    FState = TNodeLoadState::wsLoading;
    LoadPagePicture();
}

void TPageFlowItem::LoadPagePicture()
{
    // A loaded item may be started again, for instance after a change of scale; a picture that is
    // still large enough is kept without asking the source.
    if (HasPicture() && PictureFitsScale()) {
        FinishLoadPage();
        return;
    }
    const QImage cached = FContent.PictureSource().CachedPicture(*FPage);
    if (!cached.isNull()) {
        ShowPicture(cached);
        FinishLoadPage();
        return;
    }
    // The callback holds a bare pointer to this item, so the job must not outlive it. Letting go
    // of FJob is how a load is cancelled.
    FJob = FContent.PictureSource().Render(*FPage, [this](const QImage& picture) { PictureDone(picture); });
}

void TPageFlowItem::PictureDone(const QImage& picture)
{
    // This runs inside the job's own report: the job is let go later, not
    // here, since what follows may start or cancel other loads.
    std::shared_ptr<IFlowChartPictureJob> finished(std::move(FJob));
    // The job moves into a shared pointer because a lambda holding a unique_ptr could not be
    // copied. FJob is empty from here on, so a recycle or a new load during the steps below cannot
    // destroy the job that is still reporting.
    Rtl::TScheduler::Instance().CallLater(0, [finished]() {});
    ShowPicture(picture);
    FinishLoadPage();
}

// Pictures come at the page's full size, but the chart shows them at its
// page scale (at most 1). Keeping only the pixels the chart can show, for the
// screen's pixel density, keeps a chart of 500 phone pages at 0.2 in about a
// tenth of the memory; holding them whole made every first showing pay for
// hundreds of megabytes of fresh memory.
void TPageFlowItem::ShowPicture(const QImage& picture)
{
    const QSize layer = GetPageLayerSize();
    const Fmx::IControlHost* host = Host();
    // Without a host, or with a ratio below 1, the density counts as 1.
    const qreal density = std::max<qreal>(1, host ? host->DevicePixelRatio() : 1);
    const QSize wanted(int(std::ceil(layer.width() * density)), int(std::ceil(layer.height() * density)));
    // The picture stays whole if either side is already small enough, or if the layer is empty and
    // gives no size to scale to. The 0 marks it as fit for every scale.
    if (layer.isEmpty() || picture.width() <= wanted.width() || picture.height() <= wanted.height()) {
        FPictureMadeForWidth = 0;
        FImage->SetBitmap(picture);
        return;
    }
    // Stores the layer width, not the pixel width, so that PictureFitsScale can compare like with
    // like. A layer of 75 by 133 at density 2 keeps 150 by 266 pixels and stores 75.
    FPictureMadeForWidth = layer.width();
    FImage->SetBitmap(picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A picture made for a smaller page scale is taken again from its source
// when the chart grows; a full picture serves every scale.
bool TPageFlowItem::PictureFitsScale() const
{
    // With 75 stored, a 375 wide page still fits at scale 0.1 (width 38), but not at 0.4 (width
    // 150).
    return FPictureMadeForWidth == 0 || GetPageLayerSize().width() <= FPictureMadeForWidth;
}

void TPageFlowItem::FinishLoadPage()
{
    FState = TNodeLoadState::wsLoaded;
    Repaint();
    // Comes last, so that whatever reacts to the removal finds the item loaded.
    FContent.Loading().Remove(this);
}

void TPageFlowItem::EndLoadPage()
{
    // Items that are not loading are left alone. A picture shown before the load stays in place,
    // and the next StartLoadPage can use it again if it fits.
    if (FState != TNodeLoadState::wsLoading)
        return;
    FJob.reset();
    FState = TNodeLoadState::wsNoneLoad;
    FContent.Loading().Remove(this);
}

void TPageFlowItem::RecylePage()
{
    // Read before the state is reset, since only a loading item has to leave the loading set.
    const bool wasLoading = FState == TNodeLoadState::wsLoading;
    FJob.reset();
    FState = TNodeLoadState::wsNoneLoad;
    FImage->SetBitmap(QImage());
    FPictureMadeForWidth = 0;
    if (wasLoading)
        FContent.Loading().Remove(this);
}

// ---- Selection.

void TPageFlowItem::Select()
{
    FSelected = true;
    ApplySelection();
}

void TPageFlowItem::SelNone()
{
    FSelected = false;
    ApplySelection();
}

void TPageFlowItem::ApplySelection()
{
    // Changes this item alone; deselecting another one is up to the caller.
    FSelectedLayout->SetVisible(FSelected);
    SetTitleLook(*FTitle, FSelected);
    SetTitleLook(*FLabIndexTitle, FSelected);
}

// ---- Rectangles.

QRect TPageFlowItem::GetContentBoundRect() const
{
    const QRectF r = FDisplay->BoundsRect().translated(Position());
    // Position and size are rounded separately: left 10.6 and width 100.6 give 11 and 101, where
    // GetDisplayRect gives 10 and 100.
    return QRect(QPoint(qRound(r.left()), qRound(r.top())), QSize(qRound(r.width()), qRound(r.height())));
}

QRect TPageFlowItem::GetDisplayRect() const
{
    const QRectF r = FDisplay->BoundsRect().translated(Position());
    return QRect(int(r.left()), int(r.top()), int(r.width()), int(r.height()));
}

QPoint TPageFlowItem::PageOrigin() const
{
    const QPointF p = Position();
    const QPointF d = FDisplay->Position();
    // Each part is truncated before adding. With a shell the result lies inside the display
    // rectangle by the screen's offset. That offset is set by RealignContent, which therefore has
    // to run first.
    return QPoint(int(p.x()) + int(d.x()) + int(FImagePos.x()), int(p.y()) + int(d.y()) + int(FImagePos.y()));
}
