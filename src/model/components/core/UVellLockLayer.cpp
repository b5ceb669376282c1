/*
 * Builds a cover that takes the mouse while locked, and a derived one that adds a small centred
 * panel with an icon, a message and a clickable line. The panel's parts are created once in the
 * constructor and afterwards only shown, hidden or given new text. SetIsLocked drives everything
 * else: it calls LockChanged, through which the derived cover closes its panel. Click and Explain
 * both end in ShowPanel. The cover doesn't take the edit lock itself but passes the request to
 * OnChangeLock.
 */
#include "model/components/core/UVellLockLayer.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TAnimation.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TRectangle.h"
#include "platform/fmx/TText.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor LockTextColor = 0xFF000000;
constexpr Fmx::TAlphaColor LockTextHoverColor = 0xFFF95555;
constexpr float SignLineWidth = 5;

} // namespace

// ---------------------------------------------------------------- TVellLockLayer

TVellLockLayer::TVellLockLayer()
{
    SetCursor(Fmx::TCursor::No);
    // While the base constructor runs, the virtual LockChanged resolves to the empty base version,
    // so the derived override can't touch a panel that isn't built yet.
    SetIsLocked(true);
}

// Hit testing and focus follow the lock, so an unlocked cover leaves the mouse to what lies
// beneath it. An equal value isn't skipped: locking twice brings the cover to the front again and
// calls LockChanged again.
void TVellLockLayer::SetIsLocked(bool value)
{
    FIsLocked = value;
    SetHitTest(value);
    SetCanFocus(value);
    if (value)
        BringToFront();
    LockChanged(value);
    Repaint();
}

// ---------------------------------------------------------------- TVellPageWorkerLockLayer

TVellPageWorkerLockLayer::TVellPageWorkerLockLayer()
{
    BuildPanel();
}

TVellPageWorkerLockLayer::~TVellPageWorkerLockLayer()
{
    // The animation is not a child control: it must stop before the text it
    // colours goes.
    delete FAnimate;
    FAnimate = nullptr;
    // The derived LockChanged still runs here and hides the panel, so FBackground must still exist
    // at this point.
    SetIsLocked(false);
}

void TVellPageWorkerLockLayer::BuildPanel()
{
    // The background comes first because the three builders below add their controls to it.
    FBackground = &Add<Fmx::TRectangle>();
    FBackground->SetSize(QSizeF(240, 150));
    FBackground->SetAlign(Fmx::TAlignLayout::Center);
    FBackground->Fill().SetColor(0xFFFFFFFF);
    FBackground->Stroke().SetKind(Fmx::TBrushKind::Solid);
    FBackground->Stroke().SetColor(0xFF808080);
    FBackground->Stroke().SetThickness(1);
    FBackground->SetHitTest(true);
    FBackground->SetCanFocus(true);
    FBackground->SetCursor(Fmx::TCursor::Arrow);
    FBackground->SetVisible(false);
    // The handler changes the cursor of the cover, not of the panel, so that the not-allowed sign
    // is gone once the pointer is on the panel.
    FBackground->OnMouseEnter = [this](TControl*) { SetCursor(Fmx::TCursor::Arrow); };
    BuildCloseIcon();
    BuildIcon();
    BuildTexts();
}

void TVellPageWorkerLockLayer::BuildCloseIcon()
{
    FCloseIcon = &FBackground->Add<Fmx::TControl>();
    // Reads the panel's width, so the size must be set before: 240 - 16 - 5 puts the icon at x =
    // 219, with 5 free on its right and above it.
    FCloseIcon->SetBounds(FBackground->Width() - 16 - 5, 5, 16, 16);
    FCloseIcon->SetCursor(Fmx::TCursor::Arrow);
    FCloseIcon->OnClick = [this](TControl*) { Hide(); };
    // PaintCloseIcon chooses its background by IsMouseOver, so entering and leaving must each
    // cause a repaint.
    FCloseIcon->OnMouseEnter = [](TControl* sender) { sender->Repaint(); };
    FCloseIcon->OnMouseLeave = [](TControl* sender) { sender->Repaint(); };
    FCloseIcon->OnPaint = [this](TControl*, Fmx::TCanvas& canvas, const QRectF&) { PaintCloseIcon(canvas); };
}

void TVellPageWorkerLockLayer::BuildIcon()
{
    FIcon = &FBackground->Add<Fmx::TControl>();
    FIcon->SetSize(QSizeF(48, 48));
    FIcon->SetAlign(Fmx::TAlignLayout::Center);
    FIcon->SetMargins(Fmx::TBounds(0, 30, 0, 10));
    FIcon->SetHitTest(false);
    FIcon->OnPaint = [this](TControl*, Fmx::TCanvas& canvas, const QRectF&) { PaintIcon(canvas); };
}

