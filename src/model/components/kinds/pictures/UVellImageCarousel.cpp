/*
 * Shows a stack of pictures one at a time and, in preview, moves through them by timer, marks,
 * arrows or swipes. Each picture is a child panel that decodes its file at its first drawing. The
 * play is a chain of single calls: StartAutoPlay schedules Tick, Tick goes through GoToImage,
 * which selects the next image and starts the interaction, and doAfterInteractionFinish schedules
 * again. FCanSkip is closed while a change runs, FIsTerminate blocks new scheduling, and FIsStoped
 * keeps ShutDown from running twice. DoPreviewChanged resets these flags before it starts the
 * play.
 */
#include "model/components/kinds/pictures/UVellImageCarousel.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellImagePickerIntf.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellPageWorkerMessages.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString CarouselFireEvent = QStringLiteral("atFire");

// The transparent layer over a carousel in run mode: it paints the marks
// and arrows and hands pointer input to the carousel.
class TCarouselIndicatorLayer : public Fmx::TControl {
public:
    explicit TCarouselIndicatorLayer(TVellImageCarousel& owner) : FOwner(owner)
    {
        // The layer covers the whole carousel and takes the pointer input itself; the images
        // beneath have their hit test switched off.
        SetAlign(Fmx::TAlignLayout::Client);
        SetHitTest(true);
    }
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override
    {
        Fmx::TControl::MouseDown(button, shift, x, y);
        // Remembered for MouseMove, which tells the owner whether a left-button drag is under way,
        // so that the arrows do not react to it.
        FPressed = button == Fmx::TMouseButton::Left;
        FOwner.IndicatorMouseDown(QPointF(x, y));
    }
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override
    {
        Fmx::TControl::MouseMove(shift, x, y);
        FOwner.IndicatorMouseMove(QPointF(x, y), FPressed);
    }
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override
    {
        Fmx::TControl::MouseUp(button, shift, x, y);
        // The press ends before the owner acts on the release, so later moves count as hovering
        // again.
        FPressed = false;
        FOwner.IndicatorMouseUp(QPointF(x, y));
    }

protected:
    void Paint(Fmx::TCanvas& canvas) override { FOwner.PaintIndicators(canvas); }

private:
    TVellImageCarousel& FOwner;
    bool FPressed = false;
};

} // namespace

// --------------------------------------------------------- image background

TVellImageBackground::TVellImageBackground(IVellGroup* AParentGroup, const QString& AComTypeID,
                                           IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetColor(0);
    SetEditMode(TModeGroupEditMode::emNormal);
    SetBorderVisible(false);
}

// Stores the path and drops the old bitmap; the file is read at the next DrawContent. FIsLoaded
// also becomes true after a failed read, so setting the same path again does not try the file a
// second time, while a different path does.
void TVellImageBackground::SetURL(const QString& value)
{
    if (value == FURL && FIsLoaded)
        return;
    FURL = value;
    FIsLoaded = false;
    FBitmap = QImage();
    RepaintCom();
}

void TVellImageBackground::SetFitMode(TImageCarouselFitMode value)
{
    if (value == FFitMode)
        return;
    FFitMode = value;
    RepaintCom();
}

