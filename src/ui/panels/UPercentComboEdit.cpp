#include "ui/panels/UPercentComboEdit.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

const QStringList DefaultPercentSteps = {"6%",  "12%", "16%",  "25%",  "33%",  "50%",  "66%",
                                         "80%", "100%", "125%", "150%", "200%", "300%", "400%"};

int PercentNumber(const QString& normalized, int fallback)
{
    bool ok = false;
    const int value = normalized.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

TPercentComboEdit::TPercentComboEdit(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Cmb_Zoom"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing belongs to the canvas or the run until the user clicks the box:
    // moving the focus on (a panel hidden, a project opened) never lands here.
    setFocusPolicy(Qt::ClickFocus);
    lineEdit()->setMaxLength(4);
    lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9%]{0,4}")), this));
    SetItems(DefaultPercentSteps);
    SetValue(100);
    // Enter and leaving the box both finish the editing.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitText(); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { lineEdit()->selectAll(); });
    lineEdit()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
    // Enter in the box also activates the current entry: that value was
    // reported already.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Value() != FValue)
            ReportChange();
    });
}

bool TPercentComboEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::FocusIn)
        SelectTextSoon();
    return QComboBox::eventFilter(watched, event);
}

void TPercentComboEdit::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    SelectTextSoon();
}

// The line edit keeps its selection while a menu or the drop-down list has
// the keys, expecting them back. When they go on elsewhere instead (a menu
// command closed the project and the canvas took them) the selection
// would make the box look as if typing still went into it.
void TPercentComboEdit::FollowFocus(QWidget* now)
{
    if (!now || now == this || now == lineEdit() || now->window()->windowType() == Qt::Popup)
        return;
    lineEdit()->deselect();
}

// After the press that gave the focus has placed the cursor.
void TPercentComboEdit::SelectTextSoon()
{
    QTimer::singleShot(0, lineEdit(), [edit = lineEdit()] { edit->selectAll(); });
}

QStringList TPercentComboEdit::Items() const
{
    QStringList lines;
    for (int i = 0; i < count(); ++i)
        lines << itemText(i);
    return lines;
}

void TPercentComboEdit::SetItems(const QStringList& lines)
{
    const QSignalBlocker quiet(this);
    const QString shown = currentText();
    clear();
    addItems(lines);
    setMaxVisibleItems(qMax(1, int(lines.size())));
    if (lines.isEmpty()) {
        FMinValue = 0;
        FMaxValue = 100;
    } else {
        FMinValue = PercentNumber(NormalizePercentText(lines.first()), 0);
        FMaxValue = PercentNumber(NormalizePercentText(lines.last()), 100);
    }
    setEditText(shown);
}

QString TPercentComboEdit::NormalizePercentText(const QString& text)
{
    QString result = text.trimmed();
    const int percent = result.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        result.truncate(percent + 1);
    while (result.startsWith(QLatin1Char('0')))
        result.remove(0, 1);
    result.remove(QLatin1Char('%'));
    for (const QChar c : result)
        if (c.isDigit())
            return result;
    return {};
}

int TPercentComboEdit::Clamp(int value) const
{
    if (FMinValue != -1 && value < FMinValue)
        value = FMinValue;
    if (FMaxValue != -1 && value > FMaxValue)
        value = FMaxValue;
    return value;
}

int TPercentComboEdit::Value() const
{
    bool ok = false;
    const int value = NormalizePercentText(currentText()).trimmed().toInt(&ok);
    return ok ? Clamp(value) : 100;
}

void TPercentComboEdit::SetValue(int value)
{
    FValue = Clamp(value);
    SetShownText(QString::number(FValue) + QLatin1Char('%'), false);
}

void TPercentComboEdit::SetShownText(const QString& text, bool causeChange)
{
    if (text == currentText())
        return;
    {
        const QSignalBlocker quiet(this);
        setEditText(text);
    }
    lineEdit()->setCursorPosition(0);
    if (causeChange)
        ReportChange();
}

void TPercentComboEdit::CommitText()
{
    const QString digits = currentText().remove(QLatin1Char('%')).trimmed();
    bool ok = false;
    const int typed = digits.toInt(&ok);
    const int value = Clamp(digits.isEmpty() || !ok ? FValue : typed);
    const QString shown = QString::number(value) + QLatin1Char('%');
    if (shown != currentText())
        SetShownText(shown, true);
    else if (value != FValue)
        ReportChange();
}

void TPercentComboEdit::ReportChange()
{
    FValue = Value();
    if (OnChangeProc)
        OnChangeProc(FValue);
}

void TPercentComboEdit::wheelEvent(QWheelEvent* event)
{
    QComboBox::wheelEvent(event);
    ReportChange();
}
