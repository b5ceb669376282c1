/*
 * Paints and runs a small floating toolbar that passes the clicks on its tool buttons to
 * callbacks, which may be left unset. The constructor fills FOrder with buttons and separators
 * from left to right; ApplySize sets the width for the folded or unfolded state and has
 * LayoutButtons place the parts from that list. Dragging arrives through an event filter on the
 * top strip, which keeps the bar within its parent. The options object is shared: the folded state
 * and the position are read from it and written back after a toggle or a finished drag.
 */
#include "ui/previewviews/FrameNavigateBar.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/texts/UMessageID.h"
#include "ui/previewviews/UPreviewGlyphs.h"
#include "ui/previewviews/UPreviewToolButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int SideMargin = 8;
constexpr int ButtonGap = 3;
constexpr int ButtonTop = 16;
constexpr int GlyphPixels = 32;
const QColor GlyphColor(0xFF, 0xFF, 0xFF);

// The fold button in the top strip: a small pair of chevrons.
class TSysButton : public QWidget {
public:
    TSysButton(QWidget* parent, std::function<void()> clicked) : QWidget(parent), FClicked(std::move(clicked))
    {
        setObjectName(QStringLiteral("Btn_Sys"));
        setFixedSize(14, 11);
        setCursor(Qt::PointingHandCursor);
    }
    bool Expanded = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(QRect(1, 0, 11, 11),
                    PreviewGlyph(Expanded ? TPreviewGlyph::Collapse : TPreviewGlyph::Expand, 22, GlyphColor));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that took the press even if the pointer has left it,
        // so the rectangle test lets the user cancel by dragging off. FClicked is called without a
        // check and must be set.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            FClicked();
    }

private:
    std::function<void()> FClicked;
};

// Puts the shortcut behind the translated text for a tool tip. It binds no key, so a changed
// shortcut has to be changed here by hand too.
QString WithKey(TVellMessageID id, const char* key)
{
    return MessageText(id) + QLatin1String(key);
}

} // namespace