void TVellImageBackground::DrawContent(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawContent(canvas);
    // Leaving here also puts off the decoding until the image has an area, and keeps the scale
    // below from being zero, by which the cover mode divides.
    if (Width() <= 0 || Height() <= 0)
        return;
    if (!FIsLoaded) {
        // Once: a file that cannot be read leaves the image empty.
        FIsLoaded = true;
        QFile file(FURL);
        // The file's size is checked before readAll, so that a file above the limit is not pulled
        // into memory; the decoder then applies its own limits to the content.
        if (!FURL.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= TVellImageCache::MaxDecodedBytes)
            FBitmap = TVellImageCache::DecodeWithinLimits(file.readAll());
    }
    if (FBitmap.isNull())
        return;
    const double bw = FBitmap.width(), bh = FBitmap.height(), w = Width(), h = Height();
    // Outside the cover mode the whole picture is the source and is stretched to the rectangle,
    // whatever its proportions.
    QRectF source(0, 0, bw, bh);
    if (FFitMode == TImageCarouselFitMode::fmAutoFit) {
        // Cover: the centred part of the picture that fills the image.
        const double s = std::max(w / bw, h / bh);
        // The target size is taken back into picture pixels. A picture of 800 by 600 in an image
        // of 400 by 100 has scale max(0.5, 0.167) = 0.5, so the source is 800 by 200 and starts at
        // y 200.
        const double sw = w / s, sh = h / s;
        source = QRectF(std::round((bw - sw) / 2), std::round((bh - sh) / 2), sw, sh);
    }
    canvas.DrawBitmap(FBitmap, source, LocalRect(), float(AbsoluteOpacity()));
}

// The fit mode is not written with the image: the carousel stores it once and hands it to its
// images.
void TVellImageBackground::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    WriteXmlPropString("URL", FURL);
}

void TVellImageBackground::XMLToProperty(pugi::xml_node comNode)
{
    TVellPanelGroupBase::XMLToProperty(comNode);
    SetURL(ReadXmlPropString("URL"));
    // Repeated after the base class has read the node, so that a border stored there does not
    // appear.
    SetBorderVisible(false);
}

// ----------------------------------------------------------------- carousel

TVellImageCarousel::TVellImageCarousel(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellContentPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // White with zero alpha: the background is switched on but shows nothing until a colour with
    // some alpha is set.
    SetColor(0x00FFFFFF);
    SetBackgroundVisible(true);
    SetEditMode(TModeGroupEditMode::emReadonly);
    SetIsSupportSetAsTarget(true);
    // An empty carousel cannot be a source; the methods that add or remove images switch this as
    // the first one comes or the last one goes.
    SetIsSupportSetAsSource(false);
    SetSize(QSizeF(400, 100));
    // A run that changes page empties the canvas but frees the components a
    // moment later: the play stops with the emptying, so that no tick lands
    // on a page on its way out.
    FClearSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TClearPageWorkerMessage>(
        [this](const TClearPageWorkerMessage&, const void* sender) {
            // The sender is a bare pointer, and an interface pointer may hold a different address
            // from the object it belongs to. The cast to const void* gives the start of the
            // complete object, so the two can be compared. A message from another worker is
            // ignored.
            if (IVellPageWorker* worker = PageWorker(); worker && dynamic_cast<const void*>(worker) == sender)
                Stop();
        });
}

TVellImageCarousel::~TVellImageCarousel()
{
    // The handler captures this, so it is removed before anything is torn down. ShutDown then
    // cancels a tick still waiting.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FClearSubscription);
    ShutDown();
}

// Changes the setting and the inspector; no play is started or stopped here. StartAutoPlay reads
// the flag the next time it runs.
void TVellImageCarousel::SetIsAutoPlay(bool value)
{
    FIsAutoPlay = value;
    RefreshInspectorPropStates();
}

void TVellImageCarousel::SetIsShowIndicator(bool value)
{
    FIsShowIndicator = value;
    RefreshInspectorPropStates();
    RepaintCom();
}

void TVellImageCarousel::SetIndicatorDirection(TImageSliderIndicatorDirection value)
{
    FIndicatorDirection = value;
    // The marks and arrows lie along the side given by the direction, so their rectangles are
    // worked out again before the repaint.
    LayoutIndicators();
    RepaintCom();
}

void TVellImageCarousel::SetFitMode(TImageCarouselFitMode value)
{
    FFitMode = value;
    // Each image repaints itself when its mode really changes, so the carousel asks for no repaint
    // of its own.
    for (TVellComponent* child : Items())
        if (auto* image = dynamic_cast<TVellImageBackground*>(child))
            image->SetFitMode(value);
}

