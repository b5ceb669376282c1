// The editors of the property panel: making one from its map entry's editor
// class, and showing the selection's current value in it.
#include "ui/props/UPropertyValueBuilder.h"

#include "base/core/Error.h"
#include "ui/controls/QxNumbers.h"
#include "ui/controls/TQxComboBox.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TQxSpinBox.h"
#include "base/options/UVellColorsManager.h"
#include "platform/rtl/TPublished.h"
#include "model/components/core/UScrollViewEditContentIntf.h"
#include "model/components/core/UVellComPropObjects.h"
#include "model/components/kinds/older/UVellComExtsOlder.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UEnumStrManager.h"
#include "ui/props/UFontSelector.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/URectangleBorderModeSelector.h"
#include "ui/props/USetPropPanel.h"
#include "ui/props/UPropEditorHandlers.h"
#include "ui/props/UPropEditorKind.h"
#include "ui/props/UPropTextButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMessageBox>

#include <cmath>

namespace {

// An alert names its button choices by its buttons' own words.
QString EnumItemText(const TVellComponent& com, const QMetaEnum& enumerator, int ordinal)
{
    // The cast gives null for any component that is not an alert, and such a component takes the
    // general wording from the enumeration manager below.
    const auto* alert = dynamic_cast<const TVellAlert*>(&com);
    const QMetaEnum choice = QMetaEnum::fromType<TVellYesAndNo>();
    // Name and scope are both compared, so an enumeration of the same name declared in another
    // class does not get the alert's button words.
    const bool isChoice =
        qstrcmp(enumerator.name(), choice.name()) == 0 && qstrcmp(enumerator.scope(), choice.scope()) == 0;
    if (alert && isChoice)
        return alert->GetButtonSelectionText(TVellYesAndNo(ordinal));
    return TEnumStrManager::Instance().GetEnumNameStr(enumerator, ordinal);
}

// Suggestions for the drop-down, not a limit on the value: FillNumber also shows a size that is
// missing here, such as 15.
const QStringList TextSizeItems{"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "24", "28", "32", "40", "60", "72"};

// The names that FillSpinBounds holds to the page's area and that ValidateBoundValue may replace
// with a side of the selection's rectangle. The comparison is exact, so "width" does not match.
bool IsBoundName(const QString& name)
{
    return name == QLatin1String("X") || name == QLatin1String("Y") || name == QLatin1String("Width") ||
           name == QLatin1String("Height");
}

// Raises the error the caller of a fill sees; the flag guard resets the
// filling flag on the way out.
class TFillingScope {
public:
    // Keeps a reference, so the flag must outlive the scope. The destructor sets it to false
    // rather than to its earlier value, so one fill must not be nested inside another.
    explicit TFillingScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFillingScope() { FFlag = false; }

private:
    bool& FFlag;
};

// Null means the editor is of another class. Most fills pass that on to RaiseMismatch; FillString
// also uses it to tell a text button from a line edit.
template <class T>
T* EditorAs(QWidget* control)
{
    return dynamic_cast<T*>(control);
}

// A null result is allowed: both casts in FillObject then fail and it goes on to try an icon
// enumeration.
IUndoObject* PropUndoObject(TVellComponent& com, const QString& propName)
{
    return PropObjectOf(Rtl::ReadProperty(com, propName)).UndoObject;
}

} // namespace

// Picks the widget class by the map entry's class name, without regard to case, and leaves the
// widget without a value; AssignValueToPropControl puts the value in later. A class name outside
// the chain gives null.
QWidget* TPropertyValueBuidler::CreatePropControl(QWidget* row, const QString& propName)
{
    const QString kind = TPropMap::FindPropControlClassName(propName);
    QWidget* editor = nullptr;
    if (kind.compare(QLatin1String("TButton"), Qt::CaseInsensitive) == 0) {
        editor = new TPropTextButton(row);
    } else if (kind.compare(QLatin1String("TEdit"), Qt::CaseInsensitive) == 0) {
        auto* edit = new QLineEdit(row);
        // The limit holds for text set by code as well as for typed text: a line edit cuts a
        // 300-character string to its first 256. Addresses get far more room.
        edit->setMaxLength(propName == QLatin1String("ExternalURL") ? 32767 : 256);
        editor = edit;
    } else if (kind.compare(QLatin1String("TCheckBox"), Qt::CaseInsensitive) == 0) {
        auto* box = new QCheckBox(row);
        box->setFixedWidth(16);
        editor = box;
    } else if (kind.compare(QLatin1String("TQxComboBox"), Qt::CaseInsensitive) == 0) {
        auto* box = new TQxComboBox(row);
        // The box takes the value column's width, whatever its longest item:
        // one long item would otherwise widen every row past the panel's
        // edge. The open list is made wide enough for the items instead.
        box->SetContentsLengthHint(4);
        editor = box;
    } else if (kind.compare(QLatin1String("TQxComboColorBox"), Qt::CaseInsensitive) == 0) {
        auto* box = new TQxComboColorBox(row);
        box->SetShowPicker(true);
        box->SetShowRecentColors(true);
        box->SetShowFavoriteColors(true);
        // Plain colours rely on this, since FillAlphaColor does not touch the setting. FillObject
        // sets it anew from the colour value's own UseGradient.
        box->SetIsUseGradient(false);
        box->setFixedWidth(44);
        // Its drop-down takes the keyboard and hides with it: the keys must
        // not fall to whatever widget comes next in the window.
        box->OnCloseBox = [this](QObject*) {
            // Tested when the box closes, not when it is made, so the owner may set the callback
            // after the editors exist. The lambda holds the builder's pointer, so the builder must
            // still be alive when a box closes.
            if (OnColoursPutAway)
                OnColoursPutAway();
        };
        editor = box;
    } else if (kind.compare(QLatin1String("TQxSpinBox"), Qt::CaseInsensitive) == 0) {
        auto* box = new TQxSpinBox(row);
        // A typed number is taken on Return or when the box is left, once.
        box->setKeyboardTracking(false);
        // Whole numbers are the starting point; FillObject raises this to two places for a range
        // with a fractional step.
        box->setDecimals(0);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        editor = box;
    } else if (kind.compare(QLatin1String("TNumberComboEdit"), Qt::CaseInsensitive) == 0 &&
               propName == QLatin1String("TextSize")) {
        // This editor is tied to TextSize: another property whose map entry names the same class
        // matches no branch and gets null.
        auto* box = new TNumberComboEdit(row);
        box->addItems(TextSizeItems);
        // One more than the 16 sizes, so the list opens at full length without scrolling.
        box->setMaxVisibleItems(int(TextSizeItems.size()) + 1);
        editor = box;
    } else if (kind.compare(QLatin1String("TFontSelector"), Qt::CaseInsensitive) == 0) {
        auto* selector = new TFontSelector(row);
        selector->Data() = GetTextFontList();
        editor = selector;
    } else if (kind.compare(QLatin1String("TSetPropPanel"), Qt::CaseInsensitive) == 0) {
        editor = new TSetPropPanel(row);
    } else if (kind.compare(QLatin1String("TIconEnumGroup"), Qt::CaseInsensitive) == 0) {
        auto* group = new TIconEnumGroup(row);
        group->SetHoriGap(0);
        group->SetButtonBitmapSize(16);
        group->SetLayoutWidth(400);
        editor = group;
    } else if (kind.compare(QLatin1String("TRectangleBorderModeSelector"), Qt::CaseInsensitive) == 0) {
        editor = new TRectangleBorderModeSelector(row);
    }
    // Handlers are attached once, when the editor is made. Fills only mark the editor with its
    // kind, so filling the same editor again does not add a second set.
    if (editor)
        TPropEditorHandlers::Attach(*this, editor);
    return editor;
}

// The last selected component stands for the whole selection. A state row shows its state's value
// instead, unless that value is null or the property is object-typed; for a range, FillObject
// looks at the state itself.
QVariant TPropertyValueBuidler::CurrentValue(TVellPropObject* propObject, const QMetaProperty& property) const
{
    TVellComState* state = propObject->State();
    if (state && !state->Value().isNull() && !IsObjectPropertyType(property.metaType()))
        return state->Value();
    return FComList.last()->GetComponentPropValue(propObject->PropName());
}

// Compares the others with the first and stops at the first difference: widths 10, 12, 10 end at
// the second component. A single component counts as the same. The selection must not be empty,
// because first() needs an element.
bool TPropertyValueBuidler::IsSameValue(const QString& propName) const
{
    const QVariant first = FComList.first()->GetComponentPropValue(propName);
    return std::all_of(std::next(FComList.begin()), FComList.end(),
                       [&](TVellComponent* com) { return com->GetComponentPropValue(propName) == first; });
}

// Throws and shows nothing itself; the text reaches the user only if a catcher displays it. As it
// does not return, callers may use their cast pointer right after the null check.
void TPropertyValueBuidler::RaiseMismatch(QWidget* control, const QString& propName) const
{
    const QString text = QStringLiteral("Property type and control do not match！\n\nCom classname: ") +
                         QString::fromLatin1(FComList.last()->metaObject()->className()) +
                         QStringLiteral("\nPropname: ") + propName + QStringLiteral("\nLControl classname: ") +
                         QString::fromLatin1(control->metaObject()->className());
    throw EPlainError(text);
}

// Needs a non-empty selection, as the last component supplies both the property's type and the
// value. The type, not the editor, chooses the fill; each fill then checks that the editor suits
// it.
void TPropertyValueBuidler::AssignValueToPropControl(QWidget* control, TVellPropObject* propObject)
{
    // Stands before anything that can throw, so the flag is also reset when the property is
    // missing or the editor does not fit. While it is set, IsAssignValueDoing tells a change made
    // by the fill from one made by the user.
    TFillingScope filling(FIsAssginValueDoing);
    TVellComponent* com = FComList.last();
    const QString& name = propObject->PropName();
    const int index = com->metaObject()->indexOfProperty(name.toUtf8().constData());
    if (index < 0)
        throw EPlainError(QStringLiteral("No published property ") + name);
    const QMetaProperty property = com->metaObject()->property(index);
    const QString typeName = Rtl::PropertyTypeName(*com, name);
    const QVariant value = CurrentValue(propObject, property);
    // Must come before the fill: FillObject may hide the editor, and an editor hidden by an
    // earlier fill has to reappear for a value it can show.
    control->setVisible(true);
    control->setEnabled(true);
    propObject->SetPropControl(control);
    // Flags are tested before enumerations because Qt counts a flag type as an enumeration type
    // too; the other order would send sets to FillEnum. Types that no test matches end up in
    // FillNumber.
    if (property.isFlagType())
        FillSet(control, propObject, property, value);
    else if (property.isEnumType() || typeName == QLatin1String("bool"))
        FillEnum(control, propObject, property, value);
    else if (IsObjectPropertyType(property.metaType()))
        FillObject(control, propObject, typeName);
    else if (typeName == QLatin1String("TAlphaColor"))
        FillAlphaColor(control, propObject, value);
    else if (typeName == QLatin1String("QString"))
        FillString(control, propObject, value);
    else
        FillNumber(control, propObject, value);
}

void TPropertyValueBuidler::FillEnum(QWidget* control, TVellPropObject* propObject, const QMetaProperty& property,
                                     const QVariant& value)
{
    const QString& name = propObject->PropName();
    // A state row has one value of its own, so it counts as uniform even when the components
    // differ.
    const bool same = propObject->State() || IsSameValue(name);
    if (!property.isEnumType()) {
        auto* box = EditorAs<QCheckBox>(control);
        if (!box)
            RaiseMismatch(control, name);
        // The third state is allowed only while values differ, so that a click on a uniform
        // property cannot cycle into "partially checked".
        box->setTristate(!same);
        box->setCheckState(!same ? Qt::PartiallyChecked : value.toBool() ? Qt::Checked : Qt::Unchecked);
        SetPropEditorKind(box, TPropEditorKind::Check);
        // With differing values the box is partially checked, yet the property object holds the
        // last component's value.
        propObject->SetValue(value.toBool());
        return;
    }
    auto* box = EditorAs<QComboBox>(control);
    if (!box)
        RaiseMismatch(control, name);
    const QMetaEnum enumerator = property.enumerator();
    // The hidden numbers belong to the property named in the record, so they are ignored for any
    // other property.
    const QList<int>& hidden = propObject->PropHiddenEnumRecord().Ids;
    const bool forThisProp = propObject->PropHiddenEnumRecord().PropName == name;
    box->clear();
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        // The number is the enumeration's value, not its row. With values 0, 1, 2 and 1 hidden,
        // the rows 0 and 1 carry the data 0 and 2.
        const int ordinal = enumerator.value(i);
        if (forThisProp && hidden.contains(ordinal))
            continue;
        box->addItem(EnumItemText(*FComList.last(), enumerator, ordinal), ordinal);
        // Components take enumeration values by name.
        box->setItemData(box->count() - 1, QString::fromLatin1(enumerator.key(i)), EnumValueNameRole);
    }
    qint64 current = 0;
    Rtl::EnumValueFromText(enumerator, value.toString(), current);
    // Looks up by stored number because hidden entries shift the rows: in the case above, value 2
    // is found on row 1. A hidden value is not found and, like differing values, leaves no row
    // selected.
    box->setCurrentIndex(same ? box->findData(int(current)) : -1);
    SetPropEditorKind(box, TPropEditorKind::Enum);
    // Holds the key name, the form components take, or null when no row is selected.
    propObject->SetValue(box->currentIndex() < 0 ? QVariant() : box->currentData(EnumValueNameRole));
}

