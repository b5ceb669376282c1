#pragma once
// A row of picture buttons for the enumeration or set held by an icon
// enumeration object (text styles, alignments, shape types): one button per
// value, each with the object's picture of that value. An enumeration's
// buttons act as one radio group, a set's toggle one by one. Buttons that do
// not fit the group's width wrap into further rows.
#include "ui/controls/TQxButtonGroup.h"
#include "model/components/core/UVellComPropObjects.h"

#include <QMetaEnum>
#include <QStringList>

class TIconEnumGroup : public TQxButtonGroup {
public:
    enum class TDataTypeKind { Unknown, Enumeration, Set };

    explicit TIconEnumGroup(QWidget* parent = nullptr);

    // Builds the buttons for the object's first enumeration or set property
    // and shows its value. Raises EPlainError when the object has no such
    // property or fewer pictures than values.
    void SetIconEnum(const TPropObjectRef& ref);
    // The width the buttons are laid out in before wrapping (0: one row).
    void SetLayoutWidth(int width) { FLayoutWidth = width; }

    QString DataPropName() const { return FDataPropName; }
    TDataTypeKind DataTypeKind() const { return FDataTypeKind; }
    // For a set: the value names, one per button.
    const QStringList& SetBaseValues() const { return FSetBaseValues; }
    // What the buttons show, as the object's property takes it: a value
    // name, or for a set the checked names as "[a,b]". Empty for an
    // enumeration without a chosen button.
    QString ValueText() const;

private:
    void PlaceButtons();
    void ShowValue(const QString& text);

    TDataTypeKind FDataTypeKind = TDataTypeKind::Unknown;
    QString FDataPropName;
    QMetaEnum FEnum;
    QStringList FSetBaseValues;
    int FLayoutWidth = 0;
};
