/*
 * Keeps as many checkable speed buttons as SetItemCount asks for, adding and removing at the end
 * of FItems. A button takes its size, bitmap size and group index from the group as it is made, so
 * those properties and SetIsMultiSelect must be set before SetItemCount. A check change in a
 * button reaches the owner through FOnChange.
 */
#include "ui/controls/TQxButtonGroup.h"

#include "base/core/Error.h"
#include "ui/controls/TQXSpeedButton.h"

#include <cmath>

TQxButtonGroup::TQxButtonGroup(QWidget* parent) : QWidget(parent)
{
}

TQxButtonGroup::~TQxButtonGroup()
{
    while (!FItems.empty())
        RemoveLastButton();
}

void TQxButtonGroup::SetIsMultiSelect(bool value)
{
    if (FIsMultiSelectChanged && value != FIsMultiSelect)
        throw EKarvexError(QStringLiteral("IsMultiSelect property can change once only."));
    FIsMultiSelect = value;
    FIsMultiSelectChanged = true;
}

void TQxButtonGroup::AddButton()
{
    auto* button = new TQXSpeedButton(this);
    button->SetCanChecked(true);
    button->SetOnCheckChanged([this](QObject*) {
        if (FOnChange)
            FOnChange(this);
    });
    const int side = int(std::lround(FButtonSize));
    button->resize(side, side);
    button->SetBitmapSize(FButtonBitmapSize);
    FItems.push_back(button);
    // In multi-select mode each button gets an index of its own, 0 for the first and 1 for the
    // second, so no two share a group.
    if (FIsMultiSelect)
        button->SetGroupIndex(int(FItems.size()) - 1);
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
}

void TQxButtonGroup::RemoveLastButton()
{
    // The vector must not be empty; both callers test that first.
    TQXSpeedButton* button = FItems.back();
    FItems.pop_back();
    button->setParent(nullptr);
    delete button;
}

void TQxButtonGroup::SetItemCount(int value)
{
    if (value == FItemCount)
        return;
    // A negative count is taken as 0 and removes every button.
    value = std::max(value, 0);
    while (int(FItems.size()) < value)
        AddButton();
    while (int(FItems.size()) > value)
        RemoveLastButton();
    FItemCount = value;
}

int TQxButtonGroup::ChildIndex(const QWidget* child) const
{
    // Counts widget children only, which matches the place in FItems while the buttons are the
    // group's only widgets.
    int index = 0;
    for (const QObject* object : children()) {
        if (!object->isWidgetType())
            continue;
        if (object == child)
            return index;
        ++index;
    }
    return -1;
}

int TQxButtonGroup::SelectedIndex() const
{
    if (FIsMultiSelect)
        return -1;
    for (const TQXSpeedButton* button : FItems)
        if (button->IsChecked())
            return ChildIndex(button);
    return -1;
}

void TQxButtonGroup::SetSelectedIndex(int value)
{
    if (FIsMultiSelect)
        return;
    // A value that matches no button, such as -1, leaves the checks as they are.
    for (TQXSpeedButton* button : FItems)
        if (ChildIndex(button) == value) {
            button->SetIsChecked(true);
            return;
        }
}