TFrame_navigateBar::TFrame_navigateBar(QWidget* parent, TPreviewData& options, bool isPlayer)
    : QWidget(parent), FOptions(options), FIsPlayer(isPlayer)
{
    setObjectName(QStringLiteral("NavigateBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    FIsExpanded = FOptions.IsControllerQuickToolbarExpanded;
    Rect_Titlebar = new QWidget(this);
    Rect_Titlebar->setObjectName(QStringLiteral("Rect_Titlebar"));
    Rect_Titlebar->setCursor(Qt::SizeAllCursor);
    Rect_Titlebar->installEventFilter(this);
    Btn_Sys = new TSysButton(this, [this] { ToggleExpanded(); });

    using G = TPreviewGlyph;
    auto separator = [this] {
        auto* line = new QWidget(this);
        line->setFixedSize(1, 20);
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 90);"));
        // Separators go into the same list as the buttons, so the order of the calls below is the
        // order on the bar.
        FOrder << line;
    };
    AddButton("Btn_TogglePanel", int(G::TogglePanel), [this] {
        if (OnShowControllerPanel)
            OnShowControllerPanel();
    });
    separator();
    const std::pair<const char*, TNavigateType> history[] = {{"Btn_home", TNavigateType::stHome},
                                                            {"Btn_back", TNavigateType::stBack},
                                                            {"Btn_Forward", TNavigateType::stForward},
                                                            {"Btn_Playback", TNavigateType::stPlayback}};
    // Matched to the history array by index; both must keep the same order and length.
    const G historyGlyphs[] = {G::Home, G::Back, G::Forward, G::Playback};
    for (int i = 0; i < 4; ++i) {
        // Copied into the lambda by value, since the array is gone once the constructor returns.
        const TNavigateType type = history[i].second;
        AddButton(history[i].first, int(historyGlyphs[i]), [this, type] {
            if (OnNavigate)
                OnNavigate(type);
        });
    }
    separator();
    AddButton("Btn_copySelText", int(G::CopySelText), [this] {
        if (OnCopySelText)
            OnCopySelText();
    });
    AddButton("Btn_copyAllText", int(G::CopyAllText), [this] {
        if (OnCopyAllText)
            OnCopyAllText();
    });
    separator();
    AddButton("Btn_PageRemark", int(G::PageRemark), [this] {
        if (OnDisplayPageRemark)
            OnDisplayPageRemark();
    });
    separator();
    AddButton("Btn_FullScreen", int(G::FullScreen), [this] {
        SetIsFullScreen(!FIsFullScreen);
        if (OnFullScreenChange)
            OnFullScreenChange(FIsFullScreen);
    });
    TPreviewToolButton* exit = AddButton("Btn_Exit", int(G::Exit), {});
    // On the press: the release lands on the editor once the run is gone.
    exit->OnPress = [this] {
        if (OnExitPreview)
            OnExitPreview();
    };
    // Both buttons are made, but just one is shown; LayoutButtons skips the hidden one and leaves
    // no gap for it.
    Button("Btn_FullScreen")->setVisible(FIsPlayer);
    exit->setVisible(!FIsPlayer);

    Button("Btn_home")->setToolTip(WithKey(TVellMessageID::msgHome, " ( Home )"));
    Button("Btn_Playback")->setToolTip(WithKey(TVellMessageID::msgPlayback, " ( Return )"));
    Button("Btn_back")->setToolTip(WithKey(TVellMessageID::msgBack, " ( Left )"));
    Button("Btn_Forward")->setToolTip(WithKey(TVellMessageID::msgForward, " ( Right )"));
    Button("Btn_copySelText")->setToolTip(MessageText(TVellMessageID::msgPreviewCopySelText));
    Button("Btn_copyAllText")->setToolTip(WithKey(TVellMessageID::msgPreviewCopyAllText, "( C )"));
    Button("Btn_TogglePanel")->setToolTip(WithKey(TVellMessageID::msgPreviewControlPanel, "( W )"));
    exit->setToolTip(WithKey(TVellMessageID::msgExit, " ( Esc )"));
    Button("Btn_PageRemark")->setToolTip(WithKey(TVellMessageID::msgPagePropertyRemark, "( P )"));
    // Gives the full-screen button its first tool tip. It has to follow the visibility calls
    // above, because SetIsFullScreen leaves a hidden button untouched.
    SetIsFullScreen(false);
    ApplySize();
}

// Makes a button owned by the bar and appends it to FOrder, so the call order sets its place. The
// glyph travels as an int and is cast back to TPreviewGlyph here.
TPreviewToolButton* TFrame_navigateBar::AddButton(const char* name, int glyph, std::function<void()> clicked)
{
    auto* button = new TPreviewToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(ButtonWidth, ButtonWidth);
    button->SetBackgroundColor(0xFFFFFFFF);
    button->SetHoverAlpha(0.2f);
    button->SetBitmapSize(16);
    button->SetBitmap(PreviewGlyph(TPreviewGlyph(glyph), GlyphPixels, GlyphColor));
    button->OnClick = std::move(clicked);
    FOrder << button;
    return button;
}

TPreviewToolButton* TFrame_navigateBar::Button(const char* name) const
{
    // Gives null when no direct child has that name. The constructor uses the result unchecked, so
    // the names there must match those passed to AddButton.
    return findChild<TPreviewToolButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void TFrame_navigateBar::LayoutButtons()
{
    int x = SideMargin;
    for (QWidget* part : FOrder) {
        // isHidden tells whether the part itself was hidden. isVisible would be false for all
        // parts while the bar isn't on screen yet, as in the constructor.
        if (part->isHidden())
            continue;
        const bool fits = FIsExpanded || part == Button("Btn_TogglePanel");
        if (!fits) {
            // Moved out of sight and not hidden, because a hidden part means one that this mode
            // doesn't have. SetIsFullScreen can thus still update the button while the bar is
            // folded.
            part->move(-100, 0); // folded away
            continue;
        }
        // Lower parts are centred on the button row: a separator 20 high gets top 16 + (28 - 20) /
        // 2 = 20.
        const int top = part->height() == ButtonWidth ? ButtonTop : ButtonTop + (ButtonWidth - part->height()) / 2;
        part->move(x, top);
        x += part->width() + ButtonGap;
    }
}

void TFrame_navigateBar::ApplySize()
{
    // Folded, the bar is 8 + 28 + 8 = 44 wide, just enough for the toggle.
    const int width = FIsExpanded ? ExpandedWidth : SideMargin + ButtonWidth + SideMargin;
    resize(width, BarHeight);
    Rect_Titlebar->setGeometry(0, 0, width, TitleBarHeight);
    Btn_Sys->move(width - Btn_Sys->width() - 3, 1);
    // The top strip spans the whole width and lies under the fold button, so the button must be on
    // top to get its clicks.
    Btn_Sys->raise();
    static_cast<TSysButton*>(Btn_Sys)->Expanded = FIsExpanded;
    Btn_Sys->update();
    LayoutButtons();
    update();
}

void TFrame_navigateBar::ToggleExpanded()
{
    // Read before ApplySize changes it. A bar at x 500 folding from 344 to 44 moves to 800, so its
    // right edge stays at 844. Unfolding close to the left edge stops at x 0, and there the right
    // edge does move.
    const int oldWidth = width();
    FIsExpanded = !FIsExpanded;
    ApplySize();
    move(qMax(0, x() + oldWidth - width()), y());
    FOptions.IsControllerQuickToolbarExpanded = FIsExpanded;
    SavePosition();
}

void TFrame_navigateBar::SetIsFullScreen(bool value)
{
    FIsFullScreen = value;
    TPreviewToolButton* button = Button("Btn_FullScreen");
    // isVisibleTo asks about the button within the bar, so this also works before the bar is
    // shown. The state itself is stored above in either case.
    if (!button || !button->isVisibleTo(this))
        return;
    button->setToolTip(MessageText(value ? TVellMessageID::msgExitFullscreen : TVellMessageID::msgFullscreen) +
                       QStringLiteral(" (F11)"));
    button->SetBitmap(PreviewGlyph(value ? TPreviewGlyph::ExitFullScreen : TPreviewGlyph::FullScreen, GlyphPixels,
                                   GlyphColor));
}

void TFrame_navigateBar::PlaceInParent()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    QPoint at = FOptions.ControllerQuickToolBarPos;
    // Never placed yet: near the top right. Only both zero means that: a
    // bar left against the left or the top edge comes back there.
    if (at.isNull())
        at = QPoint(host->width() - width() - 30, 100);
    // Negative coordinates are cut to 0 here; KeepInsideParent then handles the right and bottom
    // edges.
    move(qMax(0, at.x()), qMax(0, at.y()));
    KeepInsideParent();
}

void TFrame_navigateBar::KeepInsideParent()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    QPoint at = pos();
    // In a parent narrower or lower than the bar the limit falls to 0, so the top left corner
    // stays in view.
    if (at.x() + width() > host->width())
        at.setX(qMax(0, host->width() - width()));
    if (at.y() + height() > host->height())
        at.setY(qMax(0, host->height() - height()));
    if (at != pos())
        move(at);
}