// The object's actual class decides, tried as range, colour value, then icon enumeration; the type
// name plays no part.
void TPropertyValueBuidler::FillObject(QWidget* control, TVellPropObject* propObject, const QString& typeName)
{
    TVellComponent* com = FComList.last();
    const QString& name = propObject->PropName();
    IUndoObject* object = PropUndoObject(*com, name);
    if (auto* range = dynamic_cast<TRange*>(object)) {
        auto* box = EditorAs<TQxSpinBox>(control);
        if (!box)
            RaiseMismatch(control, name);
        // A step of 0.1 gives two decimals, a step of 1 none. This goes before the limits and the
        // value, since the spin box rounds both to the decimals in force.
        const bool fractional = range->Frequency() != std::round(range->Frequency());
        box->setDecimals(fractional ? 2 : 0);
        box->setRange(range->Min(), range->Max());
        // A step of zero or less would leave the arrows and wheel useless or reversed, so 1 takes
        // its place.
        box->setSingleStep(range->Frequency() > 0 ? range->Frequency() : 1);
        TVellComState* state = propObject->State();
        const bool stateValue = state && !state->Value().isNull();
        const float shown = stateValue ? state->Value().toFloat() : range->Value();
        // Widened to take in the value: limits 0 to 10 with a value of 12 become 0 to 12.
        // Otherwise the box would clamp to 10, and that 10 would be recorded below.
        box->setRange(std::min<double>(box->minimum(), shown), std::max<double>(box->maximum(), shown));
        box->SetValue(shown);
        SetPropEditorKind(box, TPropEditorKind::Range);
        propObject->SetValue(box->Value());
        return;
    }
    if (auto* colour = dynamic_cast<TColorValue*>(object)) {
        auto* box = EditorAs<TQxComboColorBox>(control);
        if (!box)
            RaiseMismatch(control, name);
        box->setFixedWidth(name == QLatin1String("TextColor") ? 22 : 44);
        box->SetIsUseGradient(colour->UseGradient);
        box->SetColorValue(colour);
        // Emptied first because the editor is filled again and again. The loop then adds one
        // colour per selected component, in selection order, so differing colours are each kept.
        box->PrevColors().clear();
        for (TVellComponent* selected : std::as_const(FComList)) {
            auto previous = std::make_unique<TColorValue>();
            previous->ParseValue(selected->GetComponentPropValue(name));
            box->PrevColors().push_back(std::move(previous));
        }
        // Reads the colour back from the box, so it must follow SetColorValue.
        box->SetPrevColor(box->Color());
        SetPropEditorKind(box, TPropEditorKind::ColorValue);
        // The colour is recorded as text rather than as the object, which belongs to the component
        // and may go away before a report is handled.
        QVariant text;
        colour->ToValue(text);
        propObject->SetValue(text);
        return;
    }
    // The whole reference is read again, as the icon group takes more than the undo object fetched
    // above.
    const TPropObjectRef ref = PropObjectOf(Rtl::ReadProperty(*com, name));
    if (ref.IconEnum) {
        auto* group = EditorAs<TIconEnumGroup>(control);
        if (!group)
            RaiseMismatch(control, name);
        group->SetIconEnum(ref);
        SetPropEditorKind(group, TPropEditorKind::IconEnum);
        propObject->SetValue(group->ValueText());
        return;
    }
    Q_UNUSED(typeName);
    // No editor fits this object, so the widget is hidden and no value is recorded. The next
    // AssignValueToPropControl shows it again before filling.
    control->setVisible(false);
    SetPropEditorKind(control, TPropEditorKind::None);
}

