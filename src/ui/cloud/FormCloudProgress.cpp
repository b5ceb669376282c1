/*
 * Builds the synchronisation dialog and moves it from a choice, through a transfer, to its end.
 * The checked state, the automatic-start flag and the completed flag together decide which parts
 * are visible. The dialog transfers nothing itself: the buttons call OnPush, OnPull or
 * OnCancelTransfer, and the outcome comes back through OnProgress, Complete, Failed or CloseView.
 * State and project info should be set before showing, since the texts, title and height are
 * worked out in showEvent.
 */
#include "ui/cloud/FormCloudProgress.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UVellLanguage.h"
#include "ui/controls/UClickLabel.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int KButtonWidth = 96;
constexpr int KButtonHeight = 30;

QPushButton* NewButton(QWidget* parent, QHBoxLayout* row, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(KButtonWidth, KButtonHeight);
    row->addWidget(button);
    return button;
}

// An invalid time gives an empty text, so the detail line simply lacks it. The date has a fixed
// month-first order, while the time of day follows the default locale.
QString TimeText(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    return time.toString(QStringLiteral("MM/dd/yyyy ")) + QLocale().toString(time.time(), QLocale::LongFormat);
}

} // namespace

TForm_CloudProgress::TForm_CloudProgress(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TForm_CloudProgress"));
    // The parts must exist before the texts and the visibility are set, as both work on these
    // widgets.
    CreateParts();
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    LoadLanguageTexts();
    UpdateVisibility();
}

