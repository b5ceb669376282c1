/*
 * Turns what the user does in an editor of the property panel into a change of the property behind
 * it. Attach chooses a connecting function by the editor's class; the lambda installed there asks
 * ReportingObject for the property object, reads the value back from the editor and hands both to
 * TPropEditorReport::Send. The object is looked up again at each signal, so one editor can serve
 * different property objects over time. The lambdas hold the builder by reference, so it has to
 * outlive the signals of the editors.
 */
#include "ui/props/UPropEditorHandlers.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/QxNumbers.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TQxSpinBox.h"
#include "base/options/UVellColorsManager.h"
#include "base/texts/UAlert.h"
#include "model/components/kinds/older/UVellComExtsOlder.h"
#include "model/components/core/UVellComPropObjects.h"
#include "model/components/core/UVellComponent.h"
#include "ui/props/UPropEditorKind.h"
#include "ui/props/UPropTextButton.h"
#include "ui/props/UPropertyValueBuilder.h"
#include "ui/props/UFontSelector.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/URectangleBorderModeSelector.h"
#include "ui/props/USetPropPanel.h"
#include "platform/rtl/TPublished.h"

#include <QCheckBox>
#include <QLineEdit>

#include <optional>

namespace {

// The property object of an editor when the editor may report now.
TVellPropObject* ReportingObject(TPropertyValueBuidler& builder, const QWidget* editor)
{
    // Filling an editor raises the same signals as a user's edit, and this test keeps them from
    // being written back. Callers get null both then and when no property object is tied to the
    // editor, and report nothing in either case.
    if (builder.IsAssignValueDoing())
        return nullptr;
    return builder.GetPropObjectFromControl(editor);
}

// Carries only the property name at first; the caller adds the old values.
IUndoValuePtr NamedUndoValue(const QString& propName)
{
    auto undo = std::make_shared<TUndoValueImpl>();
    undo->SetPropName(propName);
    return undo;
}

} // namespace

// The common exit of the handlers. The property object takes the value before the builder is
// notified, so whoever handles the notification finds the new value in it. Without an undo
// argument the builder receives null and no old values from the editor.
class TPropEditorReport {
public:
    static void Send(TPropertyValueBuidler& builder, TVellPropObject* object, const QVariant& value,
                     const IUndoValuePtr& undo = nullptr)
    {
        object->SetValue(value);
        builder.NotifyPropValueChange(object, undo);
    }
};