void TPropertyValueBuidler::FillAlphaColor(QWidget* control, TVellPropObject* propObject, const QVariant& value)
{
    auto* box = EditorAs<TQxComboColorBox>(control);
    if (!box)
        RaiseMismatch(control, propObject->PropName());
    const QString& name = propObject->PropName();
    box->setFixedWidth(name == QLatin1String("TextColor") ? 22 : 44);
    TVellColorsManager* store = GetColorsManager();
    box->SetGlobalFavorites(&store->FavoriteColors());
    box->SetRecentColorList(&store->RecentColors());
    // The favourites of the project the page belongs to.
    TVellAbstractDocument* project = FPageWorker ? FPageWorker->CurrentProjectDocument() : nullptr;
    box->SetProjectFavorites(project ? &project->ColorParams().FavoriteColors() : nullptr);
    // Set anew on each fill, so that changed favourites are reported to the project the page
    // belongs to now and not to one from an earlier fill. The lambda holds a bare pointer, so the
    // project must outlive its use here.
    box->OnProjectFavoritesChanged = [project] {
        if (project)
            project->NoteProjectChange();
    };
    box->SetExpandModes(store->ExpandModes());
    // Goes through 64 bits because an opaque colour does not fit a signed 32-bit integer:
    // 0xFF000000 is 4278190080, above 2147483647.
    box->SetColor(Fmx::TAlphaColor(value.toLongLong()));
    box->PrevColors().clear();
    for (TVellComponent* selected : std::as_const(FComList)) {
        auto previous = std::make_unique<TColorValue>();
        // Taken from the components themselves, whereas the colour shown may be a state's value.
        previous->Color = Fmx::TAlphaColor(selected->GetComponentPropValue(name).toLongLong());
        box->PrevColors().push_back(std::move(previous));
    }
    box->SetPrevColor(box->Color());
    SetPropEditorKind(box, TPropEditorKind::AlphaColor);
    propObject->SetValue(quint32(box->Color()));
}

