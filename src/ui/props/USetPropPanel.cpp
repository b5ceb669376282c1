/*
 * Edits a set-typed value through a column of check boxes. SetTypeInfo must run first with a valid
 * enumeration that has keys; SetValue then checks boxes from a text of names, and Value joins the
 * checked names back. The two meet in the key name stored on each box.
 */
#include "ui/props/USetPropPanel.h"

#include "base/core/Error.h"
#include "ui/props/UEnumStrManager.h"

#include <QCheckBox>

#include <algorithm>

namespace {

constexpr int SetBoxGap = 4;

} // namespace

TSetPropPanel::TSetPropPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SetPropPanel"));
}

void TSetPropPanel::SetTypeInfo(const QMetaEnum& setType)
{
    // The same type again keeps its boxes: a refill only sets their checks.
    if (FTypeInfo.isValid() && setType.isValid() && qstrcmp(FTypeInfo.enumName(), setType.enumName()) == 0 &&
        qstrcmp(FTypeInfo.scope(), setType.scope()) == 0 && !FBoxes.isEmpty())
        return;
    qDeleteAll(FBoxes);
    FBoxes.clear();
    FTypeInfo = setType;
    int top = 0;
    // An invalid type builds no box, and SetValue and Value then throw.
    for (int i = 0; setType.isValid() && i < setType.keyCount(); ++i) {
        QString caption = TEnumStrManager::Instance().GetEnumNameStr(setType, setType.value(i));
        if (caption.isEmpty())
            caption = QString::fromLatin1(setType.key(i));
        auto* box = new QCheckBox(caption, this);
        // The caption is display text, so the key name is kept apart for SetValue and Value to
        // match on.
        box->setProperty("plvSetValueName", QString::fromLatin1(setType.key(i)));
        box->move(0, top);
        box->adjustSize();
        box->show();
        connect(box, &QCheckBox::toggled, this, [this] {
            if (OnValueChange)
                OnValueChange(this);
        });
        top += box->height() + SetBoxGap;
        FBoxes << box;
    }
    setMinimumHeight(top);
    // The holder gets a fixed height of at least 22, even with no boxes.
    if (parentWidget())
        parentWidget()->setFixedHeight(std::max(top, 22));
}

void TSetPropPanel::SetValue(const QString& value)
{
    if (!FTypeInfo.isValid() || FBoxes.isEmpty())
        throw EPlainError(QStringLiteral("SetPropPanel can not build, typeinfo need."));
    QString text = value.trimmed();
    // Brackets are optional: "[a, b]" and "a,b" both check a and b, while "[]" clears every box.
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    // toggled fires only for boxes that change, so OnValueChange may run several times or not at
    // all, and Value read during the loop can still be half old.
    for (QCheckBox* box : std::as_const(FBoxes))
        box->setChecked(parts.contains(box->property("plvSetValueName").toString()));
}

QString TSetPropPanel::Value() const
{
    if (FBoxes.isEmpty())
        throw EPlainError(QStringLiteral("SetPropPanel''checkbox list has not built."));
    QStringList names;
    for (const QCheckBox* box : FBoxes)
        if (box->isChecked())
            names << box->property("plvSetValueName").toString();
    return names.join(u',');
}