void TFrame_navigateBar::DragTo(const QPoint& globalPos)
{
    QWidget* host = parentWidget();
    // FDragPos is the point of the bar that was grabbed, so subtracting it gives the new top left
    // corner: pointer at 300, 200 in the parent, grabbed at 40, 6, gives 260, 194. Global
    // positions are used because the strip moves along with the bar, which would shift positions
    // measured within it.
    const QPoint inHost = host->mapFromGlobal(globalPos) - FDragPos;
    const int x = qBound(0, inHost.x(), qMax(0, host->width() - width()));
    const int y = qBound(0, inHost.y(), qMax(0, host->height() - height()));
    move(x, y);
}

void TFrame_navigateBar::SavePosition()
{
    FOptions.ControllerQuickToolBarPos = pos();
}

bool TFrame_navigateBar::eventFilter(QObject* watched, QEvent* event)
{
    // The parent is checked here because DragTo uses it without a check.
    if (watched != Rect_Titlebar || !parentWidget())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        FIsDrag = true;
        FDragPos = Rect_Titlebar->mapTo(this, mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        if (FIsDrag) {
            DragTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (FIsDrag) {
            FIsDrag = false;
            SavePosition();
            return true;
        }
        break;
    // Qt sends this event in place of the second press. FIsDrag is already false from the first
    // release, so the toggle starts no drag and the last release saves nothing.
    case QEvent::MouseButtonDblClick:
        ToggleExpanded();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrame_navigateBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, 4, 4);
    // Glass over any page: dark enough for white glyphs on a white page.
    p.fillPath(shape, QColor(0x30, 0x30, 0x30, 0xC8));
    p.setPen(QColor(0xFF, 0xFF, 0xFF, 0x80));
    p.drawPath(shape);
    // The grip of the top strip.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0x70));
    // Five dots, 5 pixels apart around the middle: at width 344 they stand at 162, 167, 172, 177
    // and 182.
    for (int i = -2; i <= 2; ++i)
        p.drawEllipse(QPointF(width() / 2.0 + i * 5, TitleBarHeight / 2.0 + 1), 1, 1);
}
