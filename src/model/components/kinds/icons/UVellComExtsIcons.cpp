/*
 * Keeps one icon as bitmap data or vector data and paints it in the component's colour. Setters
 * store a value and drop the cached bitmap through RefreshIconState; BeforeDrawContent then
 * rebuilds the cache the current data needs, and DrawContent paints from it. Colour, flips and
 * turn are baked into the bitmap cache, while a vector drawing gets its colour and flips at paint
 * time and is never turned. Loading from XML runs through the same setters, so the order of those
 * calls decides which kind of data remains.
 */
#include "model/components/kinds/icons/UVellComExtsIcons.h"

#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellIconFinderIntf.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellSvgGlyph.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include "base/core/Error.h"
#include "platform/fmx/TCanvas.h"

#include <QFile>
#include <QPainter>

#include <pugixml.hpp>

namespace {

// Indexed by the integer value of TRotationAngle, so the order must match the enum. The strings
// are also the stored form: changing one makes existing files read back as TdZero.
const char* const RotationNames[] = {"TdZero", "TdNinety", "TdOneHundredEighty", "TdTwoHundredSeventy"};

// Every pixel takes the colour; its coverage (alpha) stays.
} // namespace

QString RotationAngleToName(TRotationAngle value)
{
    // The index is not checked, so value must lie in 0 to 3.
    return QString::fromLatin1(RotationNames[int(value)]);
}

TRotationAngle RotationAngleFromName(const QString& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(RotationNames[i]))
            return TRotationAngle(i);
    return TRotationAngle::TdZero;
}

TVellIcon::TVellIcon(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FPendingChanges = 0;
    // The qualified call skips this class's SetColor, which would flag a change and ask for a
    // repaint during construction.
    TVellComponent::SetColor(0xFF666666);
    SetSize(QSizeF(DefaultIconSize(), DefaultIconSize()));
    SetComMinSize(QSizeF(8, 8));
    FIsProportionAlways = true;
    FSvgData.Clear();
}

void TVellIcon::SetColor(Fmx::TAlphaColor value)
{
    // For example, 0x80123456 is stored as 0xFF123456.
    TVellComponent::SetColor(value | 0xFF000000u);
    FPendingChanges |= paSetColor;
    RefreshIconState();
}

void TVellIcon::SetIconData(const IIconAssetData* value)
{
    // Null empties the bitmap data only and leaves a vector icon in place; a real value switches
    // the icon to bitmap.
    if (value) {
        FSvgData.Clear();
        FIconData.Assign(value);
    } else {
        FIconData.Clear();
    }
    RefreshIconState();
}

void TVellIcon::SetSvgData(const ISvgAssetData* value)
{
    // Without this flag PrepareVectorDrawing would keep showing the previous glyph, because
    // FSvgDrawing is still filled.
    FPendingChanges |= paSetfontIcon;
    // Unlike SetIconData, this drops the other kind even when value is null, so a null call leaves
    // the icon with no data at all.
    FIconData.Clear();
    if (value)
        FSvgData.Assign(value);
    else
        FSvgData.Clear();
    RefreshIconState();
}

void TVellIcon::SetIconDataValue(const QVariant& value)
{
    TIconAssetData data;
    data.ParseValue(value);
    // Data that is empty after parsing goes in as null and so takes the clearing path.
    SetIconData(data.IsEmpty() ? nullptr : &data);
}

void TVellIcon::SetSvgDataValue(const QVariant& value)
{
    TSvgAssetData data;
    data.ParseValue(value);
    SetSvgData(data.IsEmpty() ? nullptr : &data);
}

void TVellIcon::SetRotationAngle(TRotationAngle value)
{
    // An unchanged angle returns early, which keeps the finished bitmap instead of building it
    // again.
    if (FRotationAngle == value)
        return;
    FRotationAngle = value;
    FPendingChanges |= paSetRotation;
    RefreshIconState();
}

void TVellIcon::SetFlipHorizontal(bool value)
{
    if (FFlipHorizontal == value)
        return;
    FFlipHorizontal = value;
    FPendingChanges |= paSetFlipHorizontal;
    RefreshIconState();
}

