/*
 * Builds a small modal form that collects a page title and two yes/no choices, which the caller
 * reads back through the getters. The constructor lays the controls out in one column and then
 * asks the base dialog for its OK and Cancel buttons. Each change of the title runs UpdateOk, so
 * the OK button follows the text field. The captions are set apart from the construction, in
 * LoadLanguageTexts.
 */
#include "app/FormNewPageWithLink.h"

#include "base/texts/UMessageID.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_CreateNewPageWithLink::TFrm_CreateNewPageWithLink(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Frm_CreateNewPageWithLink"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(30, 16, 30, 10);
    column->setSpacing(8);
    Lab_info = new QLabel(ClientArea());
    Lab_info->setWordWrap(true);
    column->addWidget(Lab_info);
    lab_Pagetitle = new QLabel(ClientArea());
    column->addWidget(lab_Pagetitle);
    Edt_PageTitle = new QLineEdit(ClientArea());
    Edt_PageTitle->setObjectName(QStringLiteral("Edt_PageTitle"));
    column->addWidget(Edt_PageTitle);
    Chk_Clone = new QCheckBox(ClientArea());
    Chk_Clone->setObjectName(QStringLiteral("Chk_Clone"));
    column->addWidget(Chk_Clone);
    Chk_CreateNewPageAfterSkip = new QCheckBox(ClientArea());
    Chk_CreateNewPageAfterSkip->setObjectName(QStringLiteral("Chk_CreateNewPageAfterSkip"));
    column->addWidget(Chk_CreateNewPageAfterSkip);
    column->addStretch(1);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(517, 246);
    // Connected after the buttons are requested, and followed by one direct call, because an empty
    // field sends no change signal and OK would otherwise start out enabled.
    connect(Edt_PageTitle, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    UpdateOk();
}

void TFrm_CreateNewPageWithLink::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgProjectNewPage));
    lab_Pagetitle->setText(MessageText(TVellMessageID::msgLinkCreateNewPageTitle));
    Lab_info->setText(MessageText(TVellMessageID::msgLinkCreateNewPagePrompt));
    Chk_Clone->setText(MessageText(TVellMessageID::msgLinkCreateNewPageByClone));
    Chk_CreateNewPageAfterSkip->setText(MessageText(TVellMessageID::msgLinkCreateNewPageAndSkip));
}

// The base class handles the event first. Selecting the text lets the user type over a title that
// was filled in beforehand.
void TFrm_CreateNewPageWithLink::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    Edt_PageTitle->setFocus();
    Edt_PageTitle->selectAll();
}

void TFrm_CreateNewPageWithLink::UpdateOk()
{
    if (ButtonOK())
        ButtonOK()->setEnabled(!Edt_PageTitle->text().isEmpty());
}

// GetIsClone reads nothing but the check mark, so a box that was ticked and then hidden would
// still ask for a copy if it were not cleared here.
void TFrm_CreateNewPageWithLink::SetShowClone(bool isShowClone)
{
    Chk_Clone->setVisible(isShowClone);
    if (!isShowClone)
        Chk_Clone->setChecked(false);
}

bool TFrm_CreateNewPageWithLink::GetIsClone() const
{
    return Chk_Clone->isChecked();
}

// Strips one character at a time from each end and leaves blanks inside the title alone: "  My
// page" followed by a tab gives "My page". A title made of blanks alone ends as an empty string,
// which the loop conditions allow for.
QString TFrm_CreateNewPageWithLink::GetPageTitle() const
{
    QString title = Edt_PageTitle->text();
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (!title.isEmpty() && blank(title.front()))
        title.remove(0, 1);
    while (!title.isEmpty() && blank(title.back()))
        title.chop(1);
    return title;
}

bool TFrm_CreateNewPageWithLink::GetIsAfterOpenPage() const
{
    return Chk_CreateNewPageAfterSkip->isChecked();
}
