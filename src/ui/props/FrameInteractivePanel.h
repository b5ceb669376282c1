#pragma once
// The interactions tab of the property area: for one component and one of
// its interaction entries, three linked lists (the events the component
// offers, the targets of the chosen event, the commands of the chosen
// target) and the editor of the chosen command below them. Every change the
// user makes is one step through the page worker's edit entry; the panel
// keeps no history of its own. On a page the user may not edit now (run
// mode, a locked page, an export running) the panel only shows: it asks the
// page's edit question when filled, follows each change of its answer, and
// asks again when a control is reached.
#include "base/core/TEvent.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/history/TEditRefusal.h"
#include "ui/editor/UInteractiveEdits.h"
#include "ui/props/UInteractiveComSelector.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;
class QVBoxLayout;
class TCmdParamFrame;
class TInteractiveData;
class TInteractiveEntry;
class TInteractiveEvent;
class TListRowDrag;
class TVellPageWorker;

class TFrame_InteractivePanel : public QWidget {
public:
    explicit TFrame_InteractivePanel(QWidget* parent = nullptr);
    ~TFrame_InteractivePanel() override;

    void SetPageWorker(TVellPageWorker* worker);
    // Shows the component's entry record.EntryIndex (null shows nothing) at
    // the record's event, target and command, else at those shown last.
    void Update(TVellComponent* com, const TInteractiveRecord& record, bool isClearAll);
    TVellComponent* CurrentCom() const;
    // Texts in the current language; shows the current component again.
    void ResetTexts();
    bool IsReadOnly() const;

    QListWidget* EventList() const { return Lst_Events; }
    QListWidget* TargetList() const { return Lst_Targets; }
    QListWidget* CommandList() const { return Lst_Commands; }
    TCmdParamFrame* ParamFrame() const { return FParamFrame; }
    // The line shown in place of an editor that cannot be built.
    QLabel* ParamError() const { return FParamError; }

    // ---- The editing operations, each one step (also reached by the
    // lists' row drags, the buttons, the menus and the Delete key).
    void DropTarget(int from, int to);
    void DropCommand(int from, int to);
    void ToggleTargetParallel();
    void ToggleCommandParallel();
    void ToggleAutoRecovery();
    void DoAddCommand(const QString& cmdName);
    void DeleteSelectedCommand();
    void DeleteAllCommands();
    void DeleteSelectedTarget();
    void DeleteAllTargets();
    // The names of the commands the add-command menu offers now.
    QStringList AddableCommands() const;
    // Opens the target picker above the add-target button.
    void DoAddTarget();
    TInteractiveComSelector* TargetPicker() const { return FPicker; }
    // A pick of the picker: raises OnInteractiveTargetSelect for it.
    void TargetComSelected(TVellComponent* picked);

    // A request to make a component a target of the current entry.
    std::function<void(TVellComponent* source, TInteractiveEntry* entry, const QString& targetID,
                       const QString& paramName, const QVariant& value)>
        OnInteractiveTargetSelect;
    // The display name of a target component by its ID; without it the
    // list shows the ID.
    std::function<QString(const QString& comID)> TargetNameOf;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLists();
    QWidget* BuildToolbar(QWidget* parent, QLabel*& label, QList<QToolButton*> buttons);
    QToolButton* MakeButton(const QString& name, bool checkable);
    void Fill();
    void FillTargets(TInteractiveEvent* event);
    void FillCommands();
    void ShowCommandEditor();
    void FreeParamPanel();
    void UpdateMenuState();
    // Shows the panel again when the page's edit refusal changed since it
    // was filled; true when it did.
    bool FollowRefusal();
    void OnItemChanged(QListWidgetItem* item);
    void OnRowSelected(QListWidget* list, int row);
    void ShowAddCommandMenu();
    void RepairLastPosition();
    bool EditEntry(const std::function<bool(TInteractiveData&)>& change);
    void ReleasePicker();

    TInteractiveEntry* CurrentEntry() const;
    TInteractiveEvent* CurrentEvent() const;
    TInteractiveTarget* CurrentTarget() const;
    TInteractiveCommand* CurrentCommand() const;

    QLabel* Lab_Events = nullptr;
    QLabel* Lab_Targets = nullptr;
    QLabel* Lab_Comands = nullptr;
    QListWidget* Lst_Events = nullptr;
    QListWidget* Lst_Targets = nullptr;
    QListWidget* Lst_Commands = nullptr;
    QToolButton* Btn_Add_Target = nullptr;
    QToolButton* Btn_TargetParallel = nullptr;
    QToolButton* Btn_Target_Menu = nullptr;
    QToolButton* Btn_Add_Cmd = nullptr;
    QToolButton* Btn_AutoRecovery = nullptr;
    QToolButton* Btn_Cmd_Parallel = nullptr;
    QToolButton* Btn_Cmd_Menu = nullptr;
    // Rows of these two lists are reordered by dragging them.
    TListRowDrag* FTargetDrag = nullptr;
    TListRowDrag* FCommandDrag = nullptr;
    QMenu* Pop_Target_Drop = nullptr;
    QMenu* Pop_Cmd_Drop = nullptr;
    QWidget* Lay_TargetParams = nullptr;
    QVBoxLayout* FParamColumn = nullptr;
    TCmdParamFrame* FParamFrame = nullptr;
    // Editors put away by command name: showing the next component's
    // command loads one of them again instead of building widgets anew.
    QHash<QString, TCmdParamFrame*> FIdleFrames;
    TCmdParamFrame* TakeParamFrame(const QString& cmdName);
    QLabel* FParamError = nullptr;

    TVellPageWorker* FPageWorker = nullptr;
    TVellComponent* FCurrentCom = nullptr;
    std::weak_ptr<const void> FComLife;
    int FSelEntryIndex = 0;
    bool FFilling = false;
    // Whether the controls were last shown off because the page may not be
    // edited.
    bool FShownReadOnly = true;
    TInteractiveEdits FEdits;
    TEvent<TEditRefusal>::TSubscription FRefusalChanged;
    QPointer<TInteractiveComSelector> FPicker;
    int FReplacedSubscription = 0;
    // Per event type, the target and command shown last.
    QHash<QString, QPair<TInteractiveRef<TInteractiveTarget>, TInteractiveRef<TInteractiveCommand>>> FEventMemory;
};