void TVellIcon::SetFlipVertical(bool value)
{
    if (FFlipVertical == value)
        return;
    FFlipVertical = value;
    FPendingChanges |= paSetFlipVertical;
    RefreshIconState();
}

void TVellIcon::RefreshIconState()
{
    // DrawContent does not turn vector glyphs, so the angle is offered only while there is no
    // vector data.
    ShowPropInInspector(QStringLiteral("RotationAngle"), FSvgData.IsEmpty(), false);
    if (FSvgData.IsEmpty())
        FSvgDrawing.clear();
    // A null bitmap is the signal for BeforeDrawContent to build a new one with the current
    // colour, flips and angle.
    FDrawBitmap = QImage();
    RepaintCom();
}

void TVellIcon::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("RotationAngle"), FSvgData.IsEmpty(), false);
    EnablePropInInspector(QStringLiteral("SizeLocked"), false);
}

void TVellIcon::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    commands->InitSetColorCmd(Color());
}

void TVellIcon::DoDoubleClickAfterSelected(float mouseX, float mouseY)
{
    TVellComponent::DoDoubleClickAfterSelected(mouseX, mouseY);
    if (IWorkerEditor* editor = PageLayer() ? PageLayer()->GetWorkerEditor() : nullptr)
        editor->DispatchLibraryChange(TLibType::LtIcon);
}

bool TVellIcon::DoExecuteReturnKey()
{
    DoDoubleClickAfterSelected(0, 0);
    return false;
}

void TVellIcon::DrawComSkin(Fmx::TCanvas& canvas)
{
    // The base skin is for an icon with no data; a chosen icon is drawn without it.
    if (FIconData.IsEmpty() && FSvgData.IsEmpty())
        TVellComponent::DrawComSkin(canvas);
}

void TVellIcon::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::BeforeDrawContent(canvas);
    if (!FSvgData.IsEmpty())
        PrepareVectorDrawing();
    else if (FDrawBitmap.isNull() && !FIconData.IsEmpty())
        PrepareBitmapDrawing();
}

void TVellIcon::PrepareVectorDrawing()
{
    // An empty drawing never passes this test, so a glyph that was not found is looked up again at
    // the next draw.
    if (!(FPendingChanges & paSetfontIcon) && !FSvgDrawing.isEmpty())
        return;
    FPendingChanges = 0;
    // The stored file first; the library's glyph when the file is gone or bad.
    if (!FSvgData.URL.isEmpty() && FSvgData.URL != FSvgLoadedPath) {
        QFile file(FSvgData.URL);
        if (file.open(QIODevice::ReadOnly)) {
            try {
                const QByteArray svg = StripSvgSizeAttributes(file.readAll());
                if (IsValidSvg(svg)) {
                    FSvgDrawing = svg;
                    // Remembered only after the file proved valid, so a path that failed is tried
                    // again on the next preparation.
                    FSvgLoadedPath = FSvgData.URL;
                    return;
                }
            } catch (const EPlainError&) {
            }
        }
    } else if (!FSvgData.URL.isEmpty() && FSvgData.URL == FSvgLoadedPath && !FSvgDrawing.isEmpty()) {
        return;
    }
    // Forgetting the path lets the same URL be read from disk again later, should the file come
    // back.
    FSvgLoadedPath.clear();
    TFoundSvgIcon found;
    IVellIconFinder* finder = VellIconFinder();
    if (finder && finder->FindSvgIcon(SvgIconName(FSvgData.FontName, FSvgData.FontCode), found, false))
        FSvgDrawing = found.Svg;
    else
        FSvgDrawing.clear();
}

