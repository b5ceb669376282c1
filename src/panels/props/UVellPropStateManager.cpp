/*
 * Builds and shows a pop-up with one row per state that the component supports for a property,
 * each with a check box and an editor. The last component of the builder's selection supplies the
 * states and the starting values, while reports carry the whole selection. Rows work on copies of
 * the states, so a change reaches the components through the builder's OnPropertyValueChange. The
 * selection must be set on the builder before Popup, which rebuilds the panel at each opening;
 * Close merely hides it.
 */
#include "panels/props/UVellPropStateManager.h"

#include "Karvex/Error.h"
#include "Karvex/Logger.h"
#include "components/UVellComponent.h"
#include "components/UVellPropConsts.h"
#include "panels/props/UPropLayout.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TVellPropStateManager::TVellPropStateManager() = default;

TVellPropStateManager::~TVellPropStateManager()
{
    delete FMainPanel;
}

// A closed panel still exists, so its visibility is tested and not just the pointer.
bool TVellPropStateManager::IsPopup() const
{
    return FMainPanel && FMainPanel->isVisible();
}

void TVellPropStateManager::Popup(const QString& propName, QWidget* sourceButton, const QPoint& globalPos)
{
    if (FBuilder.ComList().isEmpty())
        return;
    // Asking again for the property already on show closes the panel.
    if (IsPopup() && FPropertyName == propName) {
        Close();
        return;
    }
    // During a report the builder is still using one of its property objects, and rebuilding would
    // clear them.
    if (FBuilder.IsPropNotifyPageWorker())
        return;
    FSourceButton = sourceButton;
    FPropertyName = propName;
    // Deletion waits for the event loop, so events still being handled in the old panel can
    // finish; BuildStatePanel puts a new panel in FMainPanel.
    if (FMainPanel)
        FMainPanel->deleteLater();
    // The rows about to be built add their own property objects to this builder, so those of the
    // last opening must go first.
    FBuilder.ClearPropObjects();
    BuildStatePanel(sourceButton ? sourceButton->window() : nullptr);
    FMainPanel->move(globalPos);
    FMainPanel->show();
    FMainPanel->raise();
}

void TVellPropStateManager::Close()
{
    if (FMainPanel)
        FMainPanel->hide();
}

void TVellPropStateManager::BuildStatePanel(QWidget* window)
{
    // A pop-up window closes itself on any press outside it.
    FMainPanel = new QFrame(window, Qt::Popup);
    FMainPanel->setObjectName(QStringLiteral("PropStatePanel"));
    FMainPanel->setFixedWidth(280);
    FMainPanel->setStyleSheet(QStringLiteral("#PropStatePanel { background: #505050; border: 1px solid #393939; }"
                                             " QLabel, QCheckBox { color: white; }"));
    auto* body = new QVBoxLayout(FMainPanel);
    body->setContentsMargins(1, 1, 1, 1);
    body->setSpacing(4);
    auto* title = new QLabel(FMainPanel);
    title->setContentsMargins(6, 2, 6, 2);
    body->addWidget(title);
    const std::vector<TVellComStateReco>& states = FBuilder.ComList().last()->StatesSupported();
    // Rows run from the last state to the first: three states give 2, 1, 0 from top to bottom. The
    // signed index lets the loop end at -1 and skip an empty list.
    for (int i = int(states.size()) - 1; i >= 0; --i)
        AddStateRow(FMainPanel, states.at(size_t(i)), i);
    const TPropMapEntry* entry = TPropMap::GetItem(FPropertyName);
    title->setText(QStringLiteral("State - ") + (entry ? entry->Title : FPropertyName));
    // Done after the rows and the title are in place, so that the height fits them.
    FMainPanel->adjustSize();
}

void TVellPropStateManager::AddStateRow(QWidget* panel, const TVellComStateReco& reco, int order)
{
    TVellComponent* com = FBuilder.ComList().last();
    auto* line = new QWidget(panel);
    line->setFixedHeight(22);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4, 0, 8, 0);
    auto* check = new QCheckBox(line);
    check->setObjectName(QStringLiteral("StateCheck"));
    check->setFixedWidth(24);
    row->addWidget(check);
    auto* propRow = new TPropLayout(line, FPropertyName);
    propRow->TextControl()->setText(reco.Caption);
    propRow->SetTitleWidth(90);
    row->addWidget(propRow, 1);
    panel->layout()->addWidget(line);
    Q_UNUSED(order);

    TVellPropObject* object = FBuilder.AddPropObject(com, FPropertyName);
    // Null when the component has no stored value for this property in this state.
    const TVellComState* existing = com->States().FindItem(FPropertyName, reco.StateType);
    if (object->Entry()->IsSupportState) {
        // A copy, so that editing here leaves the component's own state untouched until the report
        // is applied.
        auto state = std::make_unique<TVellComState>(FPropertyName, reco.StateType);
        if (existing) {
            state->SetIsChecked(existing->IsChecked());
            state->SetValue(existing->Value());
        }
        object->SetState(std::move(state));
    }
    QWidget* editor = FBuilder.CreatePropControl(propRow, FPropertyName);
    propRow->SetEditor(editor);
    if (editor) {
        try {
            FBuilder.AssignValueToPropControl(editor, object);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
    TVellComState* state = object->State();
    // A state not stored yet starts unchecked with the object's current value. Ticking the box
    // without editing then reports that value and not an empty one.
    if (state && !existing) {
        state->SetIsChecked(false);
        state->SetValue(object->Value());
    }
    // A property without state support has no state here, so its row starts unchecked and
    // disabled.
    const bool checked = state && state->IsChecked();
    check->setChecked(checked);
    propRow->setEnabled(checked);
    // Connected after setChecked, so building the row reports nothing. DispatchPropStateChange
    // sends the state as it is, whereas NotifyPropValueChange first copies the object's value into
    // it; a toggle therefore changes just the check.
    QObject::connect(check, &QCheckBox::toggled, check, [this, object, propRow](bool isChecked) {
        propRow->setEnabled(isChecked);
        if (!object->State())
            return;
        object->State()->SetIsChecked(isChecked);
        FBuilder.DispatchPropStateChange(object);
    });
}

// The search goes through all nested widgets, so the object name separates the state boxes from
// check boxes inside property editors. The boxes of a closed panel are still returned.
QList<QCheckBox*> TVellPropStateManager::StateCheckBoxes() const
{
    QList<QCheckBox*> boxes;
    if (!FMainPanel)
        return boxes;
    for (QCheckBox* box : FMainPanel->findChildren<QCheckBox*>())
        if (box->objectName() == QLatin1String("StateCheck"))
            boxes << box;
    return boxes;
}
