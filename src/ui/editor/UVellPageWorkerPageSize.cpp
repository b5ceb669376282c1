// The page worker's page size, device shell and orientation: how the page
// and the worker are sized from the page, the shell and the page sizer, the
// rotate button of phone and tablet pages, and the steps these gestures
// record.
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellTopLayer.h"

#include "base/utils/UAlertService.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TPageSizeCmd.h"
#include "ui/editor/UPageRotateButton.h"
#include "ui/editor/UPageWorkerSizer.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellShellFrame.h"

#include <cmath>

namespace {

// Phones and tablets share the rules below: a least page size taken from the screen, a page that
// can be turned, and a rotate button.
bool IsDevicePlatform(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

} // namespace

void TVellPageWorker::CreatePageSizeControls()
{
    // The sizer stays hidden until a press lands on one of its grips; PageSizerMouseDown shows it
    // then.
    FPageWorkerSizer = &Add<TPageWorkerSizer>(*this);
    FPageWorkerSizer->SetVisible(false);
    FRotateButton = &Add<TPageRotateButton>();
    FRotateButton->OnClick = [this](Fmx::TControl*) { RotateScreenClicked(); };
    PlaceRotateButton();
}

TVellPageDocument* TVellPageWorker::CurrentPageDocument() const
{
    return FCurrentPage ? FCurrentPage->PageDocument() : nullptr;
}

TVellAbstractDocument* TVellPageWorker::CurrentProjectDocument() const
{
    // The cast gives null when the page belongs to another kind of document, so callers must test
    // the result even while a page is shown.
    return FCurrentPage ? dynamic_cast<TVellAbstractDocument*>(FCurrentPage->Document()) : nullptr;
}

// ---- Sizing.

void TVellPageWorker::SetContentSize(const QSizeF& value, bool isLoading)
{
    // Both sides zero is a request for the shell's own content size, but a single zero is refused:
    // 0 x 0 passes, 0 x 800 throws.
    if ((value.width() == 0) != (value.height() == 0))
        throw EKarvexError(QStringLiteral("Invalid page size."));
    QSizeF content = value;
    TVellPageDocument* document = CurrentPageDocument();
    // While a page is loading, the size it stores replaces the one passed in, provided neither
    // stored side is zero or less.
    if (value.width() == 0)
        content = FShellFrame->ContentSize();
    else if (isLoading && document && !document->PageSize().isEmpty())
        content = QSizeF(document->PageSize());
    FShellFrame->SetContentSize(content);
    LayoutFromShell();
    // Sizing done in another state, such as while a page loads, is not reported as a change to the
    // content.
    if (FWorkerStatus == TPageWorkerStatus::WsNormal)
        ContentChanged(TPageContentChangedType::CcContentPropChanged);
}

QSizeF TVellPageWorker::GetContentSize() const
{
    return FContent->Size();
}

void TVellPageWorker::RefreshSize(const QSizeF& shellSize)
{
    // The size passed in is the shell's outer size, margins included; the page's size is what the
    // shell then reports as its content.
    FShellFrame->RefreshSize(shellSize);
    QSizeF size = FShellFrame->ContentSize();
    // The nearest whole size to where the pointer let go.
    size.setHeight(std::round(size.height()));
    TVellPageDocument* document = CurrentPageDocument();
    if (IsDevicePlatform(FProjectParams.VellPlatform) && document) {
        // A page is never shorter or narrower than its device's screen.
        QSize screen = document->DefaultPageSize();
        // A page document without a default size of its own falls back on the project's.
        if (screen.isEmpty())
            screen = ProjectDefaultPageSize(FProjectParams);
        // The default size is given in the project's orientation, so a page turned the other way
        // compares against it with the sides swapped: 375 x 812 becomes 812 x 375.
        if (document->ScreenOrientation() != FProjectParams.ScreenOrientation)
            screen.transpose();
        // With a screen of 375 x 812, a drag to 300.4 x 900.6 ends at 375 x 901: the width is held
        // at the screen's, the height is rounded.
        size = QSizeF(std::max<qreal>(std::round(size.width()), screen.width()),
                      std::max<qreal>(std::round(size.height()), screen.height()));
    }
    SetContentSize(size, false);
}

// The size the page stores wins over the shell's; a page without one takes
// its device's screen (phones, tablets), the project's size (web) or the
// shell's own.
void TVellPageWorker::SizeFromPageDocument()
{
    TVellPageDocument* document = CurrentPageDocument();
    if (!document)
        return;
    const QSize stored = document->PageSize();
    // A zero on either side counts as no stored size. The product is taken in 64 bits so that two
    // large sides cannot overflow an int.
    if (qint64(stored.width()) * stored.height() <= 0) {
        const QSize projectSize = ProjectDefaultPageSize(FProjectParams);
        if (FProjectParams.VellPlatform == TVellPlatform::MtWeb && !projectSize.isEmpty())
            SetContentSize(QSizeF(projectSize), false);
        else
            SetContentSize(QSizeF(0, 0), false);
        return;
    }
    const float marginsW = FShellFrame->LeftMargin() + FShellFrame->RightMargin();
    const float marginsH = FShellFrame->TopMargin() + FShellFrame->BottomMargin();
    // The shell is sized from the outside, so its margins are added to the stored size: 360 x 640
    // with margins of 20 left and right and 40 above and below asks for 400 x 720. The content
    // size set next is the stored one again, without margins.
    FShellFrame->RefreshSize(QSizeF(stored.width() + marginsW, stored.height() + marginsH));
    SetContentSize(QSizeF(stored), true);
}

// ---- Orientation.

TVellScreenOrientation TVellPageWorker::ScreenOrientation() const
{
    TVellPageDocument* document = CurrentPageDocument();
    return document ? document->ScreenOrientation() : TVellScreenOrientation::MoPortrait;
}

QSize TVellPageWorker::ConvertMobilePageSizeByOrientation(TVellScreenOrientation orientation, const QSize& size)
{
    // An empty size comes back as 0 x 0, which SetContentSize reads as a request for the shell's
    // own size.
    if (size.isEmpty())
        return QSize(0, 0);
    // A square does not count as upright, but swapping its sides changes nothing. For portrait,
    // 812 x 375 becomes 375 x 812, while 375 x 812 is kept.
    const bool upright = size.width() < size.height();
    const bool keep = orientation == TVellScreenOrientation::MoPortrait ? upright : !upright;
    return keep ? size : size.transposed();
}

void TVellPageWorker::SetScreenOrientation(TVellScreenOrientation value)
{
    TVellPageDocument* document = CurrentPageDocument();
    // The lock is asked about last because asking may show a message; a call that would change
    // nothing, or a page that cannot turn, stays silent.
    if (document && IsDevicePlatform(FProjectParams.VellPlatform) && value != document->ScreenOrientation() &&
        !RefuseLockedPageEdit()) {
        // The attributes must be read before the orientation is set, or the recorded step would
        // hold no earlier state to compare with.
        const auto before = FrameAttributes();
        document->SetScreenOrientation(value);
        FShellFrame->SetScreenOrientation(value);
        // A project without a page size of its own turns the page's size.
        const QSize projectSize = ProjectDefaultPageSize(FProjectParams);
        const QSize turned = projectSize.isEmpty() ? GetContentSize().toSize() : projectSize;
        SetContentSize(QSizeF(ConvertMobilePageSizeByOrientation(value, turned)), false);
        // The size is read back from the worker, since SetContentSize may have taken the shell's.
        // It has to be in the document before RecordFrameStep, which reads the state after the
        // change from there.
        document->SetPageSize(GetContentSize().toSize());
        RecordFrameStep(before);
        PlaceRotateButton();
    }
    if (OnOrientationChanged)
        OnOrientationChanged(this, value);
}

void TVellPageWorker::RotateScreenClicked()
{
    // A handler takes the click over entirely; the page is turned here only when none is set.
    if (OnRotateScreen) {
        OnRotateScreen(this);
        return;
    }
    SetScreenOrientation(ScreenOrientation() == TVellScreenOrientation::MoPortrait
                             ? TVellScreenOrientation::MoLandscape
                             : TVellScreenOrientation::MoPortrait);
}

void TVellPageWorker::PlaceRotateButton()
{
    // SetRunMode also comes here, possibly before CreatePageSizeControls has made the button.
    if (!FRotateButton)
        return;
    const bool shown = FCurrentPage && IsDevicePlatform(FProjectParams.VellPlatform) && !FIsRunMode &&
                       FWorkerStatus != TPageWorkerStatus::WsPreview;
    FRotateButton->SetVisible(shown);
    if (!shown)
        return;
    FRotateButton->SetScale(FScaleValue);
    const QPointF shell = FShellFrame->Position();
    const qreal right = shell.x() + FShellFrame->Width();
    const qreal band = FShellFrame->RightMargin();
    const qreal side = FRotateButton->Width();
    // In landscape the button stands 10 units right of the page's edge, level with its top; in
    // portrait it sits above the page, flush with its right edge. With the shell at 0, 400 wide, a
    // right margin of 20 and a button 24 wide, its left is at 390 or 356. The hint names the
    // orientation a click leads to.
    if (ScreenOrientation() == TVellScreenOrientation::MoLandscape) {
        FRotateButton->SetPosition(QPointF(std::round(right - band + 10), std::round(shell.y() + FShellFrame->TopMargin())));
        FRotateButton->SetHint(MessageText(TVellMessageID::msgScreenChangeToPortrait));
    } else {
        FRotateButton->SetPosition(QPointF(std::round(right - side - band),
                                           std::round(shell.y() + FShellFrame->TopMargin() - side - 10)));
        FRotateButton->SetHint(MessageText(TVellMessageID::msgScreenChangeToLandscape));
    }
}

// ---- Locked pages.

bool TVellPageWorker::RefuseLockedPageEdit()
{
    // True means the edit must not go ahead. Run mode and a frozen canvas refuse without a word; a
    // locked page also tells the user why. With no page there is nothing to refuse.
    const TEditRefusal refusal = FCurrentPage ? EditRefusal() : TEditRefusal::None;
    if (refusal != TEditRefusal::PageLocked)
        return refusal != TEditRefusal::None;
    TAlertMessageRequest request;
    request.Buttons = TDialogButtonTypes{TDialogButtonType::BtOk};
    request.Text = MessageText(TVellMessageID::msgEnterpriseProjectCanNotEdit);
    AlertService().ShowMessage(request);
    return true;
}

// ---- The page sizer.

QRectF TVellPageWorker::VisibleWorkerRect() const
{
    if (!FScrollView)
        return LocalRect();
    // The viewport is measured on screen, so its size is divided by the scale: 800 x 600 at scale
    // 2 shows 400 x 300 of the worker.
    return QRectF(FScrollView->ScrollValue(), FScrollView->ViewportSize() / FScaleValue);
}

// True means the press is used up and MouseDown goes no further, so the selection stays as it is.
// That holds for a refused press on a grip too.
bool TVellPageWorker::PageSizerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    if (button != Fmx::TMouseButton::Left || !CurrentPageDocument() ||
        FWorkerStatus != TPageWorkerStatus::WsNormal || FPageWorkerSizer->IsPressed())
        return false;
    // The sizer lies over the shell, which holds the page and its bands.
    FPageWorkerSizer->SetBounds(FShellFrame->Position().x(), FShellFrame->Position().y(), FShellFrame->Width(),
                                FShellFrame->Height());
    // The grips are in the sizer's own coordinates, so its bounds are matched to the shell first
    // and the point is moved to the shell's corner.
    const QPointF local = QPointF(x, y) - FShellFrame->Position();
    const TPageWorkerSizer::TGripRects grips = FPageWorkerSizer->GripRects();
    if (!grips.Corner.contains(local) && !grips.Right.contains(local) && !grips.Bottom.contains(local))
        return false;
    // Asked only once a grip is hit, so that ordinary presses on a locked page bring up no message
    // from here.
    if (RefuseLockedPageEdit())
        return true;
    if (IsDevicePlatform(FProjectParams.VellPlatform)) {
        QSize screen = CurrentPageDocument()->DefaultPageSize();
        if (ScreenOrientation() != FProjectParams.ScreenOrientation)
            screen.transpose();
        // The sizer spans the shell, so the least height includes the margins: a screen 812 high
        // with 40 above and below gives 892. The width is left free here and held to the screen's
        // in RefreshSize.
        const float margins = FShellFrame->TopMargin() + FShellFrame->BottomMargin();
        FPageWorkerSizer->SetMinSize(QSizeF(0, std::round(screen.height() + margins)));
    } else {
        FPageWorkerSizer->SetMinSize(QSizeF(200, 200));
    }
    FPageWorkerSizer->SetVisible(true);
    FPageWorkerSizer->MouseDown(button, shift, local.x(), local.y());
    // A sizer that did not take the press is hidden again, so it does not stay lying over the
    // page.
    if (!FPageWorkerSizer->IsPressed())
        FPageWorkerSizer->SetVisible(false);
    return true;
}

