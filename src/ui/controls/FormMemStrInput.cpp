/*
 * Asks for a text in either a one-line edit or a memo, with an optional explanation above. Both
 * inputs are created hidden, and SetIsMultiLine picks the one that Text and SetText use, so it has
 * to be called before them and before the dialog is shown. An expected answer set through
 * SetResultText ties the OK button to what is typed in the edit, while the memo is cut to
 * MaxMemoLength.
 */
#include "ui/controls/FormMemStrInput.h"

#include "base/texts/UMessageID.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLabelGap = 8;

} // namespace

TFrm_Input::TFrm_Input(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(20, 20, 20, 0);
    layout->setSpacing(0);
    QFont font = ClientArea()->font();
    font.setPixelSize(14);
    Text1 = new QLabel(ClientArea());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTextFormat(Qt::PlainText);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Text1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Text1->setContentsMargins(0, 0, 0, kLabelGap);
    // The fixed height includes the bottom margin: 20 for a line plus 8 for the gap.
    Text1->setFixedHeight(20 + kLabelGap);
    Text1->hide();
    layout->addWidget(Text1);
    Memo = new QPlainTextEdit(ClientArea());
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFont(font);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->hide();
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { LimitMemo(); });
    layout->addWidget(Memo, 1);
    Edit = new QLineEdit(ClientArea());
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setFont(font);
    Edit->setFixedHeight(26);
    Edit->hide();
    connect(Edit, &QLineEdit::textChanged, this, [this] { EditChanged(); });
    layout->addWidget(Edit);
    // This stretch must remain the last item, because SetIsMultiLine finds it at count() - 1.
    layout->addStretch(0);
    resize(580, 410);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
}

void TFrm_Input::LoadLanguageTexts()
{
    setWindowTitle(MessageText(TVellMessageID::msgText));
}

void TFrm_Input::SetIsMultiLine(bool value)
{
    FIsMultiLine = value;
    Memo->setVisible(value);
    Edit->setVisible(!value);
    auto* layout = static_cast<QVBoxLayout*>(ClientArea()->layout());
    // The single-line edit sits at the top; the space below it stays empty.
    layout->setStretch(layout->count() - 1, value ? 0 : 1);
    if (!value)
        SetClientSize(0, 240);
    if (value)
        Memo->setFocus();
    else
        Edit->setFocus();
}

QString TFrm_Input::Text() const
{
    return FIsMultiLine ? Memo->toPlainText() : Edit->text();
}

void TFrm_Input::SetText(const QString& value)
{
    if (FIsMultiLine)
        Memo->setPlainText(value);
    else
        Edit->setText(value);
}

void TFrm_Input::SetLabelText(const QString& value)
{
    // Long explanations wrap to the box's width instead of being cut.
    Text1->setText(value);
    Text1->setWordWrap(true);
    Text1->setVisible(!value.isEmpty());
    // The client area may not have its final width before the first show, so the wider of the two
    // counts. The 40 are the left and right margins: 580 leaves 540 for the text.
    const int width = std::max(ClientArea()->width(), this->width()) - 40;
    const int wrapped = Text1->fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, value).height();
    // Each line gets at least 20 pixels. One line break asks for 40; if wrapping needs 60, the
    // label becomes 60 + 8 = 68 high.
    Text1->setFixedHeight(std::max(20 * (int(value.count(QLatin1Char('\n'))) + 1), wrapped) + kLabelGap);
}

int TFrm_Input::SetExplanation(const QString& value)
{
    Text1->setWordWrap(true);
    Text1->setText(value);
    Text1->setVisible(!value.isEmpty());
    // Measures against the dialog's initial width of 580, so the returned height does not depend
    // on whether the layout has run.
    const int width = 580 - 40;
    const int height = Text1->heightForWidth(width) + kLabelGap;
    Text1->setFixedHeight(height);
    return height;
}

void TFrm_Input::SetResultText(const QString& value)
{
    FResultText = value;
    // Checked at once, so OK is already disabled before the first key is pressed if the edit does
    // not match.
    EditChanged();
}

void TFrm_Input::EditChanged()
{
    if (FResultText.isEmpty())
        return;
    // Case is ignored but spaces count: "DELETE" matches "delete", "delete " does not. Only the
    // edit is read, never the memo. Without an expected text the button is not touched.
    ButtonOK()->setEnabled(Edit->text().toLower() == FResultText.toLower());
}

void TFrm_Input::LimitMemo()
{
    const QString text = Memo->toPlainText();
    if (text.size() <= MaxMemoLength)
        return;
    // Cut what was pasted past the limit, keeping the caret at the end.
    const QSignalBlocker block(Memo);
    // Signals are blocked because setPlainText would otherwise emit textChanged and call this
    // method again. It also puts the caret at the start, hence the move to the end.
    Memo->setPlainText(text.left(MaxMemoLength));
    Memo->moveCursor(QTextCursor::End);
}
