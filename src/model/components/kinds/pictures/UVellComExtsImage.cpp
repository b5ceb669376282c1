/*
 * Shows a picture from a file, fitted, flipped, clipped and turned, or a placeholder when there is
 * none. SetURL takes the picture from a shared cache and gives the previous one back. When
 * painting, BeforeDrawContent builds a bitmap for the current scale and visible part, and
 * DrawContent turns it into place and adds the border. That bitmap serves until a setter calls
 * DiscardDrawing, the size changes, or the view needs another scale or part.
 */
#include "model/components/kinds/pictures/UVellComExtsImage.h"

#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellFittedBitmapCache.h"
#include "model/components/core/UVellImageFitter.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellImagePickerIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "platform/fmx/TCanvas.h"

#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

IVellImagePicker* GImagePicker = nullptr;

constexpr Fmx::TAlphaColor PlaceholderColor = 0xFF666666;
constexpr Fmx::TAlphaColor MissingMarkColor = 0xFFD9534F;

// Counts on the four angles being numbered 0 to 3 in turning order; the remainder takes 270
// degrees back to zero.
TRotationAngle NextQuarterTurn(TRotationAngle angle)
{
    return TRotationAngle((int(angle) + 1) % 4);
}

// Only a quarter turn swaps width and height. A difference of 3 counts too, since zero to 270 is
// one quarter backwards; 90 to 270 is 2 steps and keeps the sides.
bool IsQuarterTurnBetween(TRotationAngle a, TRotationAngle b)
{
    const int steps = std::abs(int(a) - int(b));
    return steps == 1 || steps == 3;
}


} // namespace

IVellImagePicker* VellImagePicker()
{
    return GImagePicker;
}

void SetVellImagePicker(IVellImagePicker* picker)
{
    GImagePicker = picker;
}

TVellImage::TVellImage(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetComMinSize(QSizeF(1, 1));
    SetSize(QSizeF(150, 150));
    FIsSnapAlignInnerRect = true;
    // A picture shows to its edges unless the user asks for a frame; the
    // kind's stored default says the same, so a new picture writes nothing.
    SetBorderVisible(false);
}

TVellImage::~TVellImage()
{
    ReleasePicture();
}

// ---- Properties.

void TVellImage::SetRotationAngle(TRotationAngle value)
{
    if (FRotationAngle == value)
        return;
    // Read before SetBounds changes them. A 100 by 40 picture at 10,20 has its centre at 60,40, so
    // a quarter turn makes it 40 by 100 at 40,-10, before the position is verified.
    const float w = Width(), h = Height();
    const bool swap = FHasInited && IsQuarterTurnBetween(FRotationAngle, value);
    FRotationAngle = value;
    if (swap) {
        // The picture turns about its centre.
        const QPointF centre(X() + w / 2, Y() + h / 2);
        QPointF pos(std::round(centre.x() - h / 2), std::round(centre.y() - w / 2));
        // A turned picture stays where components may be placed.
        if (auto* worker = dynamic_cast<IVellGroupPageWorker*>(PageWorker()); worker && !IsPreview())
            pos = worker->VerifyComPos(float(pos.x()), float(pos.y()), h, w);
        SetBounds(pos.x(), pos.y(), h, w);
    }
    DiscardDrawing();
}

TShapeTypeEnum* TVellImage::ShapeTypeEnum() const
{
    FShapeTypeEnum.SetShapeType(FShapeType);
    return &FShapeTypeEnum;
}

void TVellImage::SetShapeTypeEnum(TShapeTypeEnum* value)
{
    if (value)
        SetClipShape(value->ShapeType());
}

// Only a rectangle has corners to round, so the radius rows follow the shape.
// RefreshInspectorPropStates sets the same rows too, so look at both when changing when they are
// enabled.
void TVellImage::SetClipShape(TShapeType value)
{
    FShapeType = value;
    FShapeTypeEnum.SetShapeType(value);
    FIsSnapAlignInnerRect = value == TShapeType::SbRectangle;
    const bool rows = value == TShapeType::SbRectangle && IsLoadImage();
    EnablePropInInspector(QStringLiteral("Radius"), rows);
    EnablePropInInspector(QStringLiteral("RadiusIsPercent"), rows);
    DiscardDrawing();
}

