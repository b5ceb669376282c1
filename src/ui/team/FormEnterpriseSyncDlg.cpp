/*
 * Builds the modal dialog that precedes a team synchronisation and returns mrOk or mrCancel. The
 * caller sets the project name and either a state or a check result, and both of these end in
 * ShowConflictArea, which switches between the short layout and the tall one with the conflict
 * list. The check result is kept in FSyncCheckInfo, and the Sync button goes by it when it decides
 * whether a word must be typed first. After mrOk the caller reads the comments and the chosen side
 * from the dialog, which sends nothing itself.
 */
#include "ui/team/FormEnterpriseSyncDlg.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "platform/rtl/TUrlOpener.h"
#include "ui/controls/UClickLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

QWidget* Separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    return line;
}

} // namespace

TFrm_EnterpriseSyncDlg::TFrm_EnterpriseSyncDlg(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrm_EnterpriseSyncDlg"));
    AskWord = [](const QString& text, const QString& word) { return TAlert::CheckInput(text, QString(), word); };
    OpenURL = [](const QString& url) { Rtl::UrlOpener().OpenUrl(url); };
    CreateParts();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    LoadLanguageTexts();
    // The dialog starts in its short form, so without a later check result or state it shows no
    // conflict controls.
    ShowConflictArea(false);
}