namespace {

void AttachCheckBox(TPropertyValueBuidler& builder, QCheckBox* box)
{
    QObject::connect(box, &QCheckBox::clicked, box, [&builder, box](bool checked) {
        if (TVellPropObject* object = ReportingObject(builder, box)) {
            // A click settles a box that could show a third, partial state: from here on it is
            // plainly on or off. Neither call raises clicked again, as Qt reserves that signal for
            // user action, so the change is reported once.
            box->setTristate(false);
            box->setChecked(checked);
            TPropEditorReport::Send(builder, object, checked);
        }
    });
}

void AttachComboBox(TPropertyValueBuidler& builder, QComboBox* box)
{
    // activated: only the user's choice, and again for the item already chosen.
    QObject::connect(box, &QComboBox::activated, box, [&builder, box](int index) {
        TVellPropObject* object = ReportingObject(builder, box);
        if (!object || index < 0)
            return;
        // The kind stored at the last filling decides what an item means: the value name kept in
        // its data, its row number, or its visible text. Other kinds report nothing.
        switch (PropEditorKind(box)) {
        case TPropEditorKind::Enum:
            TPropEditorReport::Send(builder, object, box->itemData(index, EnumValueNameRole));
            break;
        case TPropEditorKind::SelectedIndex: {
            // For a TVellComboBox the reported index is one higher than the row: row 2 goes out as
            // 3, while for other components it stays 2. The last selected component decides this
            // for the whole selection.
            const bool isComboCom = dynamic_cast<TVellComboBox*>(builder.ComList().last()) != nullptr;
            TPropEditorReport::Send(builder, object, index + (isComboCom ? 1 : 0));
            break;
        }
        case TPropEditorKind::FontWeight:
            TPropEditorReport::Send(builder, object, box->itemText(index));
            break;
        default:
            break;
        }
    });
}

void AttachTextSize(TPropertyValueBuidler& builder, TNumberComboEdit* box)
{
    box->SetMinValue(8);
    box->SetMaxValue(300);
    auto commit = [&builder, box] {
        TVellPropObject* object = ReportingObject(builder, box);
        // An empty field holds no number to report, and a number equal to the property object's
        // value is dropped, so repeated commits of one size produce a single change.
        if (!object || box->currentText().isEmpty() || object->Value() == QVariant(box->Value()))
            return;
        box->SetOldValue(box->Value());
        TPropEditorReport::Send(builder, object, box->Value());
    };
    box->SetOnChange([commit](QObject*) { commit(); });
    QObject::connect(box, &QComboBox::activated, box, [box, commit](int index) {
        // The chosen text has to be in the box before the commit, which reads the number from the
        // box and not from the list item.
        box->SetText(box->itemText(index));
        commit();
    });
}

// Position and size are the properties for which SayWhyHeld uses the page's wording and, with one
// component selected, reads the result from the component. The names are compared with case.
bool IsPageBoundProp(const QString& name)
{
    return name == QLatin1String("X") || name == QLatin1String("Y") || name == QLatin1String("Width") ||
           name == QLatin1String("Height");
}

// A typed number the box's limits or the page held back: the box says so,
// with the number it became (the component's own where one is edited, as
// the page may hold it further than the box).
void SayWhyHeld(const TPropertyValueBuidler& builder, TQxSpinBox* box, const QString& propName,
                std::optional<double> typed)
{
    if (!typed)
        return;
    const bool bound = IsPageBoundProp(propName);
    const QList<TVellComponent*>& coms = builder.ComList();
    // With one component selected and X typed as 5000, a component left at 900 gives the pair 5000
    // and 900. With several selected there is no single component to ask, so the box's value is
    // used.
    const double held = bound && coms.size() == 1 ? coms.first()->GetComponentPropValue(propName).toDouble()
                                                  : double(box->Value());
    const QString typedText = box->locale().toString(*typed, 'f', box->decimals());
    const QString heldText = box->locale().toString(held, 'f', box->decimals());
    // The numbers are compared as the user sees them, rounded to the box's decimals: with two
    // decimals, 10.004 and 10 both read 10.00, which clears the message instead of showing one.
    if (typedText == heldText) {
        box->ClearHeld();
        return;
    }
    box->ShowHeld(MessageFormat(bound ? TVellMessageID::msgPropValueHeldOnPage : TVellMessageID::msgPropValueHeld,
                                {typedText, heldText}));
}

// A spin box reports when its value differs from the one it last showed or
// reported, and once for a number typed over the blank of differing values.
void AttachSpinBox(TPropertyValueBuidler& builder, TQxSpinBox* box)
{
    auto commit = [&builder, box] {
        TVellPropObject* object = ReportingObject(builder, box);
        if (!object)
            return;
        const std::optional<double> typed = box->TakeTyped();
        // Copied before the report, so that the message after it needs nothing more from the
        // property object.
        const QString propName = object->PropName();
        const bool mixed = box->property("plvMixed").toBool();
        auto* edit = box->findChild<QLineEdit*>();
        // Leaving a blank box untouched must not overwrite the differing values of the selection
        // with one number.
        if (mixed && edit && edit->text().isEmpty())
            return;
        // One edit can raise both connected signals. With 10 shown and 12 typed, the first reports
        // 12 and makes it the previous value; the second finds 12 equal to 12 and only explains a
        // held number. A mixed box skips this test, since its previous value does not speak for
        // all the components.
        if (!mixed && box->Value() == box->PreValue()) {
            SayWhyHeld(builder, box, propName, typed);
            return;
        }
        box->setProperty("plvMixed", false);
        // Both marks are updated before the report, so a signal raised during it finds nothing new
        // to send.
        box->SetPreValue(box->Value());
        if (PropEditorKind(box) == TPropEditorKind::Range) {
            // The editor shows only the value of the range. Starting from a copy of the last
            // component's range keeps its other parts; if the property holds no TRange, a default
            // one is used.
            TRange range;
            if (auto* current = dynamic_cast<TRange*>(
                    PropObjectOf(Rtl::ReadProperty(*builder.ComList().last(), object->PropName())).UndoObject))
                range.CopyFrom(current);
            range.SetValue(box->Value());
            QVariant text;
            range.ToValue(text);
            TPropEditorReport::Send(builder, object, text);
        } else {
            TPropEditorReport::Send(builder, object, box->Value());
        }
        SayWhyHeld(builder, box, propName, typed);
    };
    QObject::connect(box, &QDoubleSpinBox::valueChanged, box, commit);
    // valueChanged alone would miss a number typed over a blank that equals the value the box
    // already holds, such as 0 over a hidden 0; confirming the field reports it here.
    QObject::connect(box, &QAbstractSpinBox::editingFinished, box, commit);
}

// While the user drags in the picker the canvas follows without history;
// the final choice is recorded once, with the colours from before the drag.
void AttachColorBox(TPropertyValueBuidler& builder, TQxComboColorBox* box)
{
    auto report = [&builder, box](bool final) {
        TVellPropObject* object = ReportingObject(builder, box);
        if (!object)
            return;
        IUndoValuePtr undo;
        if (final) {
            undo = NamedUndoValue(object->PropName());
            // The old colours are recorded in the form the new one is sent in below: a number for
            // an alpha colour, text for the others.
            for (const auto& previous : box->PrevColors()) {
                if (PropEditorKind(box) == TPropEditorKind::AlphaColor) {
                    undo->AddValue(quint32(previous->Color));
                } else {
                    QVariant text;
                    previous->ToValue(text);
                    undo->AddValue(text);
                }
            }
        }
        if (PropEditorKind(box) == TPropEditorKind::AlphaColor) {
            // A drag step that leaves the colour as it was is skipped. The final choice is not
            // tested, because the last drag step has usually made it the previous colour already,
            // and skipping it would lose the undo record.
            if (!final && box->Color() == box->PrevColor())
                return;
            box->SetPrevColor(box->Color());
            TPropEditorReport::Send(builder, object, quint32(box->Color()), undo);
        } else {
            TColorValue value;
            box->GetColorValue(&value);
            QVariant text;
            value.ToValue(text);
            TPropEditorReport::Send(builder, object, text, undo);
        }
        // The stored colours move on to the chosen one, so the next undo record starts from here.
        // This has to come after the undo values were taken from them.
        if (final)
            for (const auto& previous : box->PrevColors())
                box->GetColorValue(previous.get());
    };
    box->OnChanging = [report](QObject*) { report(false); };
    box->OnChanged = [report](QObject*) { report(true); };
    // The expand modes belong to the shared colours manager and not to a property, so they are
    // stored there without a report.
    box->OnExpandModeChange = [&builder, box](QObject*) {
        if (!builder.IsAssignValueDoing())
            GetColorsManager()->SetExpandModes(box->ExpandModes());
    };
}

void AttachSetPanel(TPropertyValueBuidler& builder, TSetPropPanel* panel)
{
    panel->OnValueChange = [&builder, panel](QObject*) {
        if (TVellPropObject* object = ReportingObject(builder, panel))
            TPropEditorReport::Send(builder, object, panel->Value());
    };
}

void AttachBorderSelector(TPropertyValueBuidler& builder, TRectangleBorderModeSelector* selector)
{
    selector->OnChange = [&builder, selector](QObject*) {
        if (TVellPropObject* object = ReportingObject(builder, selector))
            TPropEditorReport::Send(builder, object, BorderSidesToText(selector->Border()));
    };
}

// The choice travels as the value name (a set as "[a,b]"); the worker
// writes it into every selected component's own icon enumeration.
void AttachIconEnumGroup(TPropertyValueBuidler& builder, TIconEnumGroup* group)
{
    group->SetOnChange([&builder, group](QObject*) {
        TVellPropObject* object = ReportingObject(builder, group);
        const QString value = group->ValueText();
        if (object && !value.isEmpty())
            TPropEditorReport::Send(builder, object, value);
    });
}

void AttachFontSelector(TPropertyValueBuidler& builder, TFontSelector* selector)
{
    selector->OnChanged = [&builder, selector](QObject*) {
        TVellPropObject* object = ReportingObject(builder, selector);
        const QString family = selector->SelectedFamily();
        if (object && !family.isEmpty())
            TPropEditorReport::Send(builder, object, family);
    };
}

void AttachLineEdit(TPropertyValueBuidler& builder, QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [&builder, edit] {
        TVellPropObject* object = ReportingObject(builder, edit);
        if (!object || builder.IsPropNotifyPageWorker())
            return;
        TPropEditorReport::Send(builder, object, edit->text());
    });
}