void TPropertyValueBuidler::FillNumber(QWidget* control, TVellPropObject* propObject, const QVariant& value)
{
    const QString& name = propObject->PropName();
    if (name == QLatin1String("SelectedIndex")) {
        auto* box = EditorAs<QComboBox>(control);
        if (!box)
            RaiseMismatch(control, name);
        const QVariant items = FComList.last()->GetComponentPropValue(QStringLiteral("Items"));
        if (!items.canConvert<QStringList>())
            throw EPlainError(QStringLiteral("Text Component must have a ''Items'' property, and ''Items'' must be "
                                             "TStringList type."));
        QStringList list = items.toStringList();
        const bool isComboCom = dynamic_cast<TVellComboBox*>(FComList.last()) != nullptr;
        // A combo box component's first item is left out of the choices, so rows and indices
        // differ by one. With items A, B, C and SelectedIndex 2, the list is B, C and row 1 shows
        // C; 1 + 1 gives 2 again below. Index 0 becomes row -1, nothing selected, and is still
        // recorded as 0.
        if (isComboCom && !list.isEmpty())
            list.removeFirst();
        box->clear();
        box->addItems(list);
        box->setCurrentIndex(value.toInt() - (isComboCom ? 1 : 0));
        SetPropEditorKind(box, TPropEditorKind::SelectedIndex);
        propObject->SetValue(box->currentIndex() + (isComboCom ? 1 : 0));
        return;
    }
    if (name == QLatin1String("TextSize")) {
        auto* box = EditorAs<TNumberComboEdit>(control);
        if (!box)
            RaiseMismatch(control, name);
        // The fraction is dropped, not rounded: 12.7 is shown and recorded as 12.
        const QString text = QString::number(int(value.toFloat()));
        const int item = box->findText(text);
        if (item >= 0)
            box->setCurrentIndex(item);
        // Set even when a row was found, because a size outside the list has no row and can be
        // shown only as text.
        box->SetText(text);
        if (!IsSameValue(name))
            box->setEditText(QString());
        SetPropEditorKind(box, TPropEditorKind::TextSize);
        propObject->SetValue(int(value.toFloat()));
        return;
    }
    auto* box = EditorAs<TQxSpinBox>(control);
    if (!box)
        RaiseMismatch(control, name);
    // Limits come first, because ValidateBoundValue widens them for a component lying outside;
    // setting them afterwards would clamp that component's value.
    FillSpinBounds(box, name);
    ValidateBoundValue(box, name, value.toDouble());
    SetPropEditorKind(box, TPropEditorKind::Number);
    propObject->SetValue(box->Value());
}

