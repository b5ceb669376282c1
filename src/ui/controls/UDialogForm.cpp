/*
 * Builds the borderless window around what the base constructor has already made: the client area
 * and the button row are moved into a white panel under a title bar drawn here, and the margin
 * around the panel is left for the shadow. Sizing and placing both go through ShadowMargins, so
 * callers think in panel sizes while the window is larger. The base's DoCreateInitia ends in
 * AfterCreateInit, which sets title, skin and first size; showing the dialog then centres the
 * panel. The title bar's close button ends in done(), which the close flag can refuse.
 */
#include "ui/controls/UDialogForm.h"

#include "base/utils/UAppRes.h"
#include "ui/controls/UDialogStyle.h"
#include "ui/controls/UDialogPlacement.h"
#include "ui/controls/UDialogTitleButton.h"
#include "ui/controls/UFormUtils.h"
#include "base/utils/USysUtils.h"
#include "platform/widgethost/UWindowCompositing.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

constexpr int kTitleBarHeight = 48;
constexpr int kButtonRowAddition = 50;
constexpr Fmx::TAlphaColor kBackFill = 0xFFFFFFFF;

// The room the shadow takes around the panel, in a window that the window
// system blends with what lies beneath; an opaque window has none.
QMargins ShadowMargins(const QWidget& dialog)
{
    if (!dialog.testAttribute(Qt::WA_TranslucentBackground))
        return QMargins();
    return QMargins(TFrm_Dialog::BackMarginLeft, TFrm_Dialog::BackMarginTop, TFrm_Dialog::BackMarginRight,
                    TFrm_Dialog::BackMarginBottom);
}

QImage PicRes(const char* name)
{
    // An unknown name gives a null image here instead of a null pointer to follow.
    const QImage* image = GetResourceManager().GetPicRes(QString::fromLatin1(name));
    return image ? *image : QImage();
}

} // namespace

// The title bar and the line under it: a press on either drags the window
// when the dialog allows it.
class TFrm_Dialog::TDragArea : public QWidget {
public:
    TDragArea(TFrm_Dialog* dialog, QWidget* parent) : QWidget(parent), FDialog(dialog) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !FDialog->CanMove())
            return QWidget::mousePressEvent(event);
        QWindow* handle = FDialog->windowHandle();
        // When the window system takes over the move, FDragging stays false and mouseMoveEvent
        // leaves the window alone; otherwise both would move it.
        FDragging = !(handle && handle->startSystemMove());
        // The cursor's distance from the window's corner, kept for the whole drag. A press at
        // (500, 300) on a window at (450, 280) gives (50, 20), so a cursor at (520, 310) puts the
        // window at (470, 290).
        FGrabOffset = event->globalPosition().toPoint() - FDialog->pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Where the window system cannot move the window, it follows the mouse.
        if (FDragging && (event->buttons() & Qt::LeftButton))
            FDialog->move(event->globalPosition().toPoint() - FGrabOffset);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        FDragging = false;
        QWidget::mouseReleaseEvent(event);
    }

private:
    TFrm_Dialog* FDialog;
    bool FDragging = false;
    QPoint FGrabOffset;
};

// The visible white panel that holds everything.
class TFrm_Dialog::TBackPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Tells the dialog about a new panel size, since a floating title bar is in no layout that
    // would stretch it.
    std::function<void()> OnResized;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(kBackFill));
        painter.setPen(QColor::fromRgba(DialogStyle::PanelStroke));
        // The half pixel puts the one-pixel pen wholly on the outermost pixels: on a panel 100
        // wide the sides run at 0.5 and 99.5 and cover 0 to 1 and 99 to 100.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (OnResized)
            OnResized();
    }
};

TFrm_Dialog::TFrm_Dialog(QWidget* parent) : TFrmDialogBase(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Without a compositing manager the transparent margin would show as a
    // black frame: the panel then fills an opaque window and has no shadow.
    if (IsWindowCompositingAvailable())
        setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(DialogStyle::StyleSheet());
    // Must follow the translucency attribute: the outer layout takes its margins from it once, in
    // this call.
    CreateParts();
}

TFrm_Dialog::~TFrm_Dialog() = default;

