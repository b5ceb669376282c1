/*
 * Runs a dialog that hands a text to find and its replacement to TVellTextReplace and shows the
 * outcome as a line of text. The host supplies the worker and the manager through the two setters;
 * until both are set the replace button stays disabled. Edits, scope changes and the setters lead
 * to UpdateReplaceButton, which recomputes the button from the current state. Replace takes the
 * button's state as its permission to run and switches it off afterwards.
 */
#include "app/FormTextSearchAndReplace.h"

#include "base/texts/UMessageFormat.h"
#include "model/document/UProjectManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellTextReplace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFrm_TextSearchAndReplace::TFrm_TextSearchAndReplace(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFRM_TEXTSEARCHANDREPLACE"));
    auto* grid = new QGridLayout(ClientArea());
    Txt_Find = new QLabel(MessageText(TVellMessageID::msgReplaceFindTitle), ClientArea());
    Edt_Find = new QLineEdit(ClientArea());
    Txt_Replace = new QLabel(MessageText(TVellMessageID::msgReplaceReplaceToTitle), ClientArea());
    Edt_Replace = new QLineEdit(ClientArea());
    RadioButton_CurrentPage = new QRadioButton(MessageText(TVellMessageID::msgReplaceScopeCurrentPage), ClientArea());
    RadioButton_AllProject = new QRadioButton(MessageText(TVellMessageID::msgReplaceScopeAllPages), ClientArea());
    // Set before the toggled signals are connected below, so this first choice triggers no update.
    RadioButton_CurrentPage->setChecked(true);
    Txt_ReplacePrompt = new QLabel(ClientArea());
    Txt_ReplacePrompt->setWordWrap(true);
    Txt_ReplacePrompt->hide();
    Txt_ReplactAlert = new QLabel(MessageText(TVellMessageID::msgReplaceUndoAlert), ClientArea());
    Txt_ReplactAlert->setWordWrap(true);
    Txt_ReplactAlert->setStyleSheet(QStringLiteral("color: #F95555;"));
    Btn_Replace = new QPushButton(MessageText(TVellMessageID::msgReplace), ClientArea());
    Btn_Replace->setEnabled(false);
    Btn_Cancel = new QPushButton(MessageText(TVellMessageID::msgClose), ClientArea());
    grid->addWidget(Txt_Find, 0, 0);
    grid->addWidget(Edt_Find, 0, 1);
    grid->addWidget(Txt_Replace, 1, 0);
    grid->addWidget(Edt_Replace, 1, 1);
    auto* scope = new QHBoxLayout;
    scope->addWidget(RadioButton_CurrentPage);
    scope->addWidget(RadioButton_AllProject);
    scope->addStretch(1);
    grid->addLayout(scope, 2, 1);
    grid->addWidget(Txt_ReplacePrompt, 3, 1);
    grid->addWidget(Txt_ReplactAlert, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Replace);
    buttons->addWidget(Btn_Cancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(452, 316 - BackMarginBottom);
    SetTitle(MessageText(TVellMessageID::msgReplaceCaption));
    for (QLineEdit* edit : {Edt_Find, Edt_Replace})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateReplaceButton(); });
    // Switching the scope enables the button again after a run, as the other scope may still hold
    // matches. One switch toggles both radio buttons and so updates twice, which changes nothing
    // as the update only recomputes.
    for (QRadioButton* button : {RadioButton_CurrentPage, RadioButton_AllProject})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateReplaceButton(); });
    connect(Btn_Replace, &QPushButton::clicked, this, [this] { Replace(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Edt_Find->setFocus();
}

void TFrm_TextSearchAndReplace::SetPageWorker(TVellPageWorker* worker)
{
    // Kept as a plain pointer and not owned: it must stay valid while the dialog can replace, or
    // be set to null, which disables the button.
    FPageWorker = worker;
    UpdateReplaceButton();
}

void TFrm_TextSearchAndReplace::SetProjectManager(TProjectManager* manager)
{
    FProjectManager = manager;
    RadioButton_AllProject->setText(MessageText(manager && manager->IsTeamProject()
                                                    ? TVellMessageID::msgReplaceScopeHaveEditorAllPages
                                                    : TVellMessageID::msgReplaceScopeAllPages));
    UpdateReplaceButton();
}

void TFrm_TextSearchAndReplace::UpdateReplaceButton()
{
    // The comparison is exact and nothing is trimmed: "cat" to "Cat" is accepted, "cat" to "cat"
    // is not, and a single space counts as a text to find. An empty replacement is allowed.
    Btn_Replace->setEnabled(FPageWorker && FProjectManager && !Edt_Find->text().isEmpty() &&
                            Edt_Find->text() != Edt_Replace->text());
}

void TFrm_TextSearchAndReplace::Replace()
{
    // Enter reaches this method without a click, so the button's state is tested here. An enabled
    // button also means that FPageWorker was set, which the dereferences below rely on.
    if (!Btn_Replace->isEnabled())
        return;
    const TVellTextReplace replacer(Edt_Find->text(), Edt_Replace->text());
    QString prompt;
    if (RadioButton_CurrentPage->isChecked()) {
        const TTextReplaceResult result = replacer.ReplaceOnCurrentPage(*FPageWorker);
        if (result.Locked)
            prompt = MessageText(TVellMessageID::msgReplaceCurrentPageLockEditorAlert);
        else if (result.Replacements > 0)
            prompt = MessageFormat(TVellMessageID::msgReplaceCurrentPageResultPrompt,
                                   {QString::number(result.Replacements)});
    } else {
        // The count of replacements goes before the count of pages: 12 replacements on 3 pages
        // pass "12", "3".
        const TTextReplaceResult result = replacer.ReplaceInAllPages(*FPageWorker);
        if (result.Replacements > 0)
            prompt = MessageFormat(TVellMessageID::msgReplaceAllPagesResultPromptEnglish,
                                   {QString::number(result.Replacements), QString::number(result.Pages)});
    }
    if (prompt.isEmpty())
        prompt = MessageText(TVellMessageID::msgReplaceNotFoundFindText);
    Txt_ReplacePrompt->setText(prompt);
    Txt_ReplacePrompt->show();
    // Until the next edit: the same replacement again would find nothing.
    Btn_Replace->setEnabled(false);
}

void TFrm_TextSearchAndReplace::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the one on the keypad. The event stops here even if Replace
    // did nothing, so the base dialog does not act on it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Replace();
        event->accept();
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}