void TPropertyValueBuidler::FillSpinBounds(QWidget* control, const QString& propName)
{
    // An unchecked cast: the caller must already have made sure of the class, as FillNumber does.
    auto* box = static_cast<TQxSpinBox*>(control);
    box->setSingleStep(1);
    // A scroll view's content is larger than the page on purpose: its
    // children's places are not held to the page's area.
    const bool inScrollContent =
        FPageWorker && dynamic_cast<const IScrollViewEditContent*>(FPageWorker->ActiveGroup());
    // Properties other than position and size, and any property without a page worker, get a range
    // wide enough not to get in the way.
    if (!IsBoundName(propName) || !FPageWorker || inScrollContent) {
        box->setRange(-1e9, 1e9);
        return;
    }
    const QRectF area = FPageWorker->GetComsAvailablePositionArea();
    // The last component's minimum applies to the whole selection. Its fraction is cut below, so
    // 20.6 allows 20, where a box without decimals would round the limit up to 21.
    const QSizeF minSize = FComList.last()->ComMinSize();
    if (propName == QLatin1String("X"))
        box->setRange(area.left(), area.right());
    else if (propName == QLatin1String("Y"))
        box->setRange(area.top(), area.bottom());
    else if (propName == QLatin1String("Width"))
        box->setRange(std::trunc(minSize.width()), area.right());
    else
        box->setRange(std::trunc(minSize.height()), area.bottom());
}