QStringList TVellImageCarousel::ImageList() const
{
    QStringList urls;
    for (TVellComponent* child : Items())
        if (auto* image = dynamic_cast<TVellImageBackground*>(child))
            urls << image->URL();
    return urls;
}

// Makes the child panels match the list of files, reusing panels by position. The old captions are
// collected first, because the loop below overwrites paths and captions as it goes.
void TVellImageCarousel::ApplyImageList(const QStringList& files, const QStringList& names)
{
    // The captions the images had, by picture: each is given once, so that
    // one picture held twice keeps both of its captions.
    QList<std::pair<QString, QString>> held;
    for (TVellComponent* child : Items())
        if (auto* image = dynamic_cast<TVellImageBackground*>(child))
            held.append({image->URL(), image->Caption()});
    // A caption comes from the given name, else from an image that held the same picture, else
    // from the file name. If a.png was held twice as "One" and "Two" and is now listed three times
    // without names, the captions become "One", "Two" and "a.png". The names list may be shorter
    // than the files.
    const auto captionOf = [&](int i) {
        if (i < names.size() && !names[i].isEmpty())
            return names[i];
        for (auto it = held.begin(); it != held.end(); ++it)
            if (it->first == files[i]) {
                // Copied before the erase, which destroys the entry it comes from.
                const QString caption = it->second;
                held.erase(it);
                return caption;
            }
        return QFileInfo(files[i]).fileName();
    };
    BeginUpdate();
    // Surplus panels go from the end, so that the remaining ones keep their position.
    while (Items().size() > files.size())
        DeleteChildPanel(Items().back(), false);
    for (int i = 0; i < files.size(); ++i) {
        if (i >= Items().size())
            AddChildPanel();
        // AddChildPanel may have created nothing, so the position is checked again; a child of
        // another class is left as it is.
        auto* image = i < Items().size() ? dynamic_cast<TVellImageBackground*>(Items()[i]) : nullptr;
        if (!image)
            continue;
        image->SetHitTest(false);
        image->SetCanMove(false);
        image->SetFitMode(FFitMode);
        // A panel whose picture stays keeps its decoded bitmap.
        if (image->URL() != files[i])
            image->SetURL(files[i]);
        image->SetCaption(captionOf(i));
        image->SetBounds(0, 0, Width(), Height());
    }
    EndUpdate();
    SetIsSupportSetAsSource(!Items().isEmpty());
    // Repairs a selection that no longer points into the list: index 3 becomes 0 when two images
    // are left. Panels added above have already moved the selection to the last one added, so a
    // caller wanting another image sets it afterwards, as PickImages does.
    if (!Items().isEmpty() && (FSelectedIndex < 0 || FSelectedIndex >= Items().size()))
        SetSelectedIndex(0);
    RepaintCom();
}

void TVellImageCarousel::AddChildPanel()
{
    TVellComponent* image = CreateChildPanel(QStringLiteral("ImageBackground"));
    if (!image)
        return;
    image->SetBounds(0, 0, Width(), Height());
    // The new panel becomes the selected one, which relies on it standing last among the items.
    SetSelectedIndex(int(Items().size()) - 1);
    SetIsSupportSetAsSource(true);
}

void TVellImageCarousel::DeleteSelectedPanel()
{
    DeleteChildPanel(nullptr, true);
    if (Items().isEmpty())
        SetIsSupportSetAsSource(false);
}

// Brings images that came with a new carousel into line with it: its fit mode, no hit test of
// their own, and a valid source flag.
void TVellImageCarousel::doAfterNewComCreated()
{
    TVellContentPanelBase::doAfterNewComCreated();
    for (TVellComponent* child : Items())
        if (auto* image = dynamic_cast<TVellImageBackground*>(child)) {
            image->SetFitMode(FFitMode);
            image->SetHitTest(false);
        }
    SetIsSupportSetAsSource(!Items().isEmpty());
    // With images present, a selection of -1 becomes 0, so that one of them is shown.
    if (!Items().isEmpty())
        SetSelectedIndex(std::max(0, FSelectedIndex));
}

