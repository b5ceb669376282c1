#pragma once
// Turns the published properties of the selected components into editor
// widgets, one per property, and carries values both ways: a fill shows the
// selection's current value in an editor, an edit reads the editor back and
// reports the new value through OnPropertyValueChange. The builder never
// writes into a component itself; the receiver of the report does.
//
// Object-typed values (fills, ranges) travel as their text form, never as a
// pointer to an object, so a report stays valid whatever happens to the
// component afterwards.
#include "model/components/core/UVellPropertyTypes.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TVellComponent;
class TVellPageWorker;

// (selection, property name, new value, state or null, undo value or null,
// whether the canvas selection is to be refreshed).
using TPropValueChangeEvent =
    std::function<void(const QList<TVellComponent*>& coms, const QString& propName, const QVariant& value,
                       TVellComState* state, const IUndoValuePtr& undoValue, bool isUpdateSelection)>;

class TPropertyValueBuidler {
public:
    TPropertyValueBuidler();
    ~TPropertyValueBuidler();
    TPropertyValueBuidler(const TPropertyValueBuidler&) = delete;
    TPropertyValueBuidler& operator=(const TPropertyValueBuidler&) = delete;

    // Name lists, compared without regard to case.
    QStringList& IncludeOnlyPropsList() { return FIncludeOnlyPropsList; }
    QStringList& ExcludePropsList() { return FExcludePropsList; }
    const QStringList& ExcludeDefaultPropsList() const { return FExcludeDefaultPropsList; }
    // Whether a map or published name gets an editor from this builder.
    bool IsPropNameAllowed(const QString& name) const;

    // Copies the list; the builder keeps no reference to it.
    void SetCurrentComList(const QList<TVellComponent*>& coms);
    const QList<TVellComponent*>& ComList() const { return FComList; }
    // For the limits of position and size; may be null.
    void SetPageWorker(TVellPageWorker* worker) { FPageWorker = worker; }
    TVellPageWorker* PageWorker() const { return FPageWorker; }

    // The property objects of the current selection in property-map order.
    // Raises EPlainError for an empty selection. A published property the map
    // lacks is skipped and logged.
    void BuildComPropjects();
    void ClearPropObjects() { FPropObjects.clear(); }
    // Raises EPlainError when the map has no entry of the name.
    TVellPropObject* AddPropObject(TVellComponent* com, const QString& propName);
    const std::vector<std::unique_ptr<TVellPropObject>>& PropObjects() const { return FPropObjects; }
    TVellPropObject* FindPropObject(const QString& propName) const;
    TVellPropObject* GetPropObjectFromControl(const QWidget* control) const;
    // Whether every selected component has the type of the last one.
    bool IsSelSameTypeCom(QString& sameTypeId) const;

    // The editor of a property as a child of the row, made from the editor
    // class its map entry names; null when no editor fits.
    QWidget* CreatePropControl(QWidget* row, const QString& propName);
    // Shows the selection's value in the editor and attaches its change
    // handlers. Components are never written. Raises EPlainError when the
    // editor does not suit the property; the filling flag is reset whatever
    // happens.
    void AssignValueToPropControl(QWidget* control, TVellPropObject* propObject);
    // Shows a number in a spin box: for several components their common
    // value, the blank of differing values, or in whole-selection mode the
    // selection's bounding rectangle for position and size.
    void ValidateBoundValue(QWidget* spinBox, const QString& propName, double propValue);

    // While set, editors report nothing (the panels set it while loading).
    bool IsUpdateProperties() const { return FIsUpdateProperties; }
    void SetIsUpdateProperties(bool value) { FIsUpdateProperties = value; }
    bool IsAssignValueDoing() const { return FIsAssginValueDoing; }
    bool IsPropNotifyPageWorker() const { return FIsPropNotifyPageWorker; }
    // The editor whose edit is being reported; it is not refilled meanwhile.
    const QWidget* ReportingControl() const { return FReportingControl; }

    // Reports a state's check box (never held back while loading).
    void DispatchPropStateChange(TVellPropObject* propObject);

    TPropValueChangeEvent OnPropertyValueChange;
    // A colour editor's drop-down was put away: the keyboard it had goes
    // back to where the owner says.
    std::function<void()> OnColoursPutAway;

    // The value shown for a number when the selection's values differ.
    static constexpr double MixedValue = -100000000;

private:
    friend class TPropEditorReport;

    void ListSameClass(TVellComponent* com);
    void ListMixedClass();
    QString CurrentValueText(TVellPropObject* propObject) const;
    QVariant CurrentValue(TVellPropObject* propObject, const QMetaProperty& property) const;
    void FillEnum(QWidget* control, TVellPropObject* propObject, const QMetaProperty& property, const QVariant& value);
    void FillObject(QWidget* control, TVellPropObject* propObject, const QString& typeName);
    void FillNumber(QWidget* control, TVellPropObject* propObject, const QVariant& value);
    void FillString(QWidget* control, TVellPropObject* propObject, const QVariant& value);
    void FillSet(QWidget* control, TVellPropObject* propObject, const QMetaProperty& property, const QVariant& value);
    void FillAlphaColor(QWidget* control, TVellPropObject* propObject, const QVariant& value);
    void FillSpinBounds(QWidget* control, const QString& propName);
    // Whether every selected component has the same value of the property.
    bool IsSameValue(const QString& propName) const;
    // The message box and error of an editor that does not suit its property.
    [[noreturn]] void RaiseMismatch(QWidget* control, const QString& propName) const;

    void NotifyPropValueChange(TVellPropObject* propObject, const IUndoValuePtr& undoValue);

    bool FIsUpdateProperties = false;
    QStringList FIncludeOnlyPropsList;
    QStringList FExcludePropsList;
    QStringList FExcludeDefaultPropsList;
    QList<TVellComponent*> FComList;
    std::vector<std::unique_ptr<TVellPropObject>> FPropObjects;
    bool FIsPropNotifyPageWorker = false;
    bool FIsAssginValueDoing = false;
    TVellPageWorker* FPageWorker = nullptr;
    const QWidget* FReportingControl = nullptr;
};