void TForm_CloudProgress::CreateParts()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(30, 20, 30, 10);
    column->setSpacing(10);
    Img_State = new QLabel(ClientArea());
    Img_State->setAlignment(Qt::AlignCenter);
    Img_State->setStyleSheet(QStringLiteral("font-size: 36px; color: #41C7D6;"));
    column->addWidget(Img_State);
    auto* infoRow = new QHBoxLayout;
    Lab_Conflict = new QLabel(QStringLiteral("\u26A0"), ClientArea());
    Lab_Conflict->setStyleSheet(QStringLiteral("font-size: 28px; color: #E8A317;"));
    Txt_SyncMsg = new QLabel(ClientArea());
    Txt_SyncMsg->setWordWrap(true);
    Txt_SyncMsg->setObjectName(QStringLiteral("Txt_SyncMsg"));
    infoRow->addWidget(Lab_Conflict);
    infoRow->addWidget(Txt_SyncMsg, 1);
    column->addLayout(infoRow);
    auto* separator = new QFrame(ClientArea());
    separator->setFrameShape(QFrame::HLine);
    separator->setStyleSheet(QStringLiteral("color: #E5E5E5;"));
    column->addWidget(separator);
    Lab_CheckDetail = new TClickLabel(ClientArea());
    Lab_CheckDetail->setObjectName(QStringLiteral("Lab_CheckDetail"));
    Lab_CheckDetail->setStyleSheet(QStringLiteral("color: #41A5D6; text-decoration: underline;"));
    Lab_CheckDetail->setCursor(Qt::PointingHandCursor);
    // The link only opens the details, it does not fold them again. The dialog is then measured
    // anew to make room for them.
    Lab_CheckDetail->OnClick = [this] {
        Rect_Details->setVisible(true);
        FitHeight();
    };
    column->addWidget(Lab_CheckDetail, 0, Qt::AlignLeft);
    Rect_Details = new QWidget(ClientArea());
    auto* details = new QHBoxLayout(Rect_Details);
    details->setContentsMargins(0, 0, 0, 0);
    Txt_CloudInfo = new QLabel(Rect_Details);
    Txt_LocalInfo = new QLabel(Rect_Details);
    for (QLabel* label : {Txt_CloudInfo, Txt_LocalInfo}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMinimumHeight(90);
        details->addWidget(label, 1);
    }
    Rect_Details->setVisible(false);
    column->addWidget(Rect_Details);
    Mmo_Comment = new QPlainTextEdit(ClientArea());
    Mmo_Comment->setObjectName(QStringLiteral("Mmo_Comment"));
    Mmo_Comment->setFixedHeight(70);
    column->addWidget(Mmo_Comment);
    Pb_Percent = new QProgressBar(ClientArea());
    Pb_Percent->setRange(0, 100);
    Pb_Percent->setTextVisible(false);
    Pb_Percent->setFixedHeight(8);
    Pb_Percent->setVisible(false);
    column->addWidget(Pb_Percent);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    Btn_Upload = NewButton(ClientArea(), buttons, "Btn_Upload");
    Btn_Download = NewButton(ClientArea(), buttons, "Btn_Download");
    Btn_Finish = NewButton(ClientArea(), buttons, "Btn_Finish");
    Btn_Cancel = NewButton(ClientArea(), buttons, "Btn_Cancel");
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(Btn_Upload, &QPushButton::clicked, this, [this] { StartPush(); });
    connect(Btn_Download, &QPushButton::clicked, this, [this] { StartPull(); });
    connect(Btn_Finish, &QPushButton::clicked, this, [this] { done(ModalResultClose); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

void TForm_CloudProgress::LoadLanguageTexts()
{
    // The pointers start as null, and Btn_Cancel is the last of the parts to be created. Once it
    // is set, the other parts used below exist too, so an early call does no harm.
    if (!Btn_Cancel)
        return;
    Btn_Cancel->setText(MessageText(TVellMessageID::msgCancel));
    Btn_Download->setText(MessageText(TVellMessageID::msgDownload));
    Btn_Upload->setText(MessageText(TVellMessageID::msgUpload));
    Btn_Finish->setText(MessageText(TVellMessageID::msgFinish));
    Lab_CheckDetail->setText(MessageText(TVellMessageID::msgViewDetail));
    Mmo_Comment->setPlaceholderText(MessageText(TVellMessageID::msgCloudProjectComment));
}

// Changes only what is visible. The message and the title follow the state in showEvent, so the
// state belongs before the dialog is shown.
void TForm_CloudProgress::SetCheckedState(TCloudCheckedState state)
{
    FCheckedState = state;
    UpdateVisibility();
}

void TForm_CloudProgress::SetAutoStart(bool value)
{
    FIsAutoStart = value;
    UpdateVisibility();
}

// Recomputes the parts from the flags, so it can be called after any change of them. A conflict,
// not automatic and not completed, shows upload, download, cancel, the warning sign and the
// comment, but no arrow and no Finish. With csNone, Finish is the only button.
void TForm_CloudProgress::UpdateVisibility()
{
    const TCloudCheckedState s = FCheckedState;
    const bool conflict = s == TCloudCheckedState::csConflict;
    // The choice buttons are there only while the user still has something to decide.
    const bool buttons = !FIsAutoStart && !FCompleted;
    Btn_Upload->setVisible(buttons && (s == TCloudCheckedState::csPush || conflict));
    Btn_Download->setVisible(buttons && (s == TCloudCheckedState::csPull || conflict));
    Btn_Cancel->setVisible(buttons && s != TCloudCheckedState::csNone);
    // Finish takes over when there is nothing to synchronise or the transfer has completed.
    Btn_Finish->setVisible(!FIsAutoStart && (s == TCloudCheckedState::csNone || FCompleted));
    Lab_Conflict->setVisible(conflict && !FCompleted);
    Img_State->setVisible(!conflict && !FIsAutoStart && !FCompleted);
    Img_State->setText(s == TCloudCheckedState::csPull ? QStringLiteral("\u2B07") : QStringLiteral("\u2B06"));
    // Uploading over a conflicting cloud copy makes a revision as well: it gets its comment too.
    Mmo_Comment->setVisible((s == TCloudCheckedState::csPush || conflict) && !FIsAutoStart && !FCompleted);
    Txt_SyncMsg->setVisible(!FIsAutoStart);
    Lab_CheckDetail->setVisible(!FIsAutoStart && !FCompleted);
    // Only hides the details, never shows them, so a refresh leaves details the user has opened as
    // they are.
    if (FCompleted || FIsAutoStart)
        Rect_Details->setVisible(false);
}

QString TForm_CloudProgress::DetailText(TVellMessageID title, const QDateTime& time, int pages) const
{
    return MessageFormat(TVellMessageID::msgCloudSyncDetail, {MessageText(title), TimeText(time), QString::number(pages)});
}

void TForm_CloudProgress::UpdateTexts()
{
    // Without a path no project info has been given yet, and the labels stay untouched.
    if (FCloudProjectInfo.Path.isEmpty())
        return;
    // The two upload sentences are joined by a space in English and by a line break in other
    // languages.
    const bool english = LanguageManager().CurrentLanguageID().LangKey == QLatin1String("English");
    const QString separator = english ? QStringLiteral(" ") : QStringLiteral("\r\n");
    switch (FCheckedState) {
    case TCloudCheckedState::csPull: Txt_SyncMsg->setText(MessageText(TVellMessageID::msgCloudAlarmBeforeDownload)); break;
    case TCloudCheckedState::csPush:
        Txt_SyncMsg->setText(MessageText(TVellMessageID::msgCloudAlarmBeforeUpload) + separator
                             + MessageText(TVellMessageID::msgCloudAlarmBeforeUploadContinue));
        break;
    case TCloudCheckedState::csConflict: Txt_SyncMsg->setText(MessageText(TVellMessageID::msgCloudConflictTitle)); break;
    // With nothing to synchronise the details are not filled in, hence the return instead of a
    // break.
    case TCloudCheckedState::csNone: Txt_SyncMsg->clear(); return;
    }
    // A page count of 0 is taken as no cloud data, and a plain text replaces the time and page
    // line.
    Txt_CloudInfo->setText(FCloudProjectInfo.PageCount != 0
                               ? DetailText(TVellMessageID::msgCloudCloudData, FCloudProjectInfo.LatestVersionTime(), FCloudProjectInfo.PageCount)
                               : MessageText(TVellMessageID::msgCloudNoCloudData));
    // The local time is the file's modification time on disk, read anew at each call.
    Txt_LocalInfo->setText(DetailText(TVellMessageID::msgCloudLocalData, QFileInfo(FCloudProjectInfo.Path).lastModified(),
                                      FLocalProjectInfo.PageCount));
}

// Called after each change that adds, removes or rewraps content, because the height is set from
// the layout and the width stays fixed.
void TForm_CloudProgress::FitHeight()
{
    const int width = FormWidth - BackMarginLeft - BackMarginRight;
    QLayout* layout = ClientArea()->layout();
    // Brings the layout up to date first, so that parts just shown or hidden count in the
    // measurement.
    layout->activate();
    // Wrapped messages need the height for this width; the panel holds the title bar too.
    const int content = layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
    // A shown dialog keeps its centre where it stands as its height changes.
    const QPoint centre = geometry().center();
    SetClientSize(width, content + RectTitleBar()->sizeHint().height() + RectTitleBar()->height());
    // Resizing keeps the top left corner. A dialog at top 100 that grows from 200 to 280 has its
    // centre move from about 200 to 240, so it is moved up by 40 to top 60.
    if (isVisible())
        move(pos() + centre - geometry().center());
}

// Texts come before the height, which depends on how they wrap. An automatic upload starts last,
// after the base class has handled the showing.
void TForm_CloudProgress::showEvent(QShowEvent* event)
{
    UpdateTexts();
    SetTitle(StateTitle());
    FitHeight();
    TFrm_Dialog::showEvent(event);
    if (FIsAutoStart && FCheckedState == TCloudCheckedState::csPush)
        StartPush();
}

// The title of the choice the dialog offers, before and after a transfer.
QString TForm_CloudProgress::StateTitle() const
{
    switch (FCheckedState) {
    case TCloudCheckedState::csPull: return MessageText(TVellMessageID::msgDownload);
    case TCloudCheckedState::csPush:
        return MessageText(FIsAutoStart ? TVellMessageID::msgCloudPublishing : TVellMessageID::msgUpload);
    default: return MessageText(TVellMessageID::msgCloudSync);
    }
}

// Locks the choices and the comment during a transfer but leaves Cancel usable. The bar is reset
// only at the start, so a second attempt does not begin at the old percentage.
void TForm_CloudProgress::SetTransferring(bool value)
{
    FTransferring = value;
    Btn_Upload->setEnabled(!value);
    Btn_Download->setEnabled(!value);
    Mmo_Comment->setEnabled(!value);
    Pb_Percent->setVisible(value);
    if (value)
        Pb_Percent->setValue(0);
}

void TForm_CloudProgress::StartPush()
{
    SetTitle(MessageText(FIsAutoStart ? TVellMessageID::msgCloudPublishing : TVellMessageID::msgCloudPushing));
    FSyncAction = TSyncAction::saUpload;
    SetTransferring(true);
    // The handler runs last, because it may report the outcome before it returns, and Complete
    // reads the action set above to choose its message.
    if (OnPush)
        OnPush(Mmo_Comment->toPlainText());
}

void TForm_CloudProgress::StartPull()
{
    SetTitle(MessageText(TVellMessageID::msgCloudPulling));
    FSyncAction = TSyncAction::saDownload;
    SetTransferring(true);
    if (OnPull)
        OnPull();
}

// A running transfer is stopped before the dialog closes. Without one, Cancel just closes with the
// same mrCancel result.
void TForm_CloudProgress::CancelClick()
{
    if (FTransferring && OnCancelTransfer)
        OnCancelTransfer();
    FTransferring = false;
    done(mrCancel);
}

void TForm_CloudProgress::OnProgress(int percent)
{
    Pb_Percent->setValue(percent);
}

void TForm_CloudProgress::Complete()
{
    // Nothing sets this back, so one dialog object serves one completed transfer. It must be set
    // before UpdateVisibility, which swaps the choice buttons for Finish.
    FCompleted = true;
    SetTransferring(false);
    SetTitle(MessageText(TVellMessageID::msgFinish));
    Txt_SyncMsg->setText(MessageText(FSyncAction == TSyncAction::saDownload ? TVellMessageID::msgCloudDownloadFinish
                                                                           : TVellMessageID::msgCloudUploadFinish));
    UpdateVisibility();
    FitHeight();
}

void TForm_CloudProgress::Failed()
{
    // A failed upload of a publication gives the user the buttons back:
    // upload again, or cancel (and publish nothing).
    if (FIsAutoStart) {
        // Cleared before the refresh below, since the visibility and the title both read it. The
        // title then becomes the plain upload one instead of the publishing one.
        FIsAutoStart = false;
        UpdateTexts();
        UpdateVisibility();
        FitHeight();
    }
    // Nothing is being sent any more: the title names the choice again.
    SetTitle(StateTitle());
    SetTransferring(false);
    Btn_Cancel->setEnabled(true);
}

// Closes on behalf of the synchronisation: unlike CancelClick it does not call OnCancelTransfer.
void TForm_CloudProgress::CloseView()
{
    FTransferring = false;
    done(mrCancel);
}