// In preview the change is left to the interaction, so the other images are not hidden here.
// FCanSkip closes until doAfterInteractionFinish, which keeps a second change from starting in the
// middle of the first. In the editor there is no transition and the selected image is shown at
// once.
void TVellImageCarousel::SelectedIndexChanged(int index)
{
    TVellContentPanelBase::SelectedIndexChanged(index);
    if (IsPreview()) {
        FCanSkip = false;
        // Raised again after the selection changed, so that no image covers the marks or takes the
        // layer's place on top.
        if (FIndicatorLayer)
            FIndicatorLayer->BringToFront();
    } else {
        ShowOnlySelected();
    }
}

void TVellImageCarousel::Resize()
{
    TVellContentPanelBase::Resize();
    LayoutIndicators();
}

// Computes the mark and arrow rectangles from the current size, direction and number of images.
// Painting and hit testing both read these fields, so a change to any of the three needs this call
// before they agree again.
void TVellImageCarousel::LayoutIndicators()
{
    FIndicatorRects = SlideIndicators::MarkRects(int(Items().size()), Size(), FIndicatorDirection, false);
    FBackRect = SlideIndicators::BackArrowRect(Size(), FIndicatorDirection);
    FNextRect = SlideIndicators::NextArrowRect(Size(), FIndicatorDirection);
}

// Schedules a single tick, and may be called at any time: it stops, pauses, does nothing or starts
// as the state demands. The next tick is not planned here but after the interaction has finished,
// so the interval counts from the end of a transition.
void TVellImageCarousel::StartAutoPlay()
{
    if (!IsPreview() || !FIsAutoPlay) {
        Stop();
        return;
    }
    // A hidden carousel waits: it plays once an interaction shows it.
    if (!IsShowInParent()) {
        // Pause and not Stop: FIsTerminate keeps its value, so being hidden does not by itself end
        // the play.
        Pause();
        return;
    }
    // A nonzero FAutoPlayCall means a tick is already waiting; without this test two chains of
    // ticks would run side by side. Fewer than two images leave nothing to change to.
    if (FIsTerminate || Items().size() < 2 || FAutoPlayCall)
        return;
    const int interval = int(std::trunc(FPlayInterval.Value()));
    FAutoPlayCall = Rtl::TScheduler::Instance().CallLater(interval, [this] { Tick(); }, this);
}

// Ends the play until the flag is lifted, by entering preview or by the carousel being shown
// again. Pause alone would let the next StartAutoPlay carry on.
void TVellImageCarousel::Stop()
{
    FIsTerminate = true;
    Pause();
}

void TVellImageCarousel::Pause()
{
    if (FAutoPlayCall)
        Rtl::TScheduler::Instance().Cancel(FAutoPlayCall);
    // Zero stands for "no tick waiting" and is what StartAutoPlay tests.
    FAutoPlayCall = 0;
}

void TVellImageCarousel::DoSetIsShowInParent(bool value)
{
    // Read before the base class stores the new value, since the comparison below needs the old
    // one.
    const bool was = IsShowInParent();
    TVellContentPanelBase::DoSetIsShowInParent(value);
    if (!IsPreview() || was == value)
        return;
    // Being shown lifts an earlier stop. When hidden, the call below reaches the branch of
    // StartAutoPlay that pauses.
    if (value)
        FIsTerminate = false;
    StartAutoPlay();
}

void TVellImageCarousel::Tick()
{
    // The call has been used up. If its number stayed, StartAutoPlay would take it for a waiting
    // tick and the play would end after one image.
    FAutoPlayCall = 0;
    if (!IsPreview())
        return;
    // Marks the carousel as running, so that a later ShutDown does its work and does not return at
    // once.
    FIsStoped = false;
    // The timer wraps round: with three images, index 2 is followed by 0.
    GoToImage(FSelectedIndex + 1 < Items().size() ? FSelectedIndex + 1 : 0);
}