void TVellIcon::PrepareBitmapDrawing()
{
    TFoundPngIcon found;
    IVellIconFinder* finder = VellIconFinder();
    // A library icon of the id wins over a stored file, which may be stale.
    if (finder && finder->FindPngIcon(FIconData.ID, found, false) && !found.Bitmap.isNull())
        FIconData.SetBitmap(found.Bitmap);
    const QImage* bitmap = FIconData.GetBitmap();
    // FDrawBitmap stays null here, so DrawContent paints the placeholder frame and the next draw
    // repeats the search.
    if (!bitmap || bitmap->isNull())
        return;
    QImage image = Recolour(*bitmap, Color());
    // Flipping comes before turning and the order matters: a horizontal flip followed by a quarter
    // turn looks like a vertical flip of the turned picture.
    image = image.mirrored(FFlipHorizontal, FFlipVertical);
    if (FRotationAngle != TRotationAngle::TdZero) {
        QTransform turn;
        // The enum value counts quarter turns, so 3 gives 270 degrees.
        turn.rotate(90 * int(FRotationAngle));
        image = image.transformed(turn, Qt::SmoothTransformation);
    }
    FDrawBitmap = image;
}

void TVellIcon::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const QRectF rect = LocalRect();
    if (!FSvgData.IsEmpty()) {
        if (!FSvgDrawing.isEmpty())
            DrawSvgGlyph(canvas.Painter(), FSvgDrawing, rect, QColor::fromRgba(Color()), FFlipHorizontal, FFlipVertical);
        // A vector icon without a drawing paints nothing here, not even the placeholder frame.
        return;
    }
    if (FDrawBitmap.isNull()) {
        const float thickness = Width() > 64 ? 2 : 1;
        Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, Color());
        stroke.SetThickness(thickness);
        // Moving the frame in by half its thickness keeps the whole stroke inside the component.
        // At a width of 80 the stroke is 2, the inset 1 and the corner radius 10.
        const qreal half = thickness / 2.0;
        const float radius = float(Width() * 0.125);
        canvas.DrawRect(rect.adjusted(half, half, -half, -half), radius, radius, Fmx::AllCorners, 1, stroke);
        return;
    }
    QPainter& p = canvas.Painter();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect, FDrawBitmap);
    p.restore();
}

void TVellIcon::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("rotationAngle", RotationAngleToName(FRotationAngle));
    WriteIconElement(comNode, FIconData.ID, FSvgData);
    // Both kinds share the one URL property, and the bitmap icon takes it when it has an ID.
    if (!FIconData.ID.isEmpty())
        WriteXmlPropString("URL", FIconData.URL);
    else if (!FSvgData.IsEmpty())
        WriteXmlPropString("URL", FSvgData.URL);
    WriteXmlPropBool("flipHorizontal", FFlipHorizontal);
    WriteXmlPropBool("flipVertical", FFlipVertical);
}

void TVellIcon::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    MarkXmlNameUsed(QStringLiteral("icon"));
    TIconAssetData bitmap;
    TSvgAssetData svg;
    if (ReadIconElement(comNode, bitmap.ID, svg)) {
        if (!svg.IsEmpty())
            svg.URL = ReadXmlPropString("URL");
        // This must run before SetIconData, since it clears the bitmap data. If the element holds
        // both kinds, the bitmap set afterwards wins.
        SetSvgData(svg.IsEmpty() ? nullptr : &svg);

        TFoundPngIcon found;
        IVellIconFinder* finder = VellIconFinder();
        // The stored URL is needed only when the library cannot supply the ID.
        if (!bitmap.ID.isEmpty() && !(finder && finder->FindPngIcon(bitmap.ID, found, false)))
            bitmap.URL = ReadXmlPropString("URL");
        // The check matters because passing a bitmap, even one without an ID, would clear the
        // vector data just set.
        if (!bitmap.ID.isEmpty())
            SetIconData(&bitmap);
    }
    SetRotationAngle(RotationAngleFromName(ReadXmlPropString("rotationAngle")));
    SetFlipHorizontal(ReadXmlPropBool("flipHorizontal"));
    SetFlipVertical(ReadXmlPropBool("flipVertical"));
}

void RegisterIconComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Icon", TVellIcon, "Color");
    // These texts must agree with the starting state of a new icon, such as the colour set in the
    // constructor.
    PLV_COM_DEFAULTS(registry, "Icon", {"color", "0xFF666666"}, {"URL", ""}, {"flipHorizontal", "False"},
                     {"flipVertical", "False"}, {"rotationAngle", "TdZero"});
}