void TVellPageWorker::UpdatePageSizeHotSpots(const QPointF& workerPoint)
{
    Fmx::TCursor cursor = Fmx::TCursor::Default;
    if (CurrentPageDocument() && FWorkerStatus == TPageWorkerStatus::WsNormal) {
        FPageWorkerSizer->SetSize(FShellFrame->Size());
        const QPointF local = workerPoint - FShellFrame->Position();
        const TPageWorkerSizer::TGripRects grips = FPageWorkerSizer->GripRects();
        // The corner is tested first, so a point that also lies in an edge grip gets the diagonal
        // arrow. Away from the grips the cursor goes back to the default.
        if (grips.Corner.contains(local))
            cursor = Fmx::TCursor::SizeNWSE;
        else if (grips.Right.contains(local))
            cursor = Fmx::TCursor::SizeWE;
        else if (grips.Bottom.contains(local))
            cursor = Fmx::TCursor::SizeNS;
    }
    SetCursor(cursor);
}

void TVellPageWorker::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    if (PageSizerMouseDown(button, shift, x, y))
        return;
    Fmx::TControl::MouseDown(button, shift, x, y);
    // The grey margin around the page acts like an empty spot of the page:
    // it deselects and starts a rubber band.
    if (!FCurrentPage)
        return;
    WorkerMouseDown(button, shift, LocalToAbsolute(QPointF(x, y)));
    // The band's layer, not the worker, follows the pointer to the release.
    if (FTopLayer && FTopLayer->Visible())
        FTopLayer->Capture();
}