// The common end of timed and manual changes. The index must be valid, as the callers see to. The
// selection comes first and closes FCanSkip; the interaction follows, and its end opens FCanSkip
// and plans the next tick.
void TVellImageCarousel::GoToImage(int index)
{
    if (Items().size() < 2)
        return;
    SetSelectedIndex(index);
    StartInteraction(CarouselFireEvent, 0, nullptr);
}

// A manual change. It is dropped while another change runs or when the image is already shown.
void TVellImageCarousel::JumpTo(int index)
{
    if (index == FSelectedIndex || !FCanSkip)
        return;
    // Takes back the waiting tick, which could otherwise change the image again right after the
    // user's choice. The play resumes with a full interval once the interaction has finished.
    Pause();
    GoToImage(index);
}

void TVellImageCarousel::doAfterInteractionFinish(bool isByTerminate)
{
    TVellContentPanelBase::doAfterInteractionFinish(isByTerminate);
    // Opened before the play goes on, for a normal end and a terminated one alike.
    FCanSkip = true;
    if (isByTerminate)
        ShutDown();
    else
        StartAutoPlay();
}

// Ends a run: no more ticks, no layer, no mark rectangles. It does its work once and then returns
// early until Tick or DoPreviewChanged clears FIsStoped.
void TVellImageCarousel::ShutDown()
{
    if (FIsStoped)
        return;
    FIsStoped = true;
    Stop();
    if (FIndicatorLayer) {
        // RemoveObject hands over the ownership, so the layer is destroyed when this block ends;
        // the plain pointer is cleared to match.
        std::unique_ptr<Fmx::TControl> gone = RemoveObject(FIndicatorLayer);
        FIndicatorLayer = nullptr;
    }
    FIndicatorRects.clear();
}

void TVellImageCarousel::DoPreviewChanged(bool value)
{
    TVellContentPanelBase::DoPreviewChanged(value);
    if (!value) {
        ShutDown();
        // A run may end in the middle of a transition; this leaves the selected image alone on
        // view.
        ShowOnlySelected();
        return;
    }
    ShowOnlySelected();
    // The flags are reset before StartAutoPlay, which would return at once with FIsTerminate still
    // set. FCanSkip is opened as well, in case an earlier run ended during a change.
    FIsTerminate = false;
    FIsStoped = false;
    FCanSkip = true;
    // ShutDown cleared the mark rectangles, so they are worked out again for this run.
    LayoutIndicators();
    if (!FIndicatorLayer) {
        FIndicatorLayer = &Add<TCarouselIndicatorLayer>(*this);
        FIndicatorLayer->SetBounds(0, 0, Width(), Height());
    }
    FIndicatorLayer->BringToFront();
    StartAutoPlay();
}

// Marks and arrows act on the press. A press elsewhere only sets FPress, and the release decides
// whether it was a swipe or a click.
void TVellImageCarousel::IndicatorMouseDown(const QPointF& point)
{
    FDownPos = point;
    // Stays false after a press on a mark or arrow, so that its release is not also taken for a
    // click on the image.
    FPress = false;
    if (Items().isEmpty())
        return;
    if (FIsShowIndicator) {
        for (int i = 0; i < FIndicatorRects.size(); ++i)
            if (FIndicatorRects[i].contains(point)) {
                JumpTo(i);
                return;
            }
        if (FBackRect.contains(point)) {
            // Unlike the timer, the arrows do not wrap: at the first or last image the press is
            // used up without effect.
            if (FSelectedIndex > 0)
                JumpTo(FSelectedIndex - 1);
            return;
        }
        if (FNextRect.contains(point)) {
            if (FSelectedIndex + 1 < Items().size())
                JumpTo(FSelectedIndex + 1);
            return;
        }
    }
    // A press made during a change is not followed up, neither as a swipe nor as a click.
    FPress = FCanSkip;
}

