/*
 * Finds the entries that contain the typed text and pages them through a drop-down window. A key
 * release restarts a short timer, whose call to Search fills FSearchResultList and hands over to
 * ShowPage, which fills the rows, sizes the window and opens it. Rows carry their index in the
 * result list as a tag, and ChooseItem turns that tag back into an entry for the owner. Both
 * branches of CloseDropDown end in ResetResults, so results, page number and page count are
 * dropped together. While the window is open, an application-wide event filter watches for what
 * should close it.
 */
#include "ui/controls/QxSearchEdit.h"

#include "ui/controls/UPopupPlacement.h"
#include "base/core/TextCoding.h"
#include "base/core/Error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// A further release within this delay restarts it, so keys released less than 10 ms apart lead to
// one search.
const int kSearchDelayMs = 10;
const int kListMargin = 1;

// Only A to Z are folded, so the test is the same in every locale.
QString AsciiLower(const QString& text)
{
    // Works on a copy, so the caller's text keeps its case. 'A' (65) becomes 'a' (97), while É
    // stays as it is and does not match é.
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return result;
}

// The page buttons' default pictures: a grey chevron.
QImage ChevronImage(bool pointsLeft)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(10, 3);
    path.lineTo(5, 8);
    path.lineTo(10, 13);
    // The right-pointing picture is the left one mirrored by x to 16 - x: the tip moves from (5,
    // 8) to (11, 8), the ends from x = 10 to x = 6.
    if (!pointsLeft)
        path = QTransform(-1, 0, 0, 1, 16, 0).map(path);
    painter.drawPath(path);
    return image;
}

} // namespace

// ---- TSearchPopup, TSearchDropBackground

TSearchPopup::TSearchPopup(TQxSearchEdit* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FOwner(owner)
{
    // The window flag keeps clicks from moving the focus here; this attribute keeps show() from
    // activating the window.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TSearchPopup::hideEvent(QHideEvent* event)
{
    // A hide event arrives whatever hid the window, so the field's cleanup does not depend on
    // CloseDropDown being the caller.
    QWidget::hideEvent(event);
    FOwner->DropDownClosed();
}

TSearchDropBackground::TSearchDropBackground(QWidget* parent) : QWidget(parent)
{
}

void TSearchDropBackground::SetFillColor(Fmx::TAlphaColor value)
{
    FFill = value;
    update();
}

void TSearchDropBackground::SetBorderColor(Fmx::TAlphaColor value)
{
    FBorder = value;
    update();
}

void TSearchDropBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Fmx::AlphaColorToQColor(FFill));
    painter.setPen(Fmx::AlphaColorToQColor(FBorder));
    // The half-pixel inset centres the 1-pixel outline on the outermost pixels: a 100 x 50 widget
    // gets a rectangle from (0.5, 0.5) to (99.5, 49.5).
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// ---- construction

TQxSearchEdit::TQxSearchEdit(QWidget* parent) : QLineEdit(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, Fmx::AlphaColorToQColor(0xFFC0C0C0));
    setPalette(palette);
    BuildDropDown();
}

TQxSearchEdit::~TQxSearchEdit()
{
    // The pending call captures this field, so it must not outlive it.
    Rtl::TScheduler::Instance().Cancel(FTimer);
    qApp->removeEventFilter(this);
    // The drop-down must not report its closing to a half-destroyed field.
    delete FPopup;
    // IsDropDownOpen tests this pointer, so the field counts as closed from here on.
    FPopup = nullptr;
}

TSearchDropBackground* TQxSearchEdit::CreateDropBackground()
{
    auto* background = new TSearchDropBackground(this);
    background->SetFillColor(FDropBackgoundColor);
    background->SetBorderColor(FDropBorderColor);
    return background;
}

