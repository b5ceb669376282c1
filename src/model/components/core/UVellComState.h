#pragma once
// States: alternative values of one property that a component takes in run
// mode while the mouse is over it ("state_mouseOver") or presses it
// ("state_mouseDown").
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TVellComponent;

inline const QString StateMouseOver = QStringLiteral("state_mouseOver");
inline const QString StateMouseDown = QStringLiteral("state_mouseDown");

class TVellComState {
public:
    TVellComState(const QString& propName, const QString& stateType) : FPropName(propName), FStateType(stateType) {}
    TVellComState(const TVellComState&) = delete;
    TVellComState& operator=(const TVellComState&) = delete;

    const QString& PropName() const { return FPropName; }
    const QString& StateType() const { return FStateType; }
    // The property's value before the state was applied.
    const QVariant& OldValue() const { return FOldValue; }
    void SetOldValue(const QVariant& value) { FOldValue = value; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool value) { FIsChecked = value; }
    // The value the property takes in the state.
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& value) { FValue = value; }
    // A spare value the component base does not use.
    const QVariant& PropValue() const { return FPropValue; }
    void SetPropValue(const QVariant& value) { FPropValue = value; }

private:
    QString FPropName;
    QString FStateType;
    QVariant FOldValue;
    bool FIsChecked = false;
    QVariant FValue;
    QVariant FPropValue;
};

// The states of one component, which the list owns.
class TVellComStateList {
public:
    explicit TVellComStateList(TVellComponent* sourceCom) : FSourceCom(sourceCom) {}
    TVellComStateList(const TVellComStateList&) = delete;
    TVellComStateList& operator=(const TVellComStateList&) = delete;

    TVellComponent* SourceCom() const { return FSourceCom; }

    int Count() const { return int(FItems.size()); }
    TVellComState* Item(int index) const { return FItems.at(size_t(index)).get(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // The first state of that property and state type (exact), or null.
    TVellComState* FindItem(const QString& propName, const QString& stateType) const;
    // Whether any state, of any type, changes the property.
    bool ExistItem(const QString& propName) const;
    // Sets a state from the caller's state object (the caller keeps it): an
    // unchecked source removes the matching states; a checked one updates the
    // first match in place or appends a copy. Raises EKarvexError without a
    // source component or source state.
    void UpdateItem(const TVellComState* sourceState);
    // Removes every matching state.
    void RemoveItem(const QString& propName, const QString& stateType);
    TVellComState& Add(std::unique_ptr<TVellComState> state);
    void DisposeAll() { FItems.clear(); }

private:
    TVellComponent* FSourceCom;
    std::vector<std::unique_ptr<TVellComState>> FItems;
};

// A state type a kind offers, with its caption in the current language.
struct TVellComStateReco {
    QString StateType;
    QString Caption;
};
