#pragma once
// How an editor of the property panel was last filled: its change handler
// reads the value back by the same rule.
#include <QWidget>

enum class TPropEditorKind {
    None,
    Check,
    Enum,
    SelectedIndex,
    FontWeight,
    Range,
    ColorValue,
    AlphaColor,
    Number,
    TextSize,
    FontFamily,
    Text,
    MultiText,
    Set,
    BorderMode,
    IconEnum,
};

// The item data role of an enumeration combo box that holds the value's name.
constexpr int EnumValueNameRole = Qt::UserRole + 1;

inline void SetPropEditorKind(QWidget* editor, TPropEditorKind kind)
{
    editor->setProperty("plvEditorKind", int(kind));
}

inline TPropEditorKind PropEditorKind(const QWidget* editor)
{
    return TPropEditorKind(editor->property("plvEditorKind").toInt());
}