void TVellPageWorker::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    // While a button is held the cursor is left alone, so it does not change in the middle of a
    // drag.
    if (!(shift & (Fmx::TShiftStateFlag::Left | Fmx::TShiftStateFlag::Right | Fmx::TShiftStateFlag::Middle)))
        UpdatePageSizeHotSpots(QPointF(x, y));
    Fmx::TControl::MouseMove(shift, x, y);
}

// The page's components show the worker's cursor unless they set their own:
// the resize arrows of the page's edge must not follow the pointer onto them.
void TVellPageWorker::DoMouseLeave()
{
    Fmx::TControl::DoMouseLeave();
    SetCursor(Fmx::TCursor::Default);
}

void TVellPageWorker::BeginPageResize()
{
    FPageResizing = true;
    // Kept for the whole drag: EndPageResize records against it, and CancelPageResize hands it to
    // the step it runs.
    FPageResizeBefore = FrameAttributes();
}

void TVellPageWorker::EndPageResize()
{
    // Without a BeginPageResize before it, or when called a second time, this does nothing.
    if (!FPageResizing)
        return;
    FPageResizing = false;
    TVellPageDocument* document = CurrentPageDocument();
    if (!document)
        return;
    // RefreshSize leaves the document's stored size alone, so the final size is written here,
    // ahead of RecordFrameStep. The whole drag becomes one step.
    document->SetPageSize(GetContentSize().toSize());
    RecordFrameStep(FPageResizeBefore);
}