void TFrm_Dialog::CreateParts()
{
    auto* back = new TBackPanel(this);
    back->setObjectName(QStringLiteral("RectBack"));
    back->OnResized = [this] { PlaceFloatingParts(); };
    FRectBack = back;
    CreateTitleBar();
    FRectTopLine = new TDragArea(this, FRectBack);
    FRectTopLine->setObjectName(QStringLiteral("RectTopLine"));
    FRectTopLine->setFixedHeight(1);
    // SetTopLineColor works through the palette's Window colour, which a plain child widget does
    // not paint unless auto-fill is on.
    FRectTopLine->setAutoFillBackground(true);
    SetTopLineColor(FTopLineColor);

    // The content and the button row move into the panel.
    const bool bottomShown = !BottomRow()->isHidden();
    // A widget can hold one layout, so the base's must go before the outer one is made. Deleting
    // it leaves the widgets it arranged alive.
    delete layout();
    auto* backLayout = new QVBoxLayout(FRectBack);
    backLayout->setContentsMargins(0, 0, 0, 0);
    backLayout->setSpacing(0);
    backLayout->addWidget(FRectTitleBar);
    backLayout->addWidget(FRectTopLine);
    ClientArea()->setParent(FRectBack);
    backLayout->addWidget(ClientArea(), 1);
    BottomRow()->setParent(FRectBack);
    backLayout->addWidget(BottomRow());
    // Qt makes a widget invisible when its parent changes, so the client area is shown again and
    // the button row gets back the state noted before the move.
    ClientArea()->setVisible(true);
    BottomRow()->setVisible(bottomShown);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(ShadowMargins(*this));
    outer->addWidget(FRectBack);
    outer->setSizeConstraint(QLayout::SetNoConstraint);
}

void TFrm_Dialog::CreateTitleBar()
{
    FRectTitleBar = new TDragArea(this, FRectBack);
    FRectTitleBar->setObjectName(QStringLiteral("RectTitleBar"));
    FRectTitleBar->setFixedHeight(kTitleBarHeight);
    auto* bar = new QHBoxLayout(FRectTitleBar);
    bar->setContentsMargins(14, 0, 0, 0);
    bar->setSpacing(0);
    FLabTitle = new QLabel(FRectTitleBar);
    FLabTitle->setObjectName(QStringLiteral("LabTitle"));
    FLabTitle->setWordWrap(false);
    QFont titleFont = FLabTitle->font();
    titleFont.setPixelSize(14);
    FLabTitle->setFont(titleFont);
    bar->addWidget(FLabTitle);
    bar->addStretch(1);
    auto makeButton = [this, bar](int width) {
        auto* button = new TDialogTitleButton(FRectTitleBar);
        button->setFixedSize(width, kTitleBarHeight);
        bar->addWidget(button);
        return button;
    };
    FBtnAddition = makeButton(30);
    // Hidden until a dialog shows it through BtnAddition(); its click goes to the virtual
    // DoAdditionClick.
    FBtnAddition->hide();
    connect(FBtnAddition, &QAbstractButton::clicked, this, [this] { DoAdditionClick(); });
    FBtnMinWin = makeButton(30);
    FBtnMinWin->SetImage(PicRes("winMin"));
    FBtnMinWin->hide();
    connect(FBtnMinWin, &QAbstractButton::clicked, this, [this] { showMinimized(); });
    FBtnCloseWin = makeButton(26);
    FBtnCloseWin->setObjectName(QStringLiteral("BtnCloseWin"));
    FBtnCloseWin->SetBackgroundColor(0xFF606060);
    connect(FBtnCloseWin, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
}

// Runs at the end of each DoCreateInitia, not just the first, so the default skin, the shadow and
// the hidden minimise button come back every time. A dialog that wants something else sets it
// after this step. LoadLanguageTexts has run by now, so a caption it put on the window reaches the
// title label here.
void TFrm_Dialog::AfterCreateInit()
{
    FBtnMinWin->hide();
    SetTitle(windowTitle());
    SetShadowVisible(true);
    SetSkin(TDialogSkin::DsDefault);
    if (FIsAdjustSize) {
        // The designed size becomes the content size once; later
        // reconfigurations do not grow the window again.
        SetClientSize(width(), height());
        FIsAdjustSize = false;
    }
}

// A side given as 0 keeps its present window size. With shadow and buttons, 400 by 300 gives a
// window of 400 + 36 + 36 = 472 by 300 + 10 + 64 + 50 = 424; with neither, it stays 400 by 300.
// The title bar comes out of that height and is not added to it.
void TFrm_Dialog::SetClientSize(int width, int height)
{
    if (width != 0)
        resize(width + ShadowMargins(*this).left() + ShadowMargins(*this).right(), this->height());
    if (height != 0)
        resize(this->width(), height + ShadowMargins(*this).top() + ShadowMargins(*this).bottom() +
                                  (ButtonTypes().IsEmpty() ? 0 : kButtonRowAddition));
}

// A skin changes the title bar's pictures, line and title colour; the panel itself is painted
// white in all three.
void TFrm_Dialog::SetSkin(TDialogSkin value)
{
    TFrmDialogBase::SetSkin(value);
    Fmx::TAlphaColor titleColor = 0xFF999999;
    switch (value) {
    case TDialogSkin::DsDefault:
        FBtnCloseWin->SetImage(PicRes("winClose"));
        FRectTopLine->show();
        SetTopLineColor(0x8041C7D6);
        break;
    case TDialogSkin::DsLight:
        FBtnCloseWin->SetImage(PicRes("winClose"));
        FRectTopLine->hide();
        SetTopLineColor(0xFFE7E7E7);
        break;
    case TDialogSkin::DsDark:
        FBtnCloseWin->SetImage(PicRes("winClose_b"));
        FRectTopLine->hide();
        titleColor = 0xFFD0D0D0;
        FBtnAddition->SetImage(PicRes("winMenuDown"));
        break;
    }
    // A style sheet on the label itself wins over the one set on the whole dialog.
    FLabTitle->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(titleColor).name(QColor::HexRgb)));
}