// Builds from the outside in: window, background, navigation bar, page toolbar, buttons, list. The
// list must exist before the final LayoutNavigationBar call, because LayoutDropDown sets its
// geometry.
void TQxSearchEdit::BuildDropDown()
{
    FPopup = new TSearchPopup(this);
    FBackground = CreateDropBackground();
    FBackground->setParent(FPopup);
    FNavigationBarLayout = new QWidget(FBackground);
    FNavigationBarLayout->setVisible(FNavigationBarMode == TNavigationBarMode::nbmUseBar);
    FPageToolbarLayout = new QWidget(FNavigationBarLayout);
    FPreviousSearch = new TSearchButton(FPageToolbarLayout);
    FPreviousSearch->SetBitmap(ChevronImage(true));
    // The page number is read at the click, so one handler serves all pages.
    FPreviousSearch->SetOnClick([this] { ShowPage(FCurrentShowIndex - 1); });
    FNextSearch = new TSearchButton(FPageToolbarLayout);
    FNextSearch->SetBitmap(ChevronImage(false));
    FNextSearch->SetOnClick([this] { ShowPage(FCurrentShowIndex + 1); });
    FListView = new TSearchListView(FBackground);
    FListView->SetItemHeight(FDropItemHeight);
    FListView->SetCreateItemCount(FDropDownCount);
    FListView->SetOnItemClick([this](TSearchListView*, TSearchListViewItem* item) { ChooseItem(item); });
    LayoutNavigationBar(FDropItemWidth);
}

// ---- properties

void TQxSearchEdit::SetPromptText(const QString& value)
{
    FPromptText = value;
    setPlaceholderText(value);
}

void TQxSearchEdit::SetDropItemHeight(int value)
{
    // The window's own height follows at the next ShowPage, through SizeDropDown.
    FDropItemHeight = value;
    FListView->SetItemHeight(value);
}

void TQxSearchEdit::SetDropDownCount(int value)
{
    // The count divides the number of hits in Search, so it must not reach 0.
    FDropDownCount = std::max(value, 1);
    // The current results were split into pages by the old count, so they are dropped before the
    // list gets the new one.
    CloseDropDown();
    FListView->SetCreateItemCount(FDropDownCount);
}

void TQxSearchEdit::SetDropBackgoundColor(Fmx::TAlphaColor value)
{
    if (value == FDropBackgoundColor)
        return;
    FDropBackgoundColor = value;
    FBackground->SetFillColor(value);
}

void TQxSearchEdit::SetDropNavigationBarHeight(int value)
{
    if (value == FNavigationBarHeight)
        return;
    FNavigationBarHeight = value;
    // Only divides the window's present height anew; the window is resized when a page is next
    // shown.
    LayoutDropDown();
}

void TQxSearchEdit::SetNavigationBarMode(TNavigationBarMode value)
{
    if (value == FNavigationBarMode)
        return;
    FNavigationBarMode = value;
    // Must come before LayoutDropDown, which reserves space for the bar only if it is not hidden.
    FNavigationBarLayout->setVisible(value == TNavigationBarMode::nbmUseBar);
    LayoutDropDown();
}

// ---- keys and focus

bool TQxSearchEdit::StartsNoSearch(int key)
{
    // These keys steer the caret, the rows or the pages. Searching again on their release would
    // throw the user back to the first row of page 0.
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Shift: case Qt::Key_Control:
    case Qt::Key_Escape: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End:
    case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

void TQxSearchEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    const int key = event->key();
    // Remembers whether the latest press seen here was Return or Enter; the release handler
    // chooses a row only then.
    FIsReturnKeyDown = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Paging past either end keeps the page shown instead of closing the list.
    if (key == Qt::Key_PageUp && FCurrentShowIndex > 0)
        ShowPage(FCurrentShowIndex - 1);
    else if (key == Qt::Key_PageDown && FCurrentShowIndex >= 0 && FCurrentShowIndex < FTotalNumberPages - 1)
        ShowPage(FCurrentShowIndex + 1);
    else if (key == Qt::Key_Up)
        SelectPreviousRow();
    else if (key == Qt::Key_Down)
        SelectNextRow();
    // The drop-down's keys are ours; they must not move a dialog's focus.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
        (key == Qt::Key_Escape && IsDropDownOpen()))
        event->accept();
}

void TQxSearchEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A release with Shift, Alt or Ctrl still held neither searches nor chooses or closes
    // anything.
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) || !FAdapter)
        return;
    const int key = event->key();
    if (!StartsNoSearch(key)) {
        RestartTimer();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (FIsReturnKeyDown && IsDropDownOpen() && FListView->ShowCount() > 0) {
            // With no row marked, Return takes the first; ShowCount() > 0 above ensures that there
            // is one.
            if (FListView->ItemIndex() < 0)
                FListView->SetItemIndex(0);
            ChooseItem(FListView->GetItem(FListView->ItemIndex()));
        }
    } else if (key == Qt::Key_Escape) {
        CloseDropDown();
    }
}

void TQxSearchEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Each visit starts with an empty field. A pop-up such as the context menu only borrows the
    // focus, so the text survives its closing.
    if (event->reason() != Qt::PopupFocusReason)
        clear();
}

void TQxSearchEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        clear();
}

void TQxSearchEdit::RestartTimer()
{
    auto& scheduler = Rtl::TScheduler::Instance();
    // Without this, each release would leave its own search pending.
    scheduler.Cancel(FTimer);
    FTimer = scheduler.CallLater(kSearchDelayMs, [this] { Search(); }, &FTimerOwner);
}

// ---- search and pages

void TQxSearchEdit::ResetResults()
{
    FListView->SetItemIndex(-1);
    FSearchResultList.clear();
    // -1 means that no page is shown; it also keeps Page Up and Page Down from paging.
    FCurrentShowIndex = -1;
    FTotalNumberPages = 0;
}

void TQxSearchEdit::Search()
{
    // Search can also be called directly, and then a waiting timer call would repeat it.
    Rtl::TScheduler::Instance().Cancel(FTimer);
    const QString query = AsciiLower(TrimControls(text()));
    // An empty query would be contained in every entry and list them all, so it closes the
    // drop-down instead.
    if (query.isEmpty()) {
        CloseDropDown();
        return;
    }
    ResetResults();
    const int count = FAdapter ? FAdapter->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        ISearchDataPtr entry = FAdapter->GetItem(i);
        // Null entries are skipped. Both sides are folded the same way, but only the query is
        // trimmed.
        if (entry && AsciiLower(entry->GetMatchContent()).contains(query))
            FSearchResultList.push_back(std::move(entry));
    }
    // Rounds up: 23 hits at 10 a page give (23 + 9) / 10 = 3 pages. No hits give 9 / 10 = 0, and
    // ShowPage(0) then closes the drop-down.
    FTotalNumberPages = (int(FSearchResultList.size()) + FDropDownCount - 1) / FDropDownCount;
    ShowPage(0);
}

void TQxSearchEdit::FillRows(int page)
{
    int filled = 0;
    for (int i = 0; i < FListView->ItemCount(); ++i) {
        TSearchListViewItem* row = FListView->GetItem(i);
        // Position in the whole result list: row 3 of page 2 with 10 rows a page is entry 23.
        const size_t j = size_t(page) * size_t(FDropDownCount) + size_t(i);
        // The last page may be short; its spare rows are hidden, not removed, so that a fuller
        // page can use them again.
        if (j >= FSearchResultList.size()) {
            row->hide();
            continue;
        }
        const ISearchDataPtr& entry = FSearchResultList[j];
        row->show();
        row->SetSearchMode(FSearchMode);
        // The handler runs before the bitmap and text are set, so whatever it does to those two is
        // overwritten.
        if (FOnDropItemApplyStyle)
            FOnDropItemApplyStyle(row, entry);
        if (FSearchMode == TSearchMode::siBitmap)
            row->SetBitmap(entry->GetBitmap());
        row->SetText(entry->GetDisplayName());
        row->SetTag(int(j));
        ++filled;
    }
    FListView->SetShowCount(filled);
    FListView->LayoutRows();
    FListView->SetItemIndex(filled > 0 ? 0 : -1);
}