void TVellImage::SetRadius(TRange* value)
{
    FRadiusObject.SetRadius(value);
    DiscardDrawing();
}

void TVellImage::SetRadiusIsPercent(bool value)
{
    FRadiusObject.SetIsPercent(value);
    DiscardDrawing();
}

void TVellImage::SetFlipHorizontal(bool value)
{
    if (FFlipHorizontal == value)
        return;
    FFlipHorizontal = value;
    DiscardDrawing();
}

void TVellImage::SetFlipVertical(bool value)
{
    if (FFlipVertical == value)
        return;
    FFlipVertical = value;
    DiscardDrawing();
}

void TVellImage::SetFitMode(TImageFitMode value)
{
    if (FFitMode == value)
        return;
    FFitMode = value;
    DiscardDrawing();
}

// A file that gives no picture keeps its name: the project may be opened
// where the file exists again, and saving must not lose the reference.
void TVellImage::SetURL(const QString& value)
{
    // The same name is not fetched again; only the rows are refreshed. A new picture is fetched
    // before InstallSource releases the old one.
    if (value != FURL) {
        FURL = value;
        InstallSource(TVellImageCache::Instance().GetPicture(value));
    }
    RefreshInspectorPropStates();
}

// Takes over the picture that GetPicture returned. The one held until now goes back to the cache,
// so a picture is released once, here or in ReleasePicture.
void TVellImage::InstallSource(TVellCachedPicture* picture)
{
    TVellImageCache::Instance().Release(FPicture);
    FPicture = picture;
    DiscardDrawing();
}

const QImage* TVellImage::SourceBitmap() const
{
    return FPicture ? FPicture->Full() : nullptr;
}

// Unlike InstallSource this asks for no repaint, as the destructor runs it. Clearing the pointer
// keeps the picture from being released twice.
void TVellImage::ReleasePicture()
{
    FDrawingBmp = QImage();
    FDrawingValid = false;
    TVellImageCache::Instance().Release(FPicture);
    FPicture = nullptr;
}

// Clears the bitmap and its valid flag together, then asks for the paint that builds it again. A
// setter whose value goes into TImageFitInput has to end up here, or the old bitmap stays on
// screen.
void TVellImage::DiscardDrawing()
{
    FDrawingBmp = QImage();
    FDrawingValid = false;
    RepaintCom();
}

// ---- Sizing.

void TVellImage::FitToWidth()
{
    const QSize own = PictureSize();
    // Multiplying first keeps the sum in floating point: 300 wide with a 600 by 400 picture gives
    // 200, while 400 / 600 in whole numbers would be 0. The zero test guards the division.
    if (HasPicture() && own.width() > 0)
        SetHeight(Width() * own.height() / own.width());
}

void TVellImage::FitToHeight()
{
    const QSize own = PictureSize();
    if (HasPicture() && own.height() > 0)
        SetWidth(Height() * own.width() / own.height());
}

void TVellImage::ActualSize()
{
    if (HasPicture())
        SetSize(QSizeF(PictureSize()));
}

// A sample fills the whole rectangle, whatever the mode was.
void TVellImage::ApplyFitValue(const QVariant& value)
{
    const QString path = value.toString();
    // Checked before anything is set, so a missing file leaves the fit mode and the picture as
    // they were.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    SetFitMode(TImageFitMode::fmFill);
    SetURL(path);
    // SetURL does not resize, so an auto-sized component takes the new picture's size here.
    if (IsAutoSize())
        ActualSize();
}

QStringList TVellImage::FitChangedPropNames() const
{
    return {QStringLiteral("FitMode"), QStringLiteral("URL"), QStringLiteral("Width"), QStringLiteral("Height")};
}

void TVellImage::Resize()
{
    TVellComponent::Resize();
    FRadiusObject.VerifyRadius();
    FDrawingBmp = QImage();
    FDrawingValid = false;
}

// Auto size takes away both size modes, as the picture then decides the size; turning it off gives
// them back unless the size is locked.
void TVellImage::DoAutoSizeChanged(bool value)
{
    if (value) {
        SetSizeModes({});
        ActualSize();
    } else if (!SizeLocked()) {
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    }
}