void TPropertyValueBuidler::ValidateBoundValue(QWidget* spinBox, const QString& propName, double propValue)
{
    auto* box = static_cast<TQxSpinBox*>(spinBox);
    double shown = propValue;
    if (FComList.size() > 1) {
        // Whole-selection mode needs a page worker, a position or size property and the option
        // itself. If one is missing, or there is no active group, differing values show as blank.
        // For two components at X 10 and 50, both 20 wide, whole mode shows X 10 and Width 60;
        // otherwise X is blank and Width is 20.
        const bool whole = FPageWorker && IsBoundName(propName) &&
                           FPageWorker->WorkerParams().MultiComAdjustBoundMode() ==
                               UPlotvaneOptionsTypes::TMultiComAdjustBoundMode::csmWhole;
        if (whole && FPageWorker->ActiveGroup()) {
            const QRectF rect = FPageWorker->ActiveGroup()->GetAvailableComsRect(FComList);
            shown = propName == QLatin1String("X")       ? rect.left()
                    : propName == QLatin1String("Y")     ? rect.top()
                    : propName == QLatin1String("Width") ? rect.width()
                                                         : rect.height();
        } else if (!IsSameValue(propName)) {
            shown = MixedValue;
        }
    }
    // Set before the value changes, so whatever reacts to the change already sees whether the box
    // stands for differing values. MixedValue is reserved: a property that really held -100000000
    // would also show as blank.
    box->setProperty("plvMixed", shown == MixedValue);
    if (shown == MixedValue) {
        // Blank before the value changes: the box never shows its minimum as
        // if it were the components' place.
        box->SetBlank(true);
        box->SetValue(float(box->minimum()));
        return;
    }
    // Undoes the blank left by an earlier fill of the same box with differing values.
    box->SetBlank(false);
    // A component may lie outside the limits; the box shows where it is.
    box->setRange(std::min(box->minimum(), shown), std::max(box->maximum(), shown));
    // Comes after the widening, or the box would clamp: at X -40 in an area starting at 0 it would
    // show 0.
    box->SetValue(float(shown));
}