void TQxSearchEdit::ShowPage(int page)
{
    // Also catches a search without hits, where the page count is 0 and even page 0 is out of
    // range.
    if (page < 0 || page >= FTotalNumberPages) {
        CloseDropDown();
        return;
    }
    FCurrentShowIndex = page;
    // The order matters: sizing needs the number of filled rows and whether the navigation bar
    // shows, and placing the window needs its final size.
    FillRows(page);
    const int dropWidth = DropWidth();
    LayoutNavigationBar(dropWidth);
    SizeDropDown(dropWidth);
    FNextSearch->setEnabled(FCurrentShowIndex >= 0 && FCurrentShowIndex < FTotalNumberPages - 1);
    FPreviousSearch->setEnabled(FCurrentShowIndex > 0 && FCurrentShowIndex < FTotalNumberPages);
    OpenDropDown();
}

int TQxSearchEdit::DropWidth() const
{
    switch (FDropSizeMode) {
    case TDropSizeMode::ddmFixedSize:
        return FDropItemWidth;
    case TDropSizeMode::ddmFllowParentSize:
        return width();
    }
    // Reached only if the mode holds a value outside the enumeration.
    throw EKarvexError(QStringLiteral("Error."));
}

void TQxSearchEdit::LayoutNavigationBar(int dropWidth)
{
    if (FNavigationBarMode != TNavigationBarMode::nbmUseBar)
        return;
    // Too narrow for the page buttons, so the bar gives way even in nbmUseBar mode; a wider
    // drop-down brings it back.
    if (dropWidth < 120) {
        FNavigationBarLayout->hide();
        return;
    }
    // Each button is two units wide: 2 x 60 of 150 pixels leaves a gap of 30 between them, and 2 x
    // 40 of 90 leaves 10.
    FImageButtonSize = dropWidth >= 170 ? 30 : 20;
    FPageToolbarWidth = dropWidth >= 170 ? 150 : 90;
    FNavigationBarLayout->show();
    LayoutDropDown();
}

void TQxSearchEdit::SizeDropDown(int dropWidth)
{
    // A window whose top lies above the field's top has been placed upwards. While it is open it
    // keeps its height, so a shorter page does not shrink it.
    const bool opensDownwards =
        std::lround(FPopup->geometry().top()) >= std::lround(mapToGlobal(QPoint(0, 0)).y());
    int dropHeight = FPopup->height();
    if (!IsDropDownOpen() || opensDownwards) {
        const int margins = 2 * kListMargin;
        // With the bar the height is that of a full page, so the buttons stay put while paging: 2
        // + 50 + 10 * 22 = 272 by default. Without it, three hits need 2 + 3 * 22 = 68.
        // isVisibleTo is used because isVisible is false as long as the window is closed.
        dropHeight = FNavigationBarLayout->isVisibleTo(FPopup)
                         ? margins + FNavigationBarHeight + FDropDownCount * FDropItemHeight
                         : margins + FListView->ShowCount() * FDropItemHeight;
    }
    FPopup->resize(dropWidth, dropHeight);
    LayoutDropDown();
}

void TQxSearchEdit::LayoutDropDown()
{
    FBackground->setGeometry(0, 0, FPopup->width(), FPopup->height());
    int listBottom = FBackground->height() - kListMargin;
    if (FNavigationBarLayout->isVisibleTo(FPopup)) {
        // The bar takes the bottom edge and the list the rest. In a 350 x 272 window the bar
        // starts at y = 222 and the list runs from 1 to 221, exactly ten rows of 22. The toolbar
        // is centred at (100, 10).
        FNavigationBarLayout->setGeometry(0, FBackground->height() - FNavigationBarHeight, FBackground->width(),
                                          FNavigationBarHeight);
        listBottom = FNavigationBarLayout->y() - kListMargin;
        const int unit = FImageButtonSize;
        FPageToolbarLayout->setGeometry((FNavigationBarLayout->width() - FPageToolbarWidth) / 2,
                                        (FNavigationBarHeight - unit) / 2, FPageToolbarWidth, unit);
        FPreviousSearch->setGeometry(0, 0, 2 * unit, unit);
        FNextSearch->setGeometry(FPageToolbarWidth - 2 * unit, 0, 2 * unit, unit);
    }
    // A window lower than the bar would give a negative list height, hence the lower limit of 0.
    FListView->setGeometry(kListMargin, kListMargin, FBackground->width() - 2 * kListMargin,
                           std::max(0, listBottom - kListMargin));
}