// An arrow is visible just while the pointer is inside its rectangle; during a left-button drag
// the last state stays.
void TVellImageCarousel::IndicatorMouseMove(const QPointF& point, bool pressed)
{
    if (pressed || !FIsShowIndicator)
        return;
    FShowBack = FBackRect.contains(point);
    FShowNext = FNextRect.contains(point);
    if (FIndicatorLayer)
        FIndicatorLayer->Repaint();
}

void TVellImageCarousel::IndicatorMouseUp(const QPointF& point)
{
    if (!FPress || Items().isEmpty() || !IsPreview())
        return;
    FPress = false;
    // Only the horizontal distance from the press counts. A result of zero or more is the image to
    // go to; a negative one means the movement was no swipe, and the release goes on as a click.
    const int target = SlideIndicators::SwipeTarget(float(point.x() - FDownPos.x()),
                                                    SlideIndicators::CarouselSwipeThreshold, FSelectedIndex,
                                                    int(Items().size()), false);
    if (target >= 0 && FCanSkip) {
        JumpTo(target);
        return;
    }
    PassClickToShownImage(point);
}

// A click on the shown image runs the image's own links and interactions;
// an image without any leaves the click to the carousel, so that a page
// link drawn from the carousel and its own click interactions run.
void TVellImageCarousel::PassClickToShownImage(const QPointF& point)
{
    // The selected image, else the first one, else none; in the last case the carousel itself gets
    // the click.
    TVellComponent* shown = SelectedItem() ? SelectedItem() : (Items().isEmpty() ? nullptr : Items().front());
    // The point is in the carousel's coordinates and goes through absolute ones into the image's
    // own, which both the trigger test and the click need.
    const QPointF local = shown ? shown->AbsoluteToLocal(LocalToAbsolute(point)) : point;
    TVellComponent* target = shown && shown->HasPageLinkOrComInteraction(shown->FillTrigger(local)) ? shown : this;
    const QPointF at = target == this ? point : local;
    if (IsOnMobilePage())
        target->IsIgnoreLongPress = true;
    target->MouseUp(Fmx::TMouseButton::Left, {}, at.x(), at.y());
}

void TVellImageCarousel::PaintIndicators(Fmx::TCanvas& canvas)
{
    if (!FIsShowIndicator || Width() <= 0 || Height() <= 0 || Items().isEmpty())
        return;
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, FIndicatorColor);
    // Rounded marks for the circle type, square corners for the others.
    const float radius = FIndicatorType == TImageSliderIndicatorType::SiCircle ? 9 : 0;
    for (int i = 0; i < FIndicatorRects.size(); ++i) {
        const bool shown = i == FSelectedIndex;
        // The mark of the shown image is one unit larger on each side and more opaque, so a mark
        // of 10 by 10 is drawn as 12 by 12.
        const QRectF r = shown ? FIndicatorRects[i].adjusted(-1, -1, 1, 1) : FIndicatorRects[i];
        canvas.FillRect(r, radius, radius, Fmx::AllCorners, shown ? 0.8f : 0.5f, fill);
        if (FIndicatorType == TImageSliderIndicatorType::SiNumber) {
            canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
            canvas.Font().Size = 10;
            // Numbers count from 1 while the index counts from 0.
            canvas.FillText(r, QString::number(i + 1), false, 1, {}, Fmx::TTextAlign::Center,
                            Fmx::TTextAlign::Center);
        }
    }
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FIndicatorColor);
    stroke.SetThickness(5);
    const auto chevron = [&](const QRectF& area, bool back) {
        // The arrow is two strokes that meet at half height. An area of 50 by 50 from the origin
        // leaves x 16 to 34 and y 5 to 45, so the back arrow has its tip at (16, 25) and its ends
        // at x 34.
        const QRectF r = area.adjusted(16, 5, -16, -5);
        const qreal tip = back ? r.left() : r.right(), tail = back ? r.right() : r.left();
        canvas.DrawLine(QPointF(tail, r.top()), QPointF(tip, r.center().y()), 1, stroke);
        canvas.DrawLine(QPointF(tip, r.center().y()), QPointF(tail, r.bottom()), 1, stroke);
    };
    if (FShowBack && !FBackRect.isEmpty())
        chevron(FBackRect, true);
    if (FShowNext && !FNextRect.isEmpty())
        chevron(FNextRect, false);
}