void TPropertyValueBuidler::FillString(QWidget* control, TVellPropObject* propObject, const QVariant& value)
{
    const QString& name = propObject->PropName();
    const QString text = value.toString();
    if (name == QLatin1String("TextFontFamily")) {
        auto* selector = EditorAs<TFontSelector>(control);
        if (!selector)
            RaiseMismatch(control, name);
        // An empty name stands for differing fonts, while the last component's font is still
        // recorded below.
        selector->SetFontName(IsSameValue(name) || propObject->State() ? text : QString());
        SetPropEditorKind(selector, TPropEditorKind::FontFamily);
        propObject->SetValue(text);
        return;
    }
    if (name == QLatin1String("FontWeightStyle")) {
        // The list of weights comes from the component, so it must be a text component as well as
        // the editor being a combo box; either failing raises the mismatch. The value passed in is
        // not used here.
        auto* textCom = dynamic_cast<TVellTextComponent*>(FComList.last());
        auto* box = EditorAs<QComboBox>(control);
        if (!box || !textCom)
            RaiseMismatch(control, name);
        box->clear();
        box->addItems(textCom->FontWeightStyleList());
        // A style missing from the list gives -1 and leaves nothing selected, though the
        // component's style is still recorded.
        box->setCurrentIndex(box->findText(textCom->FontWeightStyle()));
        SetPropEditorKind(box, TPropEditorKind::FontWeight);
        propObject->SetValue(textCom->FontWeightStyle());
        return;
    }
    // Tried before the line edit, and without a mismatch, because a string property may have
    // either editor. The button shows the last component's text even if others differ, and the
    // property object's value is left as it was.
    if (auto* button = EditorAs<TPropTextButton>(control)) {
        button->SetFullText(text);
        SetPropEditorKind(button, TPropEditorKind::MultiText);
        return;
    }
    auto* edit = EditorAs<QLineEdit>(control);
    if (!edit)
        RaiseMismatch(control, name);
    edit->setText(IsSameValue(name) || propObject->State() ? text : QString());
    SetPropEditorKind(edit, TPropEditorKind::Text);
    // Records what the editor shows, so differing texts are recorded as an empty string.
    propObject->SetValue(edit->text());
}

void TPropertyValueBuidler::FillSet(QWidget* control, TVellPropObject* propObject, const QMetaProperty& property,
                                    const QVariant& value)
{
    const QString& name = propObject->PropName();
    const QString text = value.toString();
    if (name == QLatin1String("BorderMode")) {
        auto* selector = EditorAs<TRectangleBorderModeSelector>(control);
        if (!selector)
            RaiseMismatch(control, name);
        // Starts with all sides, so the variable is defined before the text is parsed into it.
        TShapeBorderSides sides = AllBorderSides;
        BorderSidesFromText(text, sides);
        selector->SetBorder(sides);
        SetPropEditorKind(selector, TPropEditorKind::BorderMode);
        // Read back from the selector, so the recorded text has the form BorderSidesToText writes,
        // whatever the form of the component's text.
        propObject->SetValue(BorderSidesToText(selector->Border()));
        return;
    }
    auto* panel = EditorAs<TSetPropPanel>(control);
    if (!panel)
        RaiseMismatch(control, name);
    // The enumeration goes in before the value, as the value's text is made up of that
    // enumeration's members.
    panel->SetTypeInfo(property.enumerator());
    panel->SetValue(text);
    SetPropEditorKind(panel, TPropEditorKind::Set);
    propObject->SetValue(panel->Value());
}