// ---- Drawing.

void TVellImage::RebuildDrawingBitmap(float scale, QRectF part)
{
    // What the built bitmap depends on is gathered in this input. The caller has checked that
    // there is a picture, so FPicture is used below without a test.
    TImageFitInput input;
    input.FitMode = FFitMode;
    input.FlipHorizontal = FFlipHorizontal;
    input.FlipVertical = FFlipVertical;
    input.Rotation = FRotationAngle;
    input.ClipShape = FShapeType;
    input.Radius = FRadiusObject.UsedRadiusValue();
    input.BorderVisible = BorderVisible();
    // The same thickness DrawBorder draws with; change both together.
    input.BorderThickness = 1;
    input.Size = QSizeF(Width(), Height());
    input.Scale = scale;
    input.Part = part;
    // Decoded at the size it is drawn: a photo shown small is never decoded
    // whole, and one shown larger is decoded whole, never blown up.
    const QImage source = FPicture->At(ShownPictureSize(FPicture->Size(), input));
    // A reduced decode no longer tells the picture's true size, so that size is passed along with
    // it.
    if (!source.isNull() && source.size() != FPicture->Size())
        input.PictureSize = FPicture->Size();
    TImageFitResult built = TVellFittedBitmapCache::Instance().Get(source, input);
    FDrawingBmp = std::move(built.Bitmap);
    FClipMaskPath = std::move(built.ClipPath);
    // The part the bitmap really covers, used to place it. FBuiltPart below is the part asked for,
    // used to compare: if the two differ, comparing with this one would rebuild on every paint.
    FDrawingPart = built.Part;
    FBuiltScale = scale;
    FBuiltPart = part;
    // Set even when the build gave no bitmap, so a failed build is not repeated on every paint;
    // DrawContent shows the placeholder meanwhile.
    FDrawingValid = true;
}

void TVellImage::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    if (!HasPicture())
        return;
    const QSizeF size(Width(), Height());
    const float scale = BitmapScaleOf(canvas.Painter(), size);
    // A component far larger than the screen builds only what it shows, in
    // the picture's own frame.
    QRectF part = ShownPartOf(canvas.Painter(), size, scale);
    // The visible part is in component coordinates, but the bitmap is built unturned. For a 100 by
    // 40 component at 90 degrees, the left half, 0,0 to 50,40, becomes 0,50 to 40,100 in the
    // picture's frame.
    if (!part.isEmpty())
        part = PictureTurn().inverted().mapRect(part);
    // Scale and part are compared as well as the flag, because zooming or scrolling need not call
    // a setter here.
    if (!FDrawingValid || scale != FBuiltScale || part != FBuiltPart)
        RebuildDrawingBitmap(scale, part);
}

void TVellImage::DrawContent(Fmx::TCanvas& canvas)
{
    if (HasPicture() && !FDrawingBmp.isNull())
        DrawPicture(canvas);
    else
        DrawPlaceholder(canvas);
    DrawBorder(canvas);
}

// The bitmap is in the picture's own frame; a quarter turn stands it in the
// component with its top-left corner at the turned origin.
QTransform TVellImage::PictureTurn() const
{
    // Qt applies the last step of such a chain to a point first: rotate, then shift. At 90 degrees
    // with w = 100 and h = 40, the corner 0,0 goes to 100,0 and 40,100 goes to 0,40. Without the
    // shift the turned picture would lie outside the component.
    const qreal w = Width(), h = Height();
    QTransform turn;
    switch (FRotationAngle) {
    case TRotationAngle::TdZero:
        break;
    case TRotationAngle::TdNinety:
        turn.translate(w, 0).rotate(90);
        break;
    case TRotationAngle::TdOneHundredEighty:
        turn.translate(w, h).rotate(180);
        break;
    case TRotationAngle::TdTwoHundredSeventy:
        turn.translate(0, h).rotate(270);
        break;
    }
    return turn;
}

