/*
 * Runs the pop-up that edits one property's value for each interaction state. Popup rebuilds the
 * panel from the last component in FBuilder's list, and AddStateRow ties each supported state to a
 * property object, an editor and a check box. Ticking a box changes the object's state copy and
 * reports it through FBuilder; ShowHeldValues goes the other way and copies the component's states
 * back into the rows. Close only hides the panel, which lives on until the next Popup or the
 * destructor.
 */
#include "ui/props/UVellPropStateManager.h"

#include "base/core/Error.h"
#include "base/web/UURLHelper.h"
#include "base/core/Logger.h"
#include "base/core/ShellUtils.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropConsts.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UPropTitleLabel.h"
#include "ui/props/UStateCalloutPanel.h"

#include <QCheckBox>
#include <QToolButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

TVellPropStateManager::TVellPropStateManager()
    : OpenHelp([](const QString& url) { ShellOpen(url); })
{
}

TVellPropStateManager::~TVellPropStateManager()
{
    // FMainPanel is a QPointer: if the parent window has already deleted the panel it reads null
    // here, and the delete does nothing.
    delete FMainPanel;
}

TStateCalloutPanel* TVellPropStateManager::MainPanel() const
{
    // The cast holds because BuildStatePanel is the one place that sets FMainPanel. The result is
    // null before the first Popup.
    return static_cast<TStateCalloutPanel*>(FMainPanel.data());
}

void TVellPropStateManager::Popup(const QString& propName, QWidget* sourceButton, const QPoint& pos)
{
    if (FBuilder.ComList().isEmpty())
        return;
    // A second call for the same property acts as a toggle; a call for another property falls
    // through and rebuilds the panel. This stands before the page worker test, so an open panel
    // can be closed even when that test would refuse to open one.
    if (IsPopup() && FPropertyName == propName) {
        Close();
        return;
    }
    if (FBuilder.IsPropNotifyPageWorker())
        return;
    FIsPopup = true;
    FSourceButton = sourceButton;
    FPropertyName = propName;
    if (FMainPanel) {
        // deleteLater keeps the old panel alive until control is back in the event loop, so it has
        // to be hidden by hand to leave the screen at once.
        FMainPanel->hide();
        FMainPanel->deleteLater();
    }
    // Must come before BuildStatePanel, whose rows add the new objects and keep plain pointers to
    // them.
    FBuilder.ClearPropObjects();
    BuildStatePanel(sourceButton ? sourceButton->window() : nullptr);
    TStateCalloutPanel* panel = MainPanel();
    panel->PlaceAt(pos, sourceButton ? sourceButton->size() : QSize());
    // The kept rectangle is in screen coordinates, unlike pos: QPoint() is the button's own
    // top-left corner, mapped to the screen.
    if (sourceButton)
        panel->SetKeepRect(QRect(sourceButton->mapToGlobal(QPoint()), sourceButton->size()));
    panel->show();
    panel->raise();
    panel->setCursor(Qt::ArrowCursor);
}

void TVellPropStateManager::Close()
{
    // A press outside, Escape, the close button and a repeated Popup all lead here, so a call on a
    // closed panel has to be harmless.
    if (!FIsPopup)
        return;
    FIsPopup = false;
    RefreshSourceFlag();
    if (FMainPanel)
        FMainPanel->hide();
}

void TVellPropStateManager::RefreshSourceFlag()
{
    // The button is held by a QPointer and reads null once its row has been destroyed while the
    // panel was open.
    if (!FSourceButton || FBuilder.ComList().isEmpty())
        return;
    // Climbs from the button to the nearest enclosing property row; without one, no flag is
    // refreshed.
    for (QWidget* w = FSourceButton->parentWidget(); w; w = w->parentWidget())
        if (auto* row = dynamic_cast<TPropLayout*>(w)) {
            row->RefreshStateFlag(FBuilder.ComList().last());
            return;
        }
}

