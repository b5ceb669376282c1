/*
 * Finds the first enumeration or flag property of an object through its meta-object and builds one
 * button per key. SetIconEnum does this in order: it reads the type, checks the pictures, creates
 * the buttons, places them and then checks those that match the current value. A button's index is
 * also the index of its key and its picture, and ShowValue and ValueText rely on that to translate
 * between text and buttons. The layout width must be set before SetIconEnum, because the buttons
 * are placed there.
 */
#include "ui/props/UIconEnumGroup.h"

#include "base/core/Error.h"
#include "ui/controls/TQXSpeedButton.h"
#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellTypes.h"
#include "ui/props/UEnumStrManager.h"

#include <QMetaProperty>

TIconEnumGroup::TIconEnumGroup(QWidget* parent) : TQxButtonGroup(parent)
{
    setObjectName(QStringLiteral("IconEnumGroup"));
    SetButtonSize(20);
    SetHoriGap(2);
}

void TIconEnumGroup::SetIconEnum(const TPropObjectRef& ref)
{
    // Cleared first, so a failed search leaves no property name or kind from an earlier object.
    FDataTypeKind = TDataTypeKind::Unknown;
    FDataPropName.clear();
    std::optional<QMetaProperty> found;
    for (int i = 0; ref.Meta && i < ref.Meta->propertyCount() && !found; ++i)
        if (ref.Meta->property(i).isEnumType())
            found = ref.Meta->property(i);
    if (!ref.IconEnum || !found)
        throw EPlainError(QStringLiteral(
            "TQxSpeedButtnGroup:Enumeration or Set type properites not found in TIconEnum, please check your class."));
    FEnum = found->enumerator();
    FDataPropName = QString::fromLatin1(found->name());
    // A type declared as flags is treated as a set, where several values can hold at once.
    const bool isSet = FEnum.isFlag();
    FDataTypeKind = isSet ? TDataTypeKind::Set : TDataTypeKind::Enumeration;
    SetIsMultiSelect(isSet);
    FSetBaseValues.clear();
    if (isSet)
        for (int i = 0; i < FEnum.keyCount(); ++i)
            FSetBaseValues << QString::fromLatin1(FEnum.key(i));
    const QList<const QImage*> icons = ref.IconEnum->IconImages();
    // Checked before any button is made, so the loop below can index the pictures by key. Extra
    // pictures are ignored, and a null picture leaves its button without a bitmap.
    if (icons.size() < FEnum.keyCount())
        throw EPlainError(QStringLiteral("TQxSpeedButtnGroup:Icons''s count not enough."));
    SetItemCount(FEnum.keyCount());
    for (int i = 0; i < FEnum.keyCount(); ++i) {
        TQXSpeedButton* button = Items().at(size_t(i));
        if (const QImage* icon = icons.at(i))
            button->SetBitmap(*icon);
        // An enumeration's buttons exclude each other; a set's toggle alone.
        button->SetGroupIndex(isSet ? i : 0);
        button->setToolTip(TEnumStrManager::Instance().GetEnumNameStr(FEnum, FEnum.value(i)));
    }
    PlaceButtons();
    // The value is read as names, not numbers, because ShowValue compares it with the keys. The
    // buttons must exist by now.
    ShowValue(Rtl::ReadProperty(Rtl::TGadgetRef{ref.Meta, ref.Object}, FDataPropName, Rtl::TValueNames::AsNames)
                  .toString());
}

void TIconEnumGroup::PlaceButtons()
{
    const int side = int(ButtonSize());
    int x = 0, y = 0, right = 0;
    for (TQXSpeedButton* button : Items()) {
        // The test on x keeps at least one button in each row, even if the width is smaller than a
        // button. With side 20, gap 2 and width 64, buttons start at 0, 22 and 44; the fourth
        // would end at 86 and wraps.
        if (FLayoutWidth > 0 && x > 0 && x + side > FLayoutWidth) {
            x = 0;
            y += side + int(VertGap());
        }
        button->setGeometry(x, y, side, side);
        right = std::max(right, x + side);
        x += side + int(HoriGap());
    }
    // The width is that of the widest row without its trailing gap, and at least 1 when there are
    // no buttons.
    setFixedSize(std::max(right, 1), y + side);
    // A wrapped group makes its row taller.
    if (parentWidget() && parentWidget()->height() < height())
        parentWidget()->setFixedHeight(height());
}

void TIconEnumGroup::ShowValue(const QString& text)
{
    if (FDataTypeKind == TDataTypeKind::Set) {
        QString names = text.trimmed();
        if (names.startsWith(u'[') && names.endsWith(u']'))
            names = names.mid(1, names.size() - 2);
        const QStringList parts = names.split(u',', Qt::SkipEmptyParts);
        // All buttons are released first, so the result depends on the text alone. For "[a, c]"
        // the brackets and spaces are stripped and buttons a and c are checked; unknown names are
        // skipped.
        for (int i = 0; i < ItemCount(); ++i)
            Items().at(size_t(i))->SetIsChecked(false);
        for (const QString& part : parts) {
            const int index = int(FSetBaseValues.indexOf(part.trimmed()));
            if (index >= 0)
                Items().at(size_t(index))->SetIsChecked(true);
        }
        return;
    }
    // Text that matches no key leaves the selection as it was.
    for (int i = 0; i < FEnum.keyCount(); ++i)
        if (text == QLatin1String(FEnum.key(i))) {
            SetSelectedIndex(i);
            return;
        }
}

QString TIconEnumGroup::ValueText() const
{
    if (FDataTypeKind == TDataTypeKind::Set) {
        QStringList names;
        for (int i = 0; i < ItemCount() && i < FSetBaseValues.size(); ++i)
            if (Items().at(size_t(i))->IsChecked())
                names << FSetBaseValues.at(i);
        // With nothing checked this gives "[]", which is the empty set and not an empty string.
        return QLatin1Char('[') + names.join(u',') + QLatin1Char(']');
    }
    const int index = SelectedIndex();
    return index >= 0 && index < FEnum.keyCount() ? QString::fromLatin1(FEnum.key(index)) : QString();
}