void TVellPageWorkerLockLayer::BuildTexts()
{
    FText = &FBackground->Add<Fmx::TText>();
    FText->SetAlign(Fmx::TAlignLayout::Bottom);
    FText->SetHeight(20);
    FText->SetMargins(Fmx::TBounds(10, 10, 10, 0));
    FText->SetHitTest(false);

    FLockText = &FBackground->Add<Fmx::TText>();
    // MostBottom claims the lowest edge ahead of Bottom, which keeps this line under the message.
    FLockText->SetAlign(Fmx::TAlignLayout::MostBottom);
    FLockText->SetHeight(24);
    FLockText->SetMargins(Fmx::TBounds(10, 0, 10, 10));
    FLockText->SetHitTest(true);
    FLockText->SetCursor(Fmx::TCursor::HandPoint);
    FLockText->SetColor(LockTextColor);
    FLockText->OnClick = [this](TControl*) {
        if (OnChangeLock)
            OnChangeLock(this);
    };

    // One animation serves both directions. Its setter writes to FLockText, and it is owned
    // through this plain pointer, which the destructor deletes.
    FAnimate = new Fmx::TColorAnimation;
    FAnimate->SetStartValue(LockTextColor);
    FAnimate->SetStopValue(LockTextHoverColor);
    FAnimate->SetDuration(0.01);
    FAnimate->Setter = [this](Fmx::TAlphaColor color) { FLockText->SetColor(color); };
    // The hover colour comes on while the pointer is over the line and goes
    // back when it leaves.
    FLockText->OnMouseEnter = [this](TControl*) {
        FAnimate->SetInverse(false);
        FAnimate->Start();
    };
    FLockText->OnMouseLeave = [this](TControl*) {
        FAnimate->SetInverse(true);
        FAnimate->Start();
    };
}

// Only the colour of the painted sign depends on this flag; neither the lock nor the clickable
// line changes with it.
void TVellPageWorkerLockLayer::SetIsCanUnLock(bool value)
{
    FIsCanUnlock = value;
    FIcon->Repaint();
}

void TVellPageWorkerLockLayer::Hide()
{
    if (FBackground)
        FBackground->SetVisible(false);
}

bool TVellPageWorkerLockLayer::PanelVisible() const
{
    return FBackground && FBackground->Visible();
}

// The new state is ignored: locking closes the panel just as unlocking does.
void TVellPageWorkerLockLayer::LockChanged(bool)
{
    Hide();
}

void TVellPageWorkerLockLayer::ShowPanel()
{
    // Texts are taken anew each time so that a language change shows.
    const QString why = WhyLocked ? WhyLocked() : QString();
    FText->SetText(why.isEmpty() ? MessageText(TVellMessageID::msgEnterpriseProjectCanNotEdit) : why);
    FLockText->SetText(MessageText(TVellMessageID::msgEnterpriseProjectClickToLockEdit));
    FBackground->SetVisible(true);
}

// Has no lock test of its own, unlike Explain, because SetIsLocked turns hit testing off for an
// unlocked cover.
void TVellPageWorkerLockLayer::Click()
{
    TVellLockLayer::Click();
    ShowPanel();
}

void TVellPageWorkerLockLayer::Explain()
{
    if (FIsLocked)
        ShowPanel();
}

void TVellPageWorkerLockLayer::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellLockLayer::MouseMove(shift, x, y);
    // The panel's bounds are in the cover's coordinates, the same as x and y, so no conversion is
    // needed.
    const bool overPanel = PanelVisible() && FBackground->BoundsRect().contains(QPointF(x, y));
    SetCursor(overPanel ? Fmx::TCursor::Arrow : Fmx::TCursor::No);
}

void TVellPageWorkerLockLayer::PaintCloseIcon(Fmx::TCanvas& canvas)
{
    const QRectF rect = FCloseIcon->LocalRect();
    if (FCloseIcon->IsMouseOver())
        canvas.FillRect(rect, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, 0x20000000));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, 0xFF666666);
    stroke.SetThickness(1);
    // An inset of 3.5 on a 16 wide icon leaves a cross from 3.5 to 12.5, with its ends at pixel
    // centres.
    const QRectF cross = rect.adjusted(3.5, 3.5, -3.5, -3.5);
    canvas.DrawLine(cross.topLeft(), cross.bottomRight(), 1, stroke);
    canvas.DrawLine(cross.topRight(), cross.bottomLeft(), 1, stroke);
}

void TVellPageWorkerLockLayer::PaintIcon(Fmx::TCanvas& canvas)
{
    const QRectF rect = FIcon->LocalRect();
    // The stroke lies half inside and half outside the ellipse's outline, so its width is taken
    // off first: 48 - 5 = 43, which gives a square from 3 to 46 after rounding and a radius of
    // 21.5.
    const qreal side = std::min(rect.width(), rect.height()) - SignLineWidth;
    const QPointF centre = rect.center();
    const QRectF square(std::round(centre.x() - side / 2), std::round(centre.y() - side / 2), std::round(side),
                        std::round(side));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FIsCanUnlock ? 0xFF444444 : 0xFFFD5402);
    stroke.SetThickness(SignLineWidth);
    canvas.DrawEllipse(square, 1, stroke);
    const qreal r = square.width() / 2;
    const QPointF c = square.center();
    const auto onCircle = [&](qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    };
    // With y growing downwards, 225 degrees is the upper left and 45 the lower right, so the bar
    // falls from left to right.
    canvas.DrawLine(onCircle(225), onCircle(45), 1, stroke);
}