void TVellImageCarousel::DrawContent(Fmx::TCanvas& canvas)
{
    TVellContentPanelBase::DrawContent(canvas);
    const float opacity = float(AbsoluteOpacity());
    // An empty carousel shows a crossed box in preview and, in the editor, a hint on how to add
    // images.
    if (Items().isEmpty()) {
        if (IsPreview()) {
            Fmx::TStrokeBrush grey(Fmx::TBrushKind::Solid, 0xFF444444);
            // Half a unit inwards, so that a line one unit thick lies within the component and not
            // half outside it.
            const QRectF r = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
            canvas.DrawRect(r, 0, 0, Fmx::AllCorners, opacity, grey);
            canvas.DrawLine(r.topLeft(), r.bottomRight(), opacity, grey);
            canvas.DrawLine(r.topRight(), r.bottomLeft(), opacity, grey);
        } else {
            canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
            canvas.Font().Size = 12;
            canvas.FillText(LocalRect().adjusted(10, 10, -10, -10),
                            MessageText(TVellMessageID::msgComImageSliderDbClickAddImages), true, opacity, {},
                            Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
        }
    }
    if (BorderVisible()) {
        Fmx::TStrokeBrush border(Fmx::TBrushKind::Solid, BorderColor());
        canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, opacity, border);
    } else if (!IsPreview()) {
        Fmx::TStrokeBrush dashed(Fmx::TBrushKind::Solid, 0xFFB9B9B9);
        dashed.SetDash(Fmx::TStrokeDash::Dash);
        canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, opacity, dashed);
    }
}

void TVellImageCarousel::RefreshInspectorPropStates()
{
    TVellContentPanelBase::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("Alpha100"), false, false);
    ShowPropInInspector(QStringLiteral("SelectedIndex"), false, false);
    // These settings matter only while the marks are shown, and the interval only with automatic
    // play. The setters of both switches therefore call this method.
    for (const char* name : {"IndicatorColor", "IndicatorType", "IndicatorDirection"})
        ShowPropInInspector(QLatin1String(name), FIsShowIndicator, false);
    ShowPropInInspector(QStringLiteral("PlayInterval"), FIsAutoPlay, false);
}

// The pictures change as one recorded edit of the page: the picker runs the
// choice through the page's quick-action entry.
void TVellImageCarousel::DoDoubleClickAfterSelected(float, float)
{
    if (IVellImagePicker* picker = VellImagePicker(); picker && !IsPreview())
        picker->LoadImageAsEdit(*this);
}

// Lets the user edit the list and applies the result. The picker works on copies, so a cancelled
// choice leaves the carousel as it was.
void TVellImageCarousel::PickImages()
{
    IVellImagePicker* picker = VellImagePicker();
    if (!picker || IsPreview())
        return;
    QStringList urls = ImageList();
    QStringList names;
    int index = FSelectedIndex;
    if (!picker->PickCarouselImages(urls, names, index))
        return;
    ApplyImageList(urls, names);
    // Set after the list is applied, since the index refers to the new images; -1 keeps the
    // selection ApplyImageList left.
    if (index != -1)
        SetSelectedIndex(index);
    if (IVellGroup* parent = ParentGroup())
        parent->SelOneItem(this);
}

TVellComAssistActionKinds TVellImageCarousel::GetAssistActionKinds()
{
    using K = TVellComAssistActionKind;
    if (Items().isEmpty())
        return {K::asMultiImage};
    return {K::asList, K::asMultiImage, K::asDelete};
}

