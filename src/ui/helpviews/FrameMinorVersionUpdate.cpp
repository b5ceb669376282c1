/*
 * Shows a small update bar that slides up from the bottom edge of its parent window.
 * SetUpdateEntity copies the version, stars and notes out of the checker, and AniShow starts the
 * movement. One timer drives both the entry and the rise after the notes are opened, with FStep as
 * the speed and RestingPlace as the goal. Ignoring the version stores it in the options and closes
 * the bar for good, while the update button only calls OnImmediateUpdate.
 */
#include "ui/helpviews/FrameMinorVersionUpdate.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/update/UUpdateChecker.h"
#include "ui/controls/UClickLabel.h"
#include "ui/helpviews/FormUpdate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TClickLabel* Link(QWidget* parent, TVellMessageID id, const char* name)
{
    auto* label = new TClickLabel(MessageText(id), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("color: #9AD9E0; text-decoration: underline;"));
    return label;
}

} // namespace

TFrame_MinorVersionUpdate::TFrame_MinorVersionUpdate(QWidget* window) : QFrame(window)
{
    setObjectName(QStringLiteral("Frame_MinorVersionUpdate"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#Frame_MinorVersionUpdate { background: #404040; } QLabel { color: white; }"));
    resize(BarWidth, BarHeight);
    Lab_Info = new QLabel(MessageText(TVellMessageID::msgUpdateMinorReady), this);
    Lab_Recommend = new QLabel(this);
    Lab_IgnoreThis = Link(this, TVellMessageID::msgUpdateIgnoreThis, "Lab_IgnoreThis");
    Lab_ViewNotes = Link(this, TVellMessageID::msgUpdateReleaseNotes, "Lab_ViewNotes");
    Rect_UpdateButton = new QPushButton(MessageText(TVellMessageID::msgUpdateNow), this);
    Rect_UpdateButton->setObjectName(QStringLiteral("Rect_UpdateButton"));
    Memo_Notes = new QPlainTextEdit(this);
    Memo_Notes->setReadOnly(true);
    Memo_Notes->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(Lab_IgnoreThis);
    row->addSpacing(12);
    row->addWidget(Lab_ViewNotes);
    row->addStretch(1);
    row->addWidget(Rect_UpdateButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 14, 8);
    column->addWidget(Lab_Info);
    column->addWidget(Lab_Recommend);
    column->addLayout(row);
    column->addWidget(Memo_Notes, 1);
    FSlide = new QTimer(this);
    FSlide->setInterval(1);
    // FStep is read at each tick, so ShowNotes can change the speed while the bar is moving.
    connect(FSlide, &QTimer::timeout, this, [this] { Slide(FStep); });
    Lab_IgnoreThis->OnClick = [this] { Ignore(); };
    Lab_ViewNotes->OnClick = [this] { ShowNotes(); };
    connect(Rect_UpdateButton, &QPushButton::clicked, this, [this] {
        if (OnImmediateUpdate)
            OnImmediateUpdate(*this);
    });
    // The window must not be null: it is watched here for resizing, and the placement code
    // measures it through parentWidget().
    window->installEventFilter(this);
    hide();
}

void TFrame_MinorVersionUpdate::SetUpdateEntity(const TUpdateChecker& checker)
{
    FVersion = checker.Entity().Version;
    FStars = checker.Entity().Stars;
    // The row of stars is limited to 0 to 5, so 7 shows five; FStars keeps the value as received
    // for the test in Ignore.
    Lab_Recommend->setText(MessageText(TVellMessageID::msgUpdateRecommendation) + QLatin1Char(' ') +
                           QString(qBound(0, FStars, 5), QChar(0x2605)));
    Memo_Notes->setPlainText(TFrm_Update::NotesText(checker));
}

QPoint TFrame_MinorVersionUpdate::RestingPlace() const
{
    // Worked out from the current sizes on each call, so a taller bar or a resized window moves
    // the goal without further bookkeeping.
    const QSize window = parentWidget()->size();
    return {window.width() - width() - RightMargin, window.height() - height() - BottomMargin};
}

void TFrame_MinorVersionUpdate::AniShow()
{
    // Starts with its top at the window's lower edge, just out of sight, and is raised above its
    // sibling widgets.
    move(parentWidget()->width() - width() - RightMargin, parentWidget()->height());
    show();
    raise();
    FStep = 4;
    FSlide->start();
}

void TFrame_MinorVersionUpdate::Slide(int step)
{
    // Smaller y is higher up, so the slide stops at the first tick that finds the bar at or above
    // its place.
    if (y() <= RestingPlace().y()) {
        FSlide->stop();
        CorrectPosition();
        return;
    }
    move(x(), y() - step);
}

// A window smaller than the bar keeps it at the right and bottom margins.
void TFrame_MinorVersionUpdate::CorrectPosition()
{
    const QPoint rest = RestingPlace();
    move(qMin(x(), rest.x()), qMin(y(), rest.y()));
}

void TFrame_MinorVersionUpdate::ShowNotes()
{
    // The bar grows downwards from its present top, which puts the resting place higher; the slide
    // then lifts it there, 10 pixels a tick.
    resize(width(), NotesHeight);
    Memo_Notes->show();
    FStep = 10;
    FSlide->start();
}

void TFrame_MinorVersionUpdate::Ignore()
{
    // Four stars or more need a confirmation; with three or fewer the version is ignored at once.
    if (FStars > 3 && TAlert::YesNo(MessageText(TVellMessageID::msgUpdateIgnoreImportantQuery)) != mrYes)
        return;
    AppOption()->Update()->NoneAlertVersion = FVersion;
    Close();
}

void TFrame_MinorVersionUpdate::Close()
{
    // Deletion is deferred because Close can run inside the click handler of a child label. The
    // timer stops first, so no tick moves the bar meanwhile.
    FSlide->stop();
    hide();
    deleteLater();
}

bool TFrame_MinorVersionUpdate::eventFilter(QObject* watched, QEvent* event)
{
    // A bar at rest follows the window's size. During a slide the ticks read the new resting place
    // themselves, so the move is left to them.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !FSlide->isActive() && isVisible())
        move(RestingPlace());
    return QFrame::eventFilter(watched, event);
}
