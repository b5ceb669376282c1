/*
 * Asks for a name in an edit box and checks it at every change of the text. Everything goes
 * through ValidateName, which sets the state of the OK button; Btn_OKClick, reached by the button
 * and by the Return key, reads its answer from that state. Callers get the trimmed name, the same
 * text that was checked.
 */
#include "ui/panels/FormProjectRenameDlg.h"

#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "base/utils/USysUtils.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Strips blanks and control characters from both ends in any mixture, as both are tested in one
// loop; those inside the name stay. For two blanks, "Plan" and a line break, 7 characters, begin
// stops at 2 and end at 6, which leaves the 4 of "Plan". Text made only of such characters gives
// an empty name.
QString TrimmedName(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin].isSpace() || text[begin].category() == QChar::Other_Control))
        ++begin;
    while (end > begin && (text[end - 1].isSpace() || text[end - 1].category() == QChar::Other_Control))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

TFrm_ProjectRenameDlg::TFrm_ProjectRenameDlg(QWidget* owner) : TFrm_Dialog(owner)
{
    setObjectName(QStringLiteral("Frm_ProjectRenameDlg"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    Txt_InputHint = new QLabel(ClientArea());
    column->addWidget(Txt_InputHint);
    Edt_ProjectTitle = new QLineEdit(ClientArea());
    Edt_ProjectTitle->setObjectName(QStringLiteral("Edt_ProjectTitle"));
    Edt_ProjectTitle->setFixedHeight(22);
    // The limit counts the raw text, blanks at the ends included, and also cuts a longer name put
    // in by SetProjectTilte.
    Edt_ProjectTitle->setMaxLength(MaxNameLength);
    column->addWidget(Edt_ProjectTitle);
    Lab_Prompt = new QLabel(ClientArea());
    Lab_Prompt->setObjectName(QStringLiteral("Lab_Prompt"));
    Lab_Prompt->setWordWrap(true);
    Lab_Prompt->setStyleSheet(QStringLiteral("background: #FACF4E; border: 1px solid #725603; padding: 3px;"));
    // Starts hidden; from here on only ValidateName shows it.
    Lab_Prompt->hide();
    column->addWidget(Lab_Prompt);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_OK = new QPushButton(ClientArea());
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setFixedWidth(66);
    Btn_Cancel = new QPushButton(ClientArea());
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setFixedWidth(86);
    buttons->addWidget(Btn_OK);
    buttons->addSpacing(10);
    buttons->addWidget(Btn_Cancel);
    column->addLayout(buttons);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Edt_ProjectTitle, &QLineEdit::textChanged, this, [this] { ValidateName(); });
    // No standard buttons are asked for, since the dialog has its own, and Escape is the only
    // shortcut key; Return is handled in keyReleaseEvent. The widgets are made before this point
    // because LoadLanguageTexts writes into them.
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(500, 200);
    // An empty box has sent no textChanged yet, so the first check is made by hand and OK starts
    // disabled.
    ValidateName();
}

void TFrm_ProjectRenameDlg::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgRename));
    Txt_InputHint->setText(MessageText(TVellMessageID::msgEnterpriseProjectTreePleaseInputNewProjectName));
    Btn_OK->setText(MessageText(TVellMessageID::msgOK));
    Btn_Cancel->setText(MessageText(TVellMessageID::msgCancel));
    Lab_Prompt->setText(MessageText(TVellMessageID::msgProjectRenameInvalidName));
}

QString TFrm_ProjectRenameDlg::ProjectTilte() const
{
    return TrimmedName(Edt_ProjectTitle->text());
}

void TFrm_ProjectRenameDlg::SetProjectTilte(const QString& value)
{
    // A changed text triggers ValidateName through textChanged. Selecting it all lets the first
    // key typed replace the old name.
    Edt_ProjectTitle->setText(value);
    Edt_ProjectTitle->selectAll();
    Edt_ProjectTitle->setFocus();
}

// A name of blanks is refused without the hint: there is nothing to explain.
void TFrm_ProjectRenameDlg::ValidateName()
{
    const QString name = ProjectTilte();
    const bool isValid = IsValidFileName(name, false);
    // The two conditions exclude each other: OK is never enabled while the hint is visible.
    Btn_OK->setEnabled(!name.isEmpty() && isValid);
    Lab_Prompt->setVisible(!name.isEmpty() && !isValid);
}

void TFrm_ProjectRenameDlg::Btn_OKClick()
{
    // Checked again because the Return key comes here even while the button is disabled.
    ValidateName();
    if (Btn_OK->isEnabled())
        done(mrOk);
}

void TFrm_ProjectRenameDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Key_Enter is the one on the numeric keypad. Both keys are used up here and not passed on to
    // the base dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Btn_OKClick();
        return;
    }
    TFrm_Dialog::keyReleaseEvent(event);
}