void TFrm_Dialog::SetTopLineColor(Fmx::TAlphaColor color)
{
    FTopLineColor = color;
    // Seen against the white panel, as the line is drawn over it.
    QColor shown = QColor::fromRgba(color);
    // Each channel is mixed with white by its alpha. For 0x8041C7D6 the alpha is 128 / 255, so a
    // red of 65 becomes about 65 * 0.5 + 255 * 0.5 = 160. The result is opaque.
    const qreal alpha = shown.alphaF();
    shown = QColor::fromRgbF(float(shown.redF() * alpha + (1 - alpha)), float(shown.greenF() * alpha + (1 - alpha)),
                             float(shown.blueF() * alpha + (1 - alpha)));
    QPalette palette = FRectTopLine->palette();
    palette.setColor(QPalette::Window, shown);
    FRectTopLine->setPalette(palette);
}

// Floating takes the bar out of the panel's layout, so the content moves up beneath it and the bar
// lies on top; normal puts it back as the first item. The check for its present place keeps a
// repeated call from inserting it twice.
void TFrm_Dialog::SetTitleBarMode(TTitleBarMode value)
{
    // The base stores the mode first, because PlaceFloatingParts below reads it.
    TFrmDialogBase::SetTitleBarMode(value);
    auto* backLayout = static_cast<QVBoxLayout*>(FRectBack->layout());
    const bool inLayout = backLayout->indexOf(FRectTitleBar) >= 0;
    if (value == TTitleBarMode::tmFloat && inLayout)
        backLayout->removeWidget(FRectTitleBar);
    else if (value == TTitleBarMode::tmNormal && !inLayout)
        backLayout->insertWidget(0, FRectTitleBar);
    PlaceFloatingParts();
    // The content now shares the bar's area and would otherwise cover it and take its clicks.
    FRectTitleBar->raise();
}

// Does nothing in normal mode, where the layout sets the bar's geometry.
void TFrm_Dialog::PlaceFloatingParts()
{
    if (TitleBarMode() == TTitleBarMode::tmFloat)
        FRectTitleBar->setGeometry(0, 0, FRectBack->width(), kTitleBarHeight);
}

void TFrm_Dialog::SetTitle(const QString& value)
{
    TFrmDialogBase::SetTitle(value);
    if (FLabTitle)
        FLabTitle->setText(value);
}

// While the flag is false, CanClose() makes the base refuse the buttons, the short keys and a
// close from the window system alike; greying the close button just makes that visible.
void TFrm_Dialog::SetFormCanClose(bool value)
{
    FFormCanClose = value;
    FBtnCloseWin->setEnabled(value);
}

void TFrm_Dialog::SetShadowVisible(bool value)
{
    FShadowVisible = value;
    update();
}

void TFrm_Dialog::showEvent(QShowEvent* event)
{
    TFrmDialogBase::showEvent(event);
    if (IsCenterAlign)
        PlaceOnMainWindow();
    // Each show lifts the block again, so a dialog that must stay open calls
    // SetFormCanClose(false) after it is shown, not before.
    SetFormCanClose(true);
}

void TFrm_Dialog::PlaceOnMainWindow()
{
    const QWidget* main = MainForm();
    const QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A main window that is hidden, minimised or this dialog itself leaves the owner rectangle
    // empty, and PlaceDialogPanel then centres on the screen.
    const bool ownerShown = main && main != this && main->isVisible() && !main->isMinimized();
    const QRect owner = ownerShown ? main->frameGeometry() : QRect();
    // The shadow may run past the window's edge; the panel the user reads may not.
    const QMargins shadow = ShadowMargins(*this);
    const QSize panel(width() - shadow.left() - shadow.right(), height() - shadow.top() - shadow.bottom());
    // The panel is what gets placed, so the window starts further up and left by the shadow: a
    // panel meant for (600, 300) puts the window at (564, 290).
    move(PlaceDialogPanel(panel, owner, screen->availableGeometry()) - QPoint(shadow.left(), shadow.top()));
}

void TFrm_Dialog::paintEvent(QPaintEvent* event)
{
    // An opaque window has no margin around the panel, so there is nowhere to draw a shadow.
    if (!FShadowVisible || !testAttribute(Qt::WA_TranslucentBackground))
        return;
    QPainter painter(this);
    QPainterPath panel;
    panel.addRect(QRectF(FRectBack->geometry()));
    FShadowEffect.Paint(painter, panel);
}
