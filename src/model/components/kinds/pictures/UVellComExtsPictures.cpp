/*
 * Draws components whose look comes from a catalogue picture, and a QR code made from the
 * component's address. The calendar, slider and player fetch their picture once in the
 * constructor, the latter two with its centre rectangle, and stretch it over the current size in
 * DrawContent. The media bar, map and toolbars hold no picture and go through DrawKindSkin
 * whenever DrawComSkin runs. The QR code stands between the two: without an address it falls back
 * on the skin, otherwise it paints its own image, rebuilt when the address changes. The
 * registration at the end ties kind names to classes.
 */
#include "model/components/kinds/pictures/UVellComExtsPictures.h"

#include "base/core/Error.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComPictureModel.h"
#include "model/components/kinds/pictures/UVellQRCodeImage.h"

#include <algorithm>
#include <functional>

namespace {


// Gives the stretchable centre of a catalogue picture in the picture's own pixels, or an empty
// rectangle when the model or that entry is missing. The index must not be negative; the
// constructors here pass 0.
QRectF PictureCentre(const TVellComponent& com, int index)
{
    TVellComModel* model = PictureModelOf(com);
    if (!model || index >= int(model->ImageAssetData().size()))
        return {};
    return model->ImageAssetData()[index]->Scale9();
}

// The catalogue picture as the skin: the kind's own skin when its skin has
// the picture, else the same drawing from the skin that has it.
void DrawKindSkin(TVellComponent& com, Fmx::TCanvas& canvas, const std::function<void()>& ownSkin)
{
    // A missing model counts like a missing bitmap: both go to DrawKindPicture, which is given the
    // whole local rectangle.
    if (com.Model() && !com.Model()->AssetBmp().isNull())
        ownSkin();
    else
        DrawKindPicture(com, canvas, com.LocalRect());
}

} // namespace

QImage ModelPicture(const TVellComponent& com, int index)
{
    TVellComModel* model = PictureModelOf(com);
    if (!model || index < 0 || index >= int(model->ImageAssetData().size()))
        return {};
    // Constructors call this function, so an exception let through here would stop the component
    // from being created.
    try {
        return model->ImageAssetData()[index]->GetResourceBitmap();
    } catch (const EPlainError&) {
        // A skin without that picture draws the kind without it.
        return {};
    }
}

// ---------------------------------------------------------------- QR code

TVellQRCode::TVellQRCode(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(120, 120));
}

// Keeps FEncoded, FCode and FTooLong in step with the address. Both drawing steps call it first,
// so neither depends on the other having run, and the second call in a paint costs little more
// than a string comparison.
void TVellQRCode::UpdateCode()
{
    // An unchanged text is skipped once it has an outcome: an image, the too-long mark, or no text
    // at all. Without the FTooLong part an oversized address would be encoded again at every
    // paint.
    if (FEncoded == ExternalURL() && (!FCode.isNull() || FTooLong || FEncoded.isEmpty()))
        return;
    FEncoded = ExternalURL();
    FCode = MakeQRCodeImage(FEncoded);
    // A null image means "too long" just for a text that is not empty; an empty address is the
    // sample case.
    FTooLong = FCode.isNull() && !FEncoded.isEmpty();
}

void TVellQRCode::DrawComSkin(Fmx::TCanvas& canvas)
{
    UpdateCode();
    if (FEncoded.isEmpty())
        DrawKindSkin(*this, canvas, [&] { TVellComponent::DrawComSkin(canvas); });
}

void TVellQRCode::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    UpdateCode();
    if (FEncoded.isEmpty())
        return;
    // The code stays square and centred in any rectangle: at 200 by 120 the side is 120 and the
    // square starts at x 40, y 0.
    const qreal side = std::min(Width(), Height());
    const QRectF square((Width() - side) / 2, (Height() - side) / 2, side, side);
    // White goes down first for both outcomes, as the light ground of the code or of the
    // crossed-out frame.
    canvas.FillRect(square, 0, 0, Fmx::AllCorners, Opaque, Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFFFFFFFF));
    if (!FCode.isNull()) {
        canvas.DrawBitmap(FCode, QRectF(QPointF(0, 0), FCode.size()), square, Opaque, true);
        return;
    }
    // The text does not fit into any code: an empty frame, crossed out.
    const qreal inset = side * 0.1;
    // A tenth of the side is left free all round: a side of 120 gives an inset of 12 and a frame
    // of 96.
    const QRectF frame = square.adjusted(inset, inset, -inset, -inset);
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, 0xFF999999);
    canvas.DrawRect(frame, 0, 0, Fmx::AllCorners, Opaque, outline);
    Fmx::TStrokeBrush cross(Fmx::TBrushKind::Solid, 0xFFD32F2F);
    // The cross grows with the component, 3 thick at a side of 120, and stays at 1 for sides of 40
    // or less.
    cross.SetThickness(std::max<float>(1, float(side / 40)));
    canvas.DrawLine(frame.topLeft(), frame.bottomRight(), Opaque, cross);
    canvas.DrawLine(frame.topRight(), frame.bottomLeft(), Opaque, cross);
}