void TVellImage::DrawPicture(Fmx::TCanvas& canvas)
{
    QSizeF frame(Width(), Height());
    if (FRotationAngle == TRotationAngle::TdNinety || FRotationAngle == TRotationAngle::TdTwoHundredSeventy)
        frame.transpose();
    const QRectF covered = FDrawingPart.isEmpty() ? QRectF(QPointF(0, 0), frame) : FDrawingPart;
    // Saved and restored so the turn does not carry over to the border drawn next.
    const int state = canvas.SaveState();
    canvas.MultiplyMatrix(PictureTurn());
    canvas.DrawBitmap(FDrawingBmp, QRectF(QPointF(0, 0), FDrawingBmp.size()), covered, Opaque);
    canvas.RestoreState(state);
}

void TVellImage::DrawPlaceholder(Fmx::TCanvas& canvas)
{
    const QRectF r = CalcContentRect();
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, PlaceholderColor);
    stroke.SetThickness(0.5);
    Fmx::TBrush fill(Fmx::TBrushKind::Solid, Color());
    // Thickness of the outline drawn below, which the caption box must keep clear of; the
    // rectangle's line is thicker and raises it to 1.
    float inset = 0.5;
    switch (FShapeType) {
    case TShapeType::SbEllipse: {
        canvas.FillEllipse(r, Opaque, fill);
        canvas.DrawEllipse(r, Opaque, stroke);
        // One fifth in from each side keeps the cross inside the ellipse, which meets the diagonal
        // of its box at about 0.15 of the side.
        const QRectF inner = r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
        canvas.DrawLine(inner.topLeft(), inner.bottomRight(), Opaque, stroke);
        canvas.DrawLine(inner.topRight(), inner.bottomLeft(), Opaque, stroke);
        break;
    }
    case TShapeType::SbRectangle: {
        canvas.FillRect(r, 0, 0, Fmx::AllCorners, Opaque, fill);
        canvas.DrawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3), Opaque, stroke);
        canvas.DrawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.left() + 3, r.bottom() - 3), Opaque, stroke);
        stroke.SetThickness(1);
        canvas.DrawRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, stroke);
        inset = 1;
        break;
    }
    default: {
        Fmx::TPathData outline;
        BuildShapePath(FShapeType, r, TRotationAngle::TdZero, outline, 0);
        canvas.DrawPath(outline, Opaque, stroke);
        break;
    }
    }
    if (IsPictureMissing())
        DrawMissingMark(canvas);
    DrawCaption(canvas, inset);
}

// A picture whose file is gone shows a small struck-through frame in the
// corner, so the placeholder is not mistaken for an empty component.
void TVellImage::DrawMissingMark(Fmx::TCanvas& canvas)
{
    const QRectF mark(4, 4, 14, 14);
    // The mark ends at 18, so with a margin of 2 a component under 20 in either direction goes
    // without it.
    if (Width() < mark.right() + 2 || Height() < mark.bottom() + 2)
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, MissingMarkColor);
    stroke.SetThickness(1.5);
    Fmx::TBrush white(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
    canvas.FillRect(mark, 2, 2, Fmx::AllCorners, Opaque, white);
    canvas.DrawRect(mark, 2, 2, Fmx::AllCorners, Opaque, stroke);
    canvas.DrawLine(mark.topLeft() + QPointF(3, 3), mark.bottomRight() - QPointF(3, 3), Opaque, stroke);
    canvas.DrawLine(QPointF(mark.right() - 3, mark.top() + 3), QPointF(mark.left() + 3, mark.bottom() - 3), Opaque,
                    stroke);
}