void TVellPropStateManager::BuildStatePanel(QWidget* window)
{
    auto* panel = new TStateCalloutPanel(window);
    FMainPanel = panel;
    panel->OnPressOutside = [this] { Close(); };
    panel->OnEscape = [this] { Close(); };
    // The panel as context object ends the connection together with the panel.
    QObject::connect(panel->CloseButton(), &QAbstractButton::clicked, panel, [this] { Close(); });
    panel->HelpButton()->setToolTip(MessageText(TVellMessageID::msgPropStateHelpHint));
    QObject::connect(panel->HelpButton(), &QAbstractButton::clicked, panel, [this] {
        if (OpenHelp)
            OpenHelp(TURLHelper::InteractionStateHelpURL);
    });
    // Calling last() needs a non-empty list, which Popup has checked.
    const std::vector<TVellComStateReco>& states = FBuilder.ComList().last()->StatesSupported();
    // Rows are added from the last state to the first: with two states, index 1 enters the layout
    // before index 0.
    for (int i = int(states.size()) - 1; i >= 0; --i)
        AddStateRow(panel->Body(), states.at(size_t(i)), i);
    const TPropMapEntry* entry = TPropMap::GetItem(FPropertyName);
    panel->TitleLabel()->setText(MessageText(TVellMessageID::msgPropStateTitle) + QStringLiteral(" - ") +
                                 (entry ? entry->Title : FPropertyName));
}

void TVellPropStateManager::AddStateRow(QWidget* panel, const TVellComStateReco& reco, int order)
{
    TVellComponent* com = FBuilder.ComList().last();
    auto* line = new QWidget(panel);
    line->setFixedHeight(30);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4, 4, 8, 4);
    auto* check = new QCheckBox(line);
    check->setObjectName(QStringLiteral("StateCheck"));
    check->setFixedWidth(24);
    row->addWidget(check);
    auto* propRow = new TPropLayout(line, FPropertyName);
    propRow->TextControl()->SetTitle(reco.Caption);
    propRow->SetTitleWidth(90);
    row->addWidget(propRow, 1);
    panel->layout()->addWidget(line);
    Q_UNUSED(order);

    TVellPropObject* object = FBuilder.AddPropObject(com, FPropertyName);
    // Null when the component holds no state of this type for the property.
    const TVellComState* existing = com->States().FindItem(FPropertyName, reco.StateType);
    if (object->IsPerState()) {
        // The row edits a copy of its own; the component's state is only read here.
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
        // A value the editor cannot take is logged, and the row stays, so the remaining states
        // still get theirs.
        try {
            FBuilder.AssignValueToPropControl(editor, object);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
    TVellComState* state = object->State();
    // A state the component does not hold starts unticked, with the object's current value as the
    // starting point.
    if (state && !existing) {
        state->SetIsChecked(false);
        state->SetValue(object->Value());
    }
    const bool checked = state && state->IsChecked();
    check->setChecked(checked);
    propRow->setEnabled(checked);
    // Connected after setChecked above, so filling in the first tick does not report a change.
    QObject::connect(check, &QCheckBox::toggled, check, [this, object, propRow](bool isChecked) {
        propRow->setEnabled(isChecked);
        if (!object->State())
            return;
        object->State()->SetIsChecked(isChecked);
        FBuilder.DispatchPropStateChange(object);
    });
}

void TVellPropStateManager::ShowHeldValues()
{
    if (!FIsPopup || FBuilder.ComList().isEmpty())
        return;
    const TVellComponent* com = FBuilder.ComList().last();
    const bool wasUpdating = FBuilder.IsUpdateProperties();
    // The former flag is put back at the end instead of plain false, so a call made during another
    // update leaves that update's flag raised.
    FBuilder.SetIsUpdateProperties(true);
    for (const auto& object : FBuilder.PropObjects()) {
        TVellComState* copy = object->State();
        QWidget* editor = object->PropControl();
        if (!copy || !editor)
            continue;
        // A state never given keeps the value its row started with.
        const TVellComState* held = com->States().FindItem(FPropertyName, copy->StateType());
        if (held)
            copy->SetValue(held->Value());
        // No held state means unticked, even if the user has just ticked the row.
        copy->SetIsChecked(held && held->IsChecked());
        // The row's line holds its check box beside the property row.
        QWidget* propRow = editor->parentWidget();
        while (propRow && !dynamic_cast<TPropLayout*>(propRow))
            propRow = propRow->parentWidget();
        if (propRow && propRow->parentWidget())
            if (auto* check = propRow->parentWidget()->findChild<QCheckBox*>(QStringLiteral("StateCheck"))) {
                // Without the blocker, setChecked would run the toggled handler and dispatch the
                // held state as a new edit. That handler also enables the row, so this is done by
                // hand below.
                const QSignalBlocker quiet(check);
                check->setChecked(copy->IsChecked());
                propRow->setEnabled(copy->IsChecked());
            }
        try {
            FBuilder.AssignValueToPropControl(editor, object.get());
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
    FBuilder.SetIsUpdateProperties(wasUpdating);
}
