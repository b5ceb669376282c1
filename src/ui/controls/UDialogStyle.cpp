/*
 * Supplies the style sheet shared by the dialogs and tags widgets so that its rules find them. The
 * button rules select on the dynamic property plvStyle, which SetStyleName writes, so the names
 * passed there must match the sheet's spelling, letter case included.
 */
#include "ui/controls/UDialogStyle.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace DialogStyle {

// The teal tones repeat the header's Accent and AccentDark as text, so a change to those constants
// does not reach the sheet. Order matters where rules are equally specific, because the later one
// wins: a button pressed under the mouse is hovered too, so :pressed has to follow :hover. For
// "buttonstyle" the pressed rule sets the background alone, and the border and text colours of the
// hover rule stay.
QString StyleSheet()
{
    return QStringLiteral(R"(
QLabel { color: #333333; }
QPushButton { border-radius: 3px; padding: 0 10px; font-size: 13px; }
QPushButton[plvStyle="ButtonRedstyle"] { background: #41C7D6; color: white; border: 1px solid #41C7D6; }
QPushButton[plvStyle="ButtonRedstyle"]:hover { background: #35BCCB; border-color: #35BCCB; }
QPushButton[plvStyle="ButtonRedstyle"]:pressed { background: #2FB0BF; border-color: #2FB0BF; }
QPushButton[plvStyle="ButtonRedstyle"]:disabled { background: #B8E8EE; border-color: #B8E8EE; }
QPushButton[plvStyle="buttonstyle"] { background: white; color: #333333; border: 1px solid #C8C8C8; }
QPushButton[plvStyle="buttonstyle"]:hover { border-color: #41C7D6; color: #2FB0BF; }
QPushButton[plvStyle="buttonstyle"]:pressed { background: #F0F0F0; }
QPushButton[plvStyle="buttonstyle"]:disabled { color: #B0B0B0; border-color: #E0E0E0; }
QPushButton[plvStyle="buttongreenstyle"] { background: white; color: #2FB0BF; border: 1px solid #41C7D6; }
QPushButton[plvStyle="buttongreenstyle"]:hover { background: #EAF8FA; }
QPushButton[plvStyle="buttongreenstyle"]:disabled { color: #B0B0B0; border-color: #E0E0E0; }
QLineEdit, QPlainTextEdit, QComboBox, QSpinBox { border: 1px solid #C8C8C8; border-radius: 2px; background: white;
    color: #333333; selection-background-color: #41C7D6; padding: 0 4px; }
QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QSpinBox:focus { border-color: #41C7D6; }
QLineEdit:disabled, QComboBox:disabled { background: #F4F4F4; color: #A0A0A0; }
QComboBox { font-size: 12px; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox::down-arrow { image: url(:/images/combo_arrow.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView { border: 1px solid #C8C8C8; background: white; selection-background-color: #41C7D6; }
QCheckBox { color: #333333; }
)");
}

void SetStyleName(QWidget* widget, const QString& styleName)
{
    widget->setProperty("plvStyle", styleName);
    // Qt matches property selectors when a widget is polished, so a new property value alone would
    // leave the old look in place.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace DialogStyle