void TVellImage::DrawCaption(Fmx::TCanvas& canvas, float inset)
{
    if (Caption().isEmpty() || !FShowText)
        return;
    canvas.Font() = Fmx::TFont();
    // The box adds ten units of padding. Text 50 wide makes a box of 60, which at an inset of 1
    // needs a component at least 62 wide; below that the caption is left out, not cut.
    const QSizeF text(std::round(canvas.TextWidth(Caption()) + 10), std::round(canvas.TextHeight(Caption()) + 10));
    const QRectF box(QPointF(std::round((Width() - text.width()) / 2), std::round((Height() - text.height()) / 2)),
                     text);
    if (!LocalRect().adjusted(inset, inset, -inset, -inset).contains(box))
        return;
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    Fmx::TBrush white(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
    canvas.FillRect(inner, 2, 2, Fmx::AllCorners, Opaque, white);
    canvas.Fill().SetColor(0xFF000000);
    canvas.FillText(inner, Caption(), false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellImage::DrawBorder(Fmx::TCanvas& canvas)
{
    if (!BorderVisible())
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, PlaceholderColor);
    stroke.SetThickness(1);
    // The clip path comes from the last bitmap build. Without one, or for a plain rectangle, the
    // border follows the component's edges.
    if (IsPlainRectangleClip(FShapeType, FRadiusObject.UsedRadiusValue()) || FClipMaskPath.IsEmpty()) {
        // A line is centred on its path, so moving in by half its thickness keeps it inside: 0.5
        // to 149.5 at a width of 150. The size test keeps the inset rectangle from turning inside
        // out.
        const float half = stroke.Thickness() / 2;
        if (Width() > stroke.Thickness() && Height() > stroke.Thickness())
            canvas.DrawRect(LocalRect().adjusted(half, half, -half, -half), 0, 0, Fmx::AllCorners, Opaque, stroke);
        return;
    }
    canvas.DrawPath(FClipMaskPath, Opaque, stroke);
}

// ---- Property rows and XML.

void TVellImage::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    // A name without a picture does not count as loaded: the picture's rows are disabled and
    // ShowText, which matters only to the placeholder, is shown.
    const bool loaded = HasPicture() && !FURL.isEmpty();
    // Asked on every read of an image: the names are made once, not each time.
    static const QString loadedOnly[] = {QStringLiteral("RotationAngle"), QStringLiteral("BorderVisible"),
                                         QStringLiteral("FitMode"), QStringLiteral("FlipHorizontal"),
                                         QStringLiteral("FlipVertical")};
    for (const QString& name : loadedOnly)
        EnablePropInInspector(name, loaded);
    const bool rectangle = loaded && FShapeType == TShapeType::SbRectangle;
    EnablePropInInspector(QStringLiteral("Radius"), rectangle);
    EnablePropInInspector(QStringLiteral("RadiusIsPercent"), rectangle);
    EnablePropInInspector(QStringLiteral("IsAutoSize"), loaded && !IsInRepeater());
    ShowPropInInspector(QStringLiteral("ShowText"), !loaded, false);
    // From the first refresh on, SetRotationAngle swaps the sides at a quarter turn.
    FHasInited = true;
}

void TVellImage::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("rotationAngle", EnumToText(FRotationAngle));
    WriteXmlPropString("clipShapeType", EnumToText(FShapeType));
    WriteXmlPropFloat("radius", FRadiusObject.Radius()->Value());
    WriteXmlPropBool("radiusIsPercent", FRadiusObject.IsPercent());
    WriteXmlPropString("URL", FURL);
    WriteXmlPropBool("flipHorizontal", FFlipHorizontal);
    WriteXmlPropBool("flipVertical", FFlipVertical);
    WriteXmlPropString("fitMode", EnumToText(FFitMode));
    WriteXmlPropBool("showText", FShowText);
}

void TVellImage::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // Auto size is turned off in a repeater whatever was stored; its row is disabled there as
    // well.
    if (IsInRepeater())
        SetIsAutoSize(false);
    // Unknown names read as the first value of each enumeration.
    TRotationAngle angle = TRotationAngle::TdZero;
    EnumFromText(ReadXmlPropString("rotationAngle"), angle);
    // Set directly, not through SetRotationAngle, which on a component already set up would swap
    // the sides of a size that was saved turned.
    FRotationAngle = angle;
    TShapeType shape = TShapeType::SbEllipse;
    if (!EnumFromText(ReadXmlPropString("clipShapeType"), shape))
        shape = TShapeType::SbEllipse;
    FShapeType = shape;
    FShapeTypeEnum.SetShapeType(shape);
    FIsSnapAlignInnerRect = shape == TShapeType::SbRectangle;
    FRadiusObject.InitValue(ReadXmlPropBool("radiusIsPercent"),
                            ReadXmlPropFloat("radius"));
    FHasInited = true;
    FFlipHorizontal = ReadXmlPropBool("flipHorizontal");
    FFlipVertical = ReadXmlPropBool("flipVertical");
    TImageFitMode fit = TImageFitMode::fmFit;
    if (!EnumFromText(ReadXmlPropString("fitMode"), fit))
        fit = TImageFitMode::fmFit;
    FFitMode = fit;
    FShowText = ReadXmlPropBool("showText");
    SetURL(ReadXmlPropString("URL"));
    // Needed when the name is unchanged: SetURL then installs nothing, and the bitmap would keep
    // the old fit, flips and shape.
    DiscardDrawing();
}

