#pragma once
// A column of check boxes for a set-typed property, one per value of the
// set's enumeration, captioned with the value's display text. The value
// travels as the checked names joined by "," (no brackets), in value order.
#include "ui/controls/QxTypes.h"

#include <QList>
#include <QMetaEnum>
#include <QWidget>

class QCheckBox;

class TSetPropPanel : public QWidget {
public:
    explicit TSetPropPanel(QWidget* parent = nullptr);

    // Builds one box per value of the set's enumeration; the row holding
    // the panel grows to fit them.
    void SetTypeInfo(const QMetaEnum& setType);
    const QMetaEnum& TypeInfo() const { return FTypeInfo; }
    // Raises EPlainError before SetTypeInfo has built any box. A name that is
    // no value is ignored.
    void SetValue(const QString& value);
    QString Value() const;
    const QList<QCheckBox*>& Boxes() const { return FBoxes; }

    // A box was switched by the user or by SetValue.
    TNotifyEvent OnValueChange;

private:
    QMetaEnum FTypeInfo;
    QList<QCheckBox*> FBoxes;
};