void TVellPageWorker::CancelPageResize()
{
    if (!FPageResizing)
        return;
    FPageResizing = false;
    // This step is run on the spot and never passed to RecordEdit, so a cancelled drag adds
    // nothing to the history.
    TPageSizeCmd step;
    step.BindWorker(this);
    step.Before = FPageResizeBefore;
    step.Execute();
}

// ---- Steps.

QList<QPair<QByteArray, QByteArray>> TVellPageWorker::FrameAttributes() const
{
    TVellPageDocument* document = CurrentPageDocument();
    return document ? TPageSizeCmd::FrameAttributes(*document) : QList<QPair<QByteArray, QByteArray>>();
}

void TVellPageWorker::RecordFrameStep(const QList<QPair<QByteArray, QByteArray>>& before)
{
    auto step = std::make_unique<TPageSizeCmd>();
    step->Before = before;
    step->After = FrameAttributes();
    // A gesture that ends where it began, such as a grip pressed and released without moving,
    // leaves no step.
    if (!step->HasChange())
        return;
    RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged);
}

void TVellPageWorker::PageFrameRestored()
{
    TVellPageDocument* document = CurrentPageDocument();
    if (!document)
        return;
    // The shell is turned before the page is sized, because the sizing reads the shell's margins;
    // the button comes last, as it is placed from the shell's final bounds.
    FShellFrame->SetScreenOrientation(document->ScreenOrientation());
    SizeFromPageDocument();
    PlaceRotateButton();
}
