/*
 * Draws two phone controls and registers them under their type IDs. The slider keeps a progress
 * number from 0 to 100; painting turns it into a thumb position, and the mouse handlers turn a
 * pointer position back into it. A press in run mode starts a drag and holds the page's scrolling;
 * a release or a change of run mode ends both. The value from before run mode is kept aside, goes
 * into the XML meanwhile and comes back afterwards.
 */
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

// ---------------------------------------------------------------- slider

TVellSlider::TVellSlider(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(240, 26));
    SetComMinSize(QSizeF(29, 26));
    SetSizeModes({TComSizeMode::SmHori});
    TVellComponent::SetColor(0xFF41C7DB);
    // Dragged in a run wherever it lies, also inside a plain group.
    IsForceHitTestInPreview = true;
}

void TVellSlider::SetProgressValue(float value)
{
    // std::clamp passes NaN through, since comparisons with it are false, so non-finite input is
    // turned into 0 first. Infinity therefore gives 0, not 100.
    FProgress.SetValue(std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) : 0.0f);
    RepaintCom();
}

void TVellSlider::SetProgress(TRange* value)
{
    // The copied range may hold a value outside 0 to 100, so its own value goes back through the
    // clamp.
    FProgress.CopyFrom(value);
    SetProgressValue(FProgress.Value());
}

qreal TVellSlider::ThumbCentre() const
{
    const qreal W = Width(), H = Height();
    // The centre travels from H / 2 to W - H / 2, which keeps the thumb inside the box. At 240 by
    // 26 and 30 percent it is round(64.2) + 13 = 77.
    return std::round((W - H) * FProgress.Value() / 100) + H / 2;
}

void TVellSlider::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const qreal W = Width(), H = Height();
    const qreal cx = ThumbCentre();
    if (FProgress.Value() > 0)
        canvas.DrawLine(QPointF(1, H / 2), QPointF(cx, H / 2), Opaque, SolidStroke(Color(), 2));
    if (FProgress.Value() < 100)
        canvas.DrawLine(QPointF(cx, H / 2), QPointF(W - 1, H / 2), Opaque, SolidStroke(0xFF666666, 2));
    const QRectF thumb(cx - H / 2, 0, H, H);
    canvas.FillEllipse(thumb, 0.8f, SolidFill(Color()));
    // The inset takes 8 from each side, so a height of 16 or less leaves no inner disc.
    if (H > 16)
        canvas.FillEllipse(thumb.adjusted(8, 8, -8, -8), Opaque, SolidFill(Color()));
}

void TVellSlider::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellComponent::MouseDown(button, shift, x, y);
    if (!IsPreview() || !LocalRect().contains(QPointF(x, y)))
        return;
    const qreal W = Width(), H = Height();
    // On a 240 by 26 slider a press below 13 gives 0, one above 214 gives 100, and 107 gives 107 /
    // 214 = 50 percent.
    SetProgressValue(x < H / 2 ? 0 : x > W - H ? 100 : float(x / (W - H) * 100));
    FDragging = true;
    HoldPageScroll(true);
}

void TVellSlider::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellComponent::MouseMove(shift, x, y);
    if (!FDragging)
        return;
    const qreal W = Width(), H = Height();
    // Between W - H and W - H / 2 the quotient passes 100 and the clamp in SetProgressValue cuts
    // it: 220 / 214 gives 102.8, stored as 100.
    SetProgressValue(x < H / 2 ? 0 : x > W - H / 2 ? 100 : float(x / (W - H) * 100));
}

void TVellSlider::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellComponent::MouseUp(button, shift, x, y);
    // The exchange clears the flag, so the scroll hold is released once, and only for a drag that
    // MouseDown began.
    if (std::exchange(FDragging, false))
        HoldPageScroll(false);
}

void TVellSlider::DoPreviewChanged(bool value)
{
    TVellComponent::DoPreviewChanged(value);
    // A drag under way must not outlive the mode change, or the scroll hold would stay.
    if (std::exchange(FDragging, false))
        HoldPageScroll(false);
    if (value)
        FStoredProgress = FProgress.Value();
    else
        SetProgressValue(FStoredProgress);
}

void TVellSlider::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("progress", IsPreview() ? FStoredProgress : FProgress.Value());
}

void TVellSlider::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    SetProgressValue(ReadXmlPropFloat("progress"));
}

// ---------------------------------------------------------------- letter navigation

TVellLetterNavigation::TVellLetterNavigation(IVellGroup* AParentGroup, const QString& AComTypeID,
                                             IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    TVellComponent::SetColor(0xFF666666);
    // On a phone page the strip is as narrow as the page is high allows.
    const TVellComponent* root = IsMobileOrPadPage(*this) ? RootGroupComOf(*this) : nullptr;
    // A root 667 high gives trunc(667 / 27.3) = 24. Without a phone or pad root, or with one of no
    // height, the strip is 16 wide.
    SetSize(QSizeF(root && root->Height() > 0 ? std::trunc(root->Height() / 27.3) : 16, 475));
}

void TVellLetterNavigation::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    canvas.Font() = Fmx::TFont();
    canvas.Font().Size = LetterSize();
    canvas.Fill() = SolidFill(Color());
    const float cell = CellHeight();
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int i = 0; i < letters.size(); ++i)
        canvas.FillText(QRectF(0, i * cell, Width(), cell), letters.mid(i, 1), false, Opaque, {},
                        Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void RegisterMobileSliderKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Slider", TVellSlider, "Color");
    PLV_COM_DEFAULTS(registry, "Slider", {"color", "0xFF41C7DB"}, {"progress", "30"});
    PLV_COM_KIND(registry, "LetterNavigation", TVellLetterNavigation, "Color");
    PLV_COM_DEFAULTS(registry, "LetterNavigation");
}