bool TQxSearchEdit::IsDropDownOpen() const
{
    return FPopup && FPopup->isVisible();
}

void TQxSearchEdit::OpenDropDown()
{
    // Repeated for each page, since the size may have changed, and done before show() so that the
    // window does not appear elsewhere first.
    PopupPlacement::PlaceBeside(*FPopup, *this, TPopupSide::Below);
    if (FPopup->isVisible())
        return;
    FPopup->show();
    // Installed on the application because presses on other widgets never reach the field itself.
    qApp->installEventFilter(this);
}

void TQxSearchEdit::CloseDropDown()
{
    if (IsDropDownOpen())
        FPopup->hide(); // reports back through DropDownClosed
    else
        ResetResults();
}

void TQxSearchEdit::DropDownClosed()
{
    qApp->removeEventFilter(this);
    ResetResults();
}

bool TQxSearchEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A press anywhere outside the field and its drop-down closes the
    // drop-down, and so does the field's window losing the activation.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The cast relies on the isWidgetType test above: an application filter also sees events
        // of objects that are not widgets.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != this && widget->window() != FPopup)
            CloseDropDown();
    } else if (event->type() == QEvent::WindowDeactivate && watched == window()) {
        CloseDropDown();
    }
    // The press is not swallowed, so the widget clicked still gets it.
    return QLineEdit::eventFilter(watched, event);
}

// ---- rows

void TQxSearchEdit::SelectRowByKey(int row)
{
    FListView->SetItemIndex(row);
    // The text changes without a new search, because releasing Up or Down does not start the
    // timer.
    if (TSearchListViewItem* item = FListView->GetItem(row))
        setText(item->Text());
}

void TQxSearchEdit::SelectPreviousRow()
{
    if (!IsDropDownOpen())
        return;
    const int row = FListView->ItemIndex();
    if (row > 0) {
        SelectRowByKey(row - 1);
    } else if (FCurrentShowIndex > 0) {
        // From the first row of a page the selection goes to the last row of the page before, for
        // example from page 1, row 0 to page 0, row 9. ShowPage marks row 0, so the last row is
        // selected afterwards.
        ShowPage(FCurrentShowIndex - 1);
        SelectRowByKey(FListView->ShowCount() - 1);
    }
}

void TQxSearchEdit::SelectNextRow()
{
    if (!IsDropDownOpen())
        return;
    const int row = FListView->ItemIndex();
    if (row < FListView->ShowCount() - 1) {
        SelectRowByKey(row + 1);
    } else if (FCurrentShowIndex < FTotalNumberPages - 1) {
        ShowPage(FCurrentShowIndex + 1);
        // ShowPage has already marked row 0; this call also puts its text into the field.
        SelectRowByKey(0);
    }
}

void TQxSearchEdit::ChooseItem(TSearchListViewItem* item)
{
    if (!item)
        return;
    const int tag = item->Tag();
    if (tag < 0 || tag >= int(FSearchResultList.size()))
        return;
    // Taken as a copy, because CloseDropDown empties the result list. The handler therefore runs
    // with the drop-down already closed.
    const ISearchDataPtr entry = FSearchResultList[size_t(tag)];
    CloseDropDown();
    if (FOnSearchResult)
        FOnSearchResult(entry);
}