// ---- Loading a picture and quick actions.

void TVellImage::LoadImage()
{
    IVellImagePicker* picker = VellImagePicker();
    if (!picker)
        return;
    TImagePickRequest request;
    const TVellPlatform platform = PageLayer() ? PageLayer()->GetPageDocumentPlatform() : TVellPlatform::MtDesktop;
    request.IsCompress = request.IsMobile = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
    if (IVellGroup* parent = ParentGroup())
        request.TargetSize = QSizeF(parent->GroupCom().Width(), parent->GroupCom().Height());
    TPickedImage picked;
    if (!picker->PickImage(request, picked) || picked.FileName.isEmpty())
        return;
    SetURL(picked.FileName);
    if (HasPicture() && picked.KeepSize)
        ActualSize();
    // Redraws also when the same file is picked again, as SetURL then installs nothing.
    DiscardDrawing();
}

TVellComAssistActionKinds TVellImage::GetAssistActionKinds()
{
    using K = TVellComAssistActionKind;
    if (FURL.isEmpty())
        return {K::asImg};
    if (IsInRepeater())
        return {K::asImg, K::asRotation, K::asHFlip, K::asVFlip};
    return {K::asCrop, K::asBreak, K::asImg, K::asRotation, K::asHFlip, K::asVFlip};
}

void TVellImage::ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant&)
{
    switch (kind) {
    case TVellComAssistActionKind::asImg:
        LoadImage();
        break;
    case TVellComAssistActionKind::asRotation:
        SetRotationAngle(NextQuarterTurn(FRotationAngle));
        TellQuickChange(QStringLiteral("RotationAngle"), EnumToText(FRotationAngle));
        break;
    case TVellComAssistActionKind::asHFlip:
        SetFlipHorizontal(!FFlipHorizontal);
        TellQuickChange(QStringLiteral("FlipHorizontal"), FFlipHorizontal);
        break;
    case TVellComAssistActionKind::asVFlip:
        SetFlipVertical(!FFlipVertical);
        TellQuickChange(QStringLiteral("FlipVertical"), FFlipVertical);
        break;
    default:
        break;
    }
}

// A quick action changes a property as the property area would: the
// component's message listeners (a repeater copying the change into every
// cell) hear of it, and so does the property area.
void TVellImage::TellQuickChange(const QString& propName, const QVariant& value)
{
    DispatchEvent(std::make_unique<TVellComPropertyChangeMessage>(propName, value, nullptr, false));
    if (IWorkerEditor* editor = PageLayer() ? PageLayer()->GetWorkerEditor() : nullptr)
        editor->NotifyPropertiesChange(this, {propName});
}

void TVellImage::DoDoubleClickAfterSelected(float, float)
{
    if (IVellImagePicker* picker = VellImagePicker())
        picker->LoadImageAsEdit(*this);
}

bool TVellImage::DoExecuteReturnKey()
{
    DoDoubleClickAfterSelected(0, 0);
    return false;
}

void RegisterImageComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Image", TVellImage, "IsAutoSize", "Radius", "RadiusIsPercent");
    // The fit mode and clip shape registered here, fmStretch and SbRectangle, differ from what
    // XMLToProperty falls back to for unknown names, fmFit and SbEllipse.
    PLV_COM_DEFAULTS(registry, "Image", {"borderVisible", "False"}, {"flipHorizontal", "False"},
                     {"flipVertical", "False"}, {"rotationAngle", "TdZero"}, {"URL", ""}, {"fitMode", "fmStretch"},
                     {"clipShapeType", "SbRectangle"}, {"showText", "True"}, {"radius", "0"},
                     {"radiusIsPercent", "False"});
}