void TFrm_EnterpriseSyncDlg::CreateParts()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(30, 20, 30, 16);
    column->setSpacing(10);
    auto* picture = new QLabel(QStringLiteral("\u21C5"), ClientArea());
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("font-size: 40px; color: #41C7D6;"));
    column->addWidget(picture);
    Txt_Sync = new QLabel(ClientArea());
    Txt_Sync->setAlignment(Qt::AlignCenter);
    Txt_Sync->setStyleSheet(QStringLiteral("font-size: 15px;"));
    Txt_Project = new QLabel(ClientArea());
    Txt_Project->setObjectName(QStringLiteral("Txt_Project"));
    Txt_Project->setAlignment(Qt::AlignCenter);
    column->addWidget(Txt_Sync);
    column->addWidget(Txt_Project);

    Lay_Conflict = new QWidget(ClientArea());
    auto* conflict = new QVBoxLayout(Lay_Conflict);
    conflict->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    Txt_Conflict = new QLabel(Lay_Conflict);
    Lab_Preview = new TClickLabel(Lay_Conflict);
    Lab_Preview->setStyleSheet(QStringLiteral("color: #41A5D6; text-decoration: underline;"));
    Lab_Preview->setCursor(Qt::PointingHandCursor);
    Lab_Preview->OnClick = [this] {
        // Without a preview address the click does nothing. The address is read at click time, so
        // a later check result is taken into account.
        if (!FSyncCheckInfo.ShareURL.isEmpty() && OpenURL)
            OpenURL(FSyncCheckInfo.ShareURL);
    };
    header->addWidget(Txt_Conflict, 1);
    header->addWidget(Lab_Preview);
    conflict->addLayout(header);
    Lst_Conflict = new QListWidget(Lay_Conflict);
    Lst_Conflict->setObjectName(QStringLiteral("Lst_Conflict"));
    conflict->addWidget(Lst_Conflict, 1);
    Txt_SolveConflict = new QLabel(Lay_Conflict);
    conflict->addWidget(Txt_SolveConflict);
    auto* radios = new QHBoxLayout;
    Radio_Mine = new QRadioButton(Lay_Conflict);
    Radio_Mine->setObjectName(QStringLiteral("Radio_Mine"));
    Radio_Theris = new QRadioButton(Lay_Conflict);
    Radio_Theris->setObjectName(QStringLiteral("Radio_Theris"));
    auto* group = new QButtonGroup(this);
    group->addButton(Radio_Mine);
    group->addButton(Radio_Theris);
    // "Use mine" is the starting choice, so IsMineChecked has a definite answer even when the
    // radios were never shown.
    Radio_Mine->setChecked(true);
    radios->addWidget(Radio_Mine);
    radios->addWidget(Radio_Theris);
    radios->addStretch(1);
    conflict->addLayout(radios);
    // The conflict area and its list have the stretch, so the extra height of the tall layout goes
    // to the conflict lines.
    column->addWidget(Lay_Conflict, 1);

    Rect_Top = Separator(ClientArea());
    column->addWidget(Rect_Top);
    Memo_Comments = new QPlainTextEdit(ClientArea());
    Memo_Comments->setObjectName(QStringLiteral("Memo_Comments"));
    Memo_Comments->setFixedHeight(90);
    // The placeholder is a label laid over the memo and belongs to no layout, hence the fixed
    // position. It lets the mouse through, so a click on the hint still puts the cursor into the
    // memo.
    Txt_Comments = new QLabel(Memo_Comments);
    Txt_Comments->setStyleSheet(QStringLiteral("color: #A0A0A0;"));
    Txt_Comments->move(6, 4);
    Txt_Comments->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(Memo_Comments, &QPlainTextEdit::textChanged, this, [this] { CommentsChanged(); });
    column->addWidget(Memo_Comments);
    Rect_Bottom = Separator(ClientArea());
    column->addWidget(Rect_Bottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_Sync = new QPushButton(ClientArea());
    Btn_Sync->setObjectName(QStringLiteral("Btn_Sync"));
    Btn_Sync->setStyleSheet(QStringLiteral("QPushButton { background: #E84A4A; color: white; border-radius: 3px; }"));
    Btn_Cancel = new QPushButton(ClientArea());
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (QPushButton* button : {Btn_Sync, Btn_Cancel}) {
        button->setFixedSize(100, 30);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(Btn_Sync, &QPushButton::clicked, this, [this] { SyncClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFrm_EnterpriseSyncDlg::LoadLanguageTexts()
{
    // Btn_Cancel is the last part CreateParts makes, so once it exists all the labels used below
    // exist too.
    if (!Btn_Cancel)
        return;
    SetTitle(Text(TVellMessageID::msgEnterpriseSyncTitle));
    Txt_Sync->setText(Text(TVellMessageID::msgEnterpriseSyncClickSyncToContinue));
    Txt_Conflict->setText(Text(TVellMessageID::msgEnterpriseSyncPagesHavaConflictHint));
    Lab_Preview->setText(Text(TVellMessageID::msgEnterpriseSyncViewLastestVersion));
    Txt_SolveConflict->setText(Text(TVellMessageID::msgEnterpriseSyncHowToSolveConflictHint));
    Radio_Mine->setText(Text(TVellMessageID::msgEnterpriseSyncConflictUseMine));
    Radio_Theris->setText(Text(TVellMessageID::msgEnterpriseSyncConflictUseTheirs));
    Txt_Comments->setText(Text(TVellMessageID::msgEnterpriseSyncInputComments));
    // No layout sizes this label, so it must be fitted to its text after each change of language.
    Txt_Comments->adjustSize();
    Btn_Sync->setText(Text(TVellMessageID::msgEnterpriseSync));
    Btn_Cancel->setText(Text(TVellMessageID::msgCancel));
    // Setting the same name again rebuilds the project line from the message of the current
    // language.
    SetProjectName(FProjectName);
}

// Switches the client area between 600 x 425 without conflicts and 600 x 675 with them. The lower
// separator goes with the conflict area.
void TFrm_EnterpriseSyncDlg::ShowConflictArea(bool visible)
{
    Lay_Conflict->setVisible(visible);
    Rect_Bottom->setVisible(visible);
    SetClientSize(Width, visible ? TallHeight : ShortHeight);
}

// Stores the state and sets the layout for it. ssCheck leaves the layout as it is, and a value
// outside the three states throws. ssSync only shows the area; its lines come from
// SetSyncCheckInfo.
void TFrm_EnterpriseSyncDlg::SetSyncState(TEnterpriseSyncState value)
{
    FSyncState = value;
    switch (value) {
    case TEnterpriseSyncState::ssPush:
        ShowConflictArea(false);
        return;
    case TEnterpriseSyncState::ssCheck:
        return;
    case TEnterpriseSyncState::ssSync:
        ShowConflictArea(true);
        return;
    }
    throw std::invalid_argument("FormEnterpriseSyncDlg state missed");
}

void TFrm_EnterpriseSyncDlg::SetSyncCheckInfo(const TSyncCheckInfo& value)
{
    FSyncCheckInfo = value;
    // One kind of conflict is enough for the tall layout. Without any, the list is not refilled
    // but hidden along with its area.
    const bool conflicts = HasPageConflict(value) || HasMasterConflict(value);
    ShowConflictArea(conflicts);
    if (conflicts)
        FillConflictList();
}

void TFrm_EnterpriseSyncDlg::FillConflictList()
{
    Lst_Conflict->clear();
    // Page conflicts come first, then those of the masters, one row per message.
    for (const QString& line : FSyncCheckInfo.PageConflictInfo.ServerMessage + FSyncCheckInfo.MasterConflictInfo.ServerMessage) {
        auto* item = new QListWidgetItem(line, Lst_Conflict);
        item->setSizeHint(QSize(0, 40));
    }
    Lab_Preview->setVisible(!FSyncCheckInfo.ShareURL.isEmpty());
}

void TFrm_EnterpriseSyncDlg::SetProjectName(const QString& value)
{
    FProjectName = value;
    Txt_Project->setText(MessageFormat(TVellMessageID::msgEnterpriseSyncCurrentProject, {value}));
}

QString TFrm_EnterpriseSyncDlg::SyncComments() const
{
    // Trimmed, so a comment of blanks only counts as empty, just as the placeholder treats it.
    return Memo_Comments->toPlainText().trimmed();
}

bool TFrm_EnterpriseSyncDlg::IsMineChecked() const
{
    return Radio_Mine->isChecked();
}

void TFrm_EnterpriseSyncDlg::CommentsChanged()
{
    const QString text = Memo_Comments->toPlainText();
    // Setting the shortened text fires textChanged again, and that inner call, now within the
    // limit, updates the placeholder; hence the return. With 130 characters pasted, the first 100
    // stay. The cursor is put at the end because replacing the text would otherwise leave it at
    // the start.
    if (text.size() > CommentsLimit) {
        QTextCursor cursor = Memo_Comments->textCursor();
        Memo_Comments->setPlainText(text.left(CommentsLimit));
        cursor.movePosition(QTextCursor::End);
        Memo_Comments->setTextCursor(cursor);
        return;
    }
    Txt_Comments->setVisible(text.trimmed().isEmpty());
}

void TFrm_EnterpriseSyncDlg::SyncClick()
{
    // Without conflicts there is nothing to choose, so the dialog closes at once.
    if (!HasPageConflict(FSyncCheckInfo) && !HasMasterConflict(FSyncCheckInfo)) {
        done(mrOk);
        return;
    }
    const bool mine = Radio_Mine->isChecked();
    const QString hint = Text(mine ? TVellMessageID::msgEnterpriseSyncConflictMineHint : TVellMessageID::msgEnterpriseSyncConflictTheirHint);
    // The word to type is "mine" or "theirs" in every language, matching the checked radio. A
    // declined or failed entry leaves the dialog open, so the user can still switch sides or
    // cancel.
    if (AskWord && AskWord(hint, mine ? QStringLiteral("mine") : QStringLiteral("theirs")))
        done(mrOk);
}
