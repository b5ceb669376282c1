#pragma once
// The property panel's run-time descriptor of one shown property.
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

// Enumeration values the editor of a property hides.
struct TPropHiddenEnumRecord {
    QString PropName;
    QString ChildPropName;
    QList<int> Ids;
};

class TVellPropObject {
public:
    explicit TVellPropObject(const QString& propName) : FPropName(propName) {}
    TVellPropObject(const TVellPropObject&) = delete;
    TVellPropObject& operator=(const TVellPropObject&) = delete;

    // The editor and caption widgets belong to the panel.
    QWidget* PropControl() const { return FPropControl; }
    void SetPropControl(QWidget* value) { FPropControl = value; }
    QWidget* TitleControl() const { return FTitleControl; }
    void SetTitleControl(QWidget* value) { FTitleControl = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    const TPropHiddenEnumRecord& PropHiddenEnumRecord() const { return FPropHiddenEnumRecord; }
    TVellComState* State() const { return FState.get(); }
    void SetState(std::unique_ptr<TVellComState> value) { FState = std::move(value); }
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& value) { FValue = value; }
    // Valid until the next language change rebuilds the map.
    const TPropMapEntry* Entry() const { return FEntry; }
    void SetEntry(const TPropMapEntry* value) { FEntry = value; }
    const QString& PropName() const { return FPropName; }
    // Whether the panel offers a value per state: the property's declaration
    // on the component's kind says so.
    bool IsPerState() const { return FIsPerState; }
    void SetIsPerState(bool value) { FIsPerState = value; }

    // Takes the entry when its name starts with this property's name; a
    // longer name addresses a child property after one separator character.
    // Raises EConvertError for an id that is not a number.
    void SetPropHiddenEnumEntry(const THiddenEnumEntry& hiddenEntry);

private:
    QWidget* FPropControl = nullptr;
    bool FVisible = true;
    bool FEnabled = false;
    TPropHiddenEnumRecord FPropHiddenEnumRecord;
    std::unique_ptr<TVellComState> FState;
    QVariant FValue;
    QWidget* FTitleControl = nullptr;
    const TPropMapEntry* FEntry = nullptr;
    bool FIsPerState = false;
    QString FPropName;
};

using TVellLinkPropChangeEvent_qx =
    std::function<void(void* sender, const QString& propName, const QVariant& value, int linkIndex,
                       bool isRemoveAction, TVellComState* state, const IUndoValuePtr& undoValue,
                       bool isUpdateSelection)>;