// ---------------------------------------------------------------- calendar

TVellCalendar::TVellCalendar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FPicture = ModelPicture(*this, 0);
    FIsAutoDrawlSkin = true;
    SetSize(QSizeF(180, 150));
}

void TVellCalendar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    if (!FPicture.isNull())
        canvas.DrawBitmap(FPicture, QRectF(QPointF(0, 0), FPicture.size()), LocalRect(), Opaque);
}

// ---------------------------------------------------------------- volume slider

TVellVolumeSlider::TVellVolumeSlider(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FPicture = ModelPicture(*this, 0);
    // The left and right edges of this rectangle become the slice borders in DrawContent, so it
    // has to come from the same entry as FPicture.
    FCuts = PictureCentre(*this, 0);
    SetSizeModes({TComSizeMode::SmHori});
    // The picture gives the starting size; without one the size left by the base class stays.
    if (!FPicture.isNull())
        SetSize(QSizeF(FPicture.size()));
}

void TVellVolumeSlider::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    // The speaker and the track's end keep their size; the track stretches.
    canvas.DrawThreeSliceBitmap(FPicture, LocalRect(), false, Opaque, false, int(FCuts.right()),
                                int(FCuts.left()));
}

// ---------------------------------------------------------------- video player

TVellVideoPlayer::TVellVideoPlayer(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FPicture = ModelPicture(*this, 0);
    FCentre = PictureCentre(*this, 0);
    if (!FPicture.isNull())
        SetSize(QSizeF(FPicture.size()));
}

// The margins are fixed and the screen takes the rest. The strip below the centre keeps its
// height: with a picture 200 high whose centre ends at 160, a component 300 high has its screen
// end at 300 - 40 = 260. The result depends on FPicture and FCentre, so DrawContent leaves before
// calling it when there is no picture.
QRectF TVellVideoPlayer::ScreenRect() const
{
    return QRectF(QPointF(2, FCentre.top()), QPointF(Width() - 2, Height() - (FPicture.height() - FCentre.bottom())));
}

void TVellVideoPlayer::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    if (FPicture.isNull())
        return;
    // The screen is filled before the nine-part picture, so that the frame and controls lie over
    // the white and not under it.
    canvas.FillRect(ScreenRect(), 0, 0, Fmx::AllCorners, Opaque, Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFFFFFFFF));
    canvas.DrawNineGridBitmap(FPicture, FCentre, Fmx::TCanvas::ngAll, false, false, false, false, true, LocalRect(),
                              Opaque);
}

// ---------------------------------------------------------------- skin-only kinds

TVellMediaControl::TVellMediaControl(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(108, 34));
}

void TVellMediaControl::DrawComSkin(Fmx::TCanvas& canvas)
{
    DrawKindSkin(*this, canvas, [&] { TVellComponent::DrawComSkin(canvas); });
}

TVellMap::TVellMap(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(200, 180));
}

void TVellMap::DrawComSkin(Fmx::TCanvas& canvas)
{
    DrawKindSkin(*this, canvas, [&] { TVellComponent::DrawComSkin(canvas); });
}

TVellToolbarBase::TVellToolbarBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The picture's size is both the minimum and the starting size. When the kind has no picture,
    // neither is set here.
    if (const QImage picture = KindPictureOf(*this); !picture.isNull()) {
        const QSizeF size(picture.size());
        SetComMinSize(size);
        SetSize(size);
    }
    SetSizeModes({TComSizeMode::SmHori});
}

void TVellToolbarBase::DrawComSkin(Fmx::TCanvas& canvas)
{
    // The white ground has to come before the skin, which would otherwise be covered by it.
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, Opaque, Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFFFFFFFF));
    DrawKindSkin(*this, canvas, [&] { TVellComponent::DrawComSkin(canvas); });
}

// Each defaults line repeats the kind name of the line before it, and the two must stay equal. The
// name is not always the class name: "Media_Control" and "FormattingToolbar" are spelt differently
// from their classes.
void RegisterPictureComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "QRCode", TVellQRCode);
    PLV_COM_DEFAULTS(registry, "QRCode");
    PLV_COM_KIND(registry, "Calendar", TVellCalendar);
    PLV_COM_DEFAULTS(registry, "Calendar");
    PLV_COM_KIND(registry, "VolumeSlider", TVellVolumeSlider);
    PLV_COM_DEFAULTS(registry, "VolumeSlider");
    PLV_COM_KIND(registry, "VideoPlayer", TVellVideoPlayer);
    PLV_COM_DEFAULTS(registry, "VideoPlayer");
    PLV_COM_KIND(registry, "Media_Control", TVellMediaControl);
    PLV_COM_DEFAULTS(registry, "Media_Control");
    PLV_COM_KIND(registry, "Map", TVellMap);
    PLV_COM_DEFAULTS(registry, "Map");
    PLV_COM_KIND(registry, "EditToolbar", TVellEditToolbar);
    PLV_COM_DEFAULTS(registry, "EditToolbar");
    PLV_COM_KIND(registry, "FormattingToolbar", TVellFormatToolbar);
    PLV_COM_DEFAULTS(registry, "FormattingToolbar");
}