// For other kinds the value is left untouched.
void TVellImageCarousel::GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value)
{
    if (kind == TVellComAssistActionKind::asList)
        value = FSelectedIndex;
}

void TVellImageCarousel::ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value)
{
    using K = TVellComAssistActionKind;
    IPageWorkerLayer* layer = PageLayer();
    if (kind == K::asList)
        SetSelectedIndex(value.toInt());
    else if (kind == K::asDelete)
        DeleteSelectedPanel();
    else if (kind == K::asMultiImage || kind == K::asImg)
        PickImages();
    else
        return;
    if (layer && layer->GetPageWorker())
        layer->GetPageWorker()->updateAssistToolbar();
}

void TVellImageCarousel::PropertyToXML(pugi::xml_node comNode)
{
    TVellContentPanelBase::PropertyToXML(comNode);
    WriteXmlPropBool("isAutoPlay", FIsAutoPlay);
    WriteXmlPropString("indicatorDirection", EnumToText(FIndicatorDirection));
    WriteXmlPropString("indicatorType", EnumToText(FIndicatorType));
    // Written as a 64-bit number because opaque colours exceed the signed 32-bit range: 0xFFFFFFFF
    // is 4294967295.
    WriteXmlPropInt("indicatorColor", qint64(FIndicatorColor));
    WriteXmlPropBool("isShowIndicator", FIsShowIndicator);
    WriteXmlPropString("fitMode", EnumToText(FFitMode));
}

void TVellImageCarousel::XMLToProperty(pugi::xml_node comNode)
{
    TVellContentPanelBase::XMLToProperty(comNode);
    // Works on the interval as it stands after the base class has read the node: 200 becomes 1000.
    // A value that is not a number compares false with both bounds, passes the clamp and is
    // replaced by 6000.
    const float interval = std::clamp(FPlayInterval.Value(), 1000.0f, 100000.0f);
    FPlayInterval.CopyFromNewDatas(std::isfinite(interval) ? interval : 6000, 1000, 100000, 500);
    FIsAutoPlay = ReadXmlPropBool("isAutoPlay");
    FIndicatorDirection =
            EnumOrFirst<TImageSliderIndicatorDirection>(ReadXmlPropString("indicatorDirection"));
    FIndicatorType = EnumOrFirst<TImageSliderIndicatorType>(ReadXmlPropString("indicatorType"));
    FIndicatorColor = Fmx::TAlphaColor(ReadXmlPropInt64("indicatorColor"));
    FIsShowIndicator = ReadXmlPropBool("isShowIndicator");
    // The fields are set directly, without the setters' repaint or layout. The images receive the
    // mode in doAfterNewComCreated.
    FFitMode = EnumOrFirst<TImageCarouselFitMode>(ReadXmlPropString("fitMode"));
}

void RegisterImageCarouselKinds(TVellComKindRegistry& registry)
{
    // The default interval of 6000 is the same number XMLToProperty falls back on, so the two
    // should change together.
    PLV_COM_KIND(registry, "ImageCarousel", TVellImageCarousel, "AniType", "PlayInterval", "Color");
    PLV_COM_DEFAULTS(registry, "ImageCarousel", {"color", "0x00FFFFFF"}, {"borderVisible", "False"},
                     {"selectedIndex", "0"}, {"aniType", "spaNone"}, {"playInterval", "6000"},
                     {"isAutoPlay", "True"}, {"indicatorDirection", "sidBottom"}, {"indicatorType", "SiCircle"},
                     {"indicatorColor", "0xFFFFFFFF"}, {"isShowIndicator", "True"}, {"fitMode", "fmAutoFit"});
    // AddChildPanel asks for its panels by this very name, so the two strings must stay equal.
    PLV_COM_KIND(registry, "ImageBackground", TVellImageBackground);
    PLV_COM_DEFAULTS(registry, "ImageBackground", {"color", "0x00000000"}, {"borderVisible", "False"},
                     {"canMove", "False"}, {"URL", ""});
}