void AttachTextButton(TPropertyValueBuidler& builder, TPropTextButton* button)
{
    QObject::connect(button, &TPropTextButton::clicked, button, [&builder, button] {
        TVellPropObject* object = ReportingObject(builder, button);
        if (!object)
            return;
        // The dialog takes several lines if the last component publishes MultilineText, whatever
        // its value, or if the property is RemarkText.
        const bool multiLine = Rtl::HasPublishedProperty(*builder.ComList().last(), QStringLiteral("MultilineText")) ||
                               object->PropName() == QLatin1String("RemarkText");
        const QString text =
            TAlert::InputText(multiLine, button->FullText(), QString(), MessageText(TVellMessageID::msgPleaseInput));
        // The outcome of the dialog is kept in a static member, so it is read right after the
        // call. On cancel the button and the property keep their text.
        if (TAlert::ModalResult != mrOk)
            return;
        // The button shows only a shortened first line; the whole text is kept in it because the
        // next dialog starts from there.
        button->SetFullText(text);
        TPropEditorReport::Send(builder, object, text);
    });
}

} // namespace

// The order of the tests matters: TNumberComboEdit is itself a QComboBox and would get the general
// combo handler if that test came first. An editor of a class not listed gets no handler. A second
// call for the same editor would connect its signals twice and run the handler twice for one
// change.
void TPropEditorHandlers::Attach(TPropertyValueBuidler& builder, QWidget* editor)
{
    if (auto* panel = dynamic_cast<TSetPropPanel*>(editor))
        AttachSetPanel(builder, panel);
    else if (auto* selector = dynamic_cast<TRectangleBorderModeSelector*>(editor))
        AttachBorderSelector(builder, selector);
    else if (auto* group = dynamic_cast<TIconEnumGroup*>(editor))
        AttachIconEnumGroup(builder, group);
    else if (auto* fonts = dynamic_cast<TFontSelector*>(editor))
        AttachFontSelector(builder, fonts);
    else if (auto* box = dynamic_cast<QCheckBox*>(editor))
        AttachCheckBox(builder, box);
    else if (auto* size = dynamic_cast<TNumberComboEdit*>(editor))
        AttachTextSize(builder, size);
    else if (auto* combo = dynamic_cast<QComboBox*>(editor))
        AttachComboBox(builder, combo);
    else if (auto* spin = dynamic_cast<TQxSpinBox*>(editor))
        AttachSpinBox(builder, spin);
    else if (auto* colour = dynamic_cast<TQxComboColorBox*>(editor))
        AttachColorBox(builder, colour);
    else if (auto* edit = dynamic_cast<QLineEdit*>(editor))
        AttachLineEdit(builder, edit);
    else if (auto* button = dynamic_cast<TPropTextButton*>(editor))
        AttachTextButton(builder, button);
}
