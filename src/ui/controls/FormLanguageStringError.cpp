/*
 * Lists missing language texts in a fixed-size modal box and shows plain messages for the language
 * manager. Its caption and title come from LanguageErrorTexts and its button label is a literal,
 * so it does not depend on MessageText lookups. The text is stored first and reaches the memo only
 * when the form is shown.
 */
#include "ui/controls/FormLanguageStringError.h"

#include "base/core/FileReader.h"
#include "base/texts/ULanguageErrorTexts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 500;
constexpr int kClientHeight = 300;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kMargin = 10;

} // namespace

TFrmLanguageStringError::TFrmLanguageStringError(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    // Must come first: Lab_Title is null until the controls exist.
    CreateControls();
    setWindowTitle(LanguageErrorTexts[letMissingCaption]);
    Lab_Title->setText(LanguageErrorTexts[letMissingTitle]);
    setFixedSize(kClientWidth, kClientHeight);
}

void TFrmLanguageStringError::CreateControls()
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    Lab_Title = new QLabel(this);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Lab_Title->setWordWrap(true);

    Memo_Error = new QPlainTextEdit(this);
    Memo_Error->setObjectName(QStringLiteral("Memo_Error"));
    Memo_Error->setReadOnly(true);
    // Without wrapping each missing key stays on one row; a long one is reached by scrolling
    // sideways.
    Memo_Error->setLineWrapMode(QPlainTextEdit::NoWrap);

    Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setFixedSize(kButtonWidth, kButtonHeight);
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(Lab_Title);
    // The stretch of 1 gives the memo all height that the title and the button row leave.
    layout->addWidget(Memo_Error, 1);
    layout->addLayout(buttons);
}

void TFrmLanguageStringError::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event. A text set while the form is visible
    // therefore waits for the next show.
    FillMemo();
    QDialog::showEvent(event);
}

void TFrmLanguageStringError::FillMemo()
{
    // Clearing first keeps a second show from listing the keys twice.
    Memo_Error->clear();
    QString text = FErrorText;
    // Carriage returns go before splitting, so "a\r\nb" is split as "a\nb" and no line ends in a
    // stray character.
    text.remove(u'\r');
    for (const QString& line : SplitTextLines(text))
        Memo_Error->appendPlainText(line);
}

void TLanguageUi::ShowMissingTexts(const QString& text)
{
    TFrmLanguageStringError form;
    form.SetErrorText(text);
    form.exec();
}

void TLanguageUi::ShowMessage(const QString& text)
{
    QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
}
