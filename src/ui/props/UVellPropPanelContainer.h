#pragma once
// The right-hand property area: the page's own properties when nothing is
// selected, otherwise the generated editors of the selected components
// (position and size, the two text rows, and every other property in
// sections). Edits are applied through the page worker, which makes one undo
// step of each over the whole selection; the container keeps no history.
#include "base/core/TEvent.h"
#include "model/history/TEditRefusal.h"
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QTabBar;
class TFrame_InteractivePanel;
class TLinkListDragButton;
class TPageLinkPanel;
class TProportionLocker;
class QStackedWidget;
class TFrame_PageProperty;
class TProjectManager;
class TVellComponent;
class TVellPage;
class TVellPageWorker;
class TVellPropPanelBase;
class TVellPropStateManager;
class TPropLayout;

class TVellPropPanelContainer : public QWidget {
public:
    explicit TVellPropPanelContainer(QWidget* parent);
    ~TVellPropPanelContainer() override;

    // The worker the edits go to and whose area limits position and size;
    // null detaches the panels from the page.
    void SetPageWorker(TVellPageWorker* worker);
    TVellPageWorker* PageWorker() const { return FPageWorker; }
    // Also the project whose pages the page link panel offers as targets.
    void SetProjectManager(TProjectManager* manager);

    // Shows the selected components' properties; an empty list shows the page's.
    void LoadComProperties(TVellPage* page, const QList<TVellComponent*>& coms);
    // The rows were filled again: what decorates them (link handles, row
    // rules) follows.
    TEvent<> SelectionShown;
    // The named properties changed on the canvas.
    void UpdatePropControlValue(const QStringList& propNames);
    void SetComPropEnable(const QString& propName, bool isEnabled);
    void SetComPropVisible(const QString& propName, bool isVisible);
    // No builder may keep the deleted components.
    void ClearBuilderComListAfterSelComsDelete();
    void NotifyLanguageChanged();

    // The page properties' Apply; the main window applies them.
    void SetOnPagePropApplyChange(TApplyPagePropertiesEvent event);

    // Edits of state values (from the state pop-up): the selection, the
    // property, and the state with its check and value.
    std::function<void(const QList<TVellComponent*>& coms, const QString& propName, const TVellComState& state)>
        OnStateValueChange;

    const QList<TVellPropPanelBase*>& PropPanels() const { return FPropPanelList; }
    TVellPropStateManager& StateManager() { return *FStateManager; }
    TPageLinkPanel* PageLinkPanel() const { return FPageLinkPanel; }
    TFrame_InteractivePanel* InteractivePanel() const { return FInteractivePanel; }
    // The handles of the link list's rows, for the window's link dragging.
    const QList<TLinkListDragButton*>& LinkDragBtnItems() const;
    // Shows a tab of the component area and remembers it in the options,
    // for the next selection and the next run.
    void SwitchComPropChildPanel(TVellComPropPanelType type);
    TVellComPropPanelType ComPropChildPanel() const;
    // Selects a row of the link list; with isChanged false the link and
    // interaction panels are not reloaded.
    void ChangeSelectedLinkIndex(int index, bool isChanged);
    // Points link linkIndex of the component at the page (none for an empty
    // id), as one undo step.
    bool ApplyLinkTarget(TVellComponent* com, int linkIndex, const QString& pageID, const QString& title);
    // The link leads back to the page left last; the user is asked first
    // while the option says so.
    bool CreateGoBackLink(TVellComponent* com, int linkIndex);
    // The target (with its title and settings) of the link of fromRow moves
    // to the link of toRow; the links between shift by one. The areas stay
    // where they are. One undo step.
    bool MoveLinkTarget(TVellComponent* com, int fromRow, int toRow);
    bool ApplyLinkAnimate(TVellComponent* com, TVellLinkAnimateType type);
    // While locked, a new width or height keeps each component's proportion.
    bool IsProportionLocked() const;
    TProportionLocker* ProportionLocker() const { return FProportionLocker; }
    // While the current page of a team project is locked by someone else,
    // nothing in the area takes input, the page's properties included.
    bool IsLocked() const { return FIsLocked; }
    // The same while the page worker refuses edits for any reason (run
    // mode, an export running, a locked page); it follows each change.
    bool IsRefused() const { return FIsRefused; }
    TVellPropPanelBase* CommonPanel() const { return FCommonPropPanel; }
    TFrame_PageProperty* PagePropertyFrame() const { return FPagePropertyFrame; }
    // Escape in a field of the area: what was typed there and not confirmed
    // is dropped, and the canvas takes the keys back. The flag says whether
    // the Escape is the canvas's too (nothing was dropped: it leaves the
    // group or pop-up being edited, or the selection, as on the canvas).
    std::function<void(bool canvasEscape)> OnLeaveWithEscape;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the shown value back into the focused field when the user typed
    // into it without confirming; false when nothing was typed there.
    bool DropUnconfirmedTyping(QWidget* focused);
    void BuildComponentArea();
    void BuildInteractionArea();
    void ApplyTab(TVellComPropPanelType type);
    // The tab that can show for the loaded selection: the asked one, or the
    // properties when the asked one has nothing to show.
    TVellComPropPanelType ShowTabsWithContent(TVellComPropPanelType type, bool single);
    void SetTabVisible(TVellComPropPanelType tab, bool visible);
    void OnTabSelected(int index);
    void LoadComInteractions(TVellComponent* com);
    void SetTabCaptions();
    void SetLocked(bool value);
    void SetRefused(bool value);
    void ShowEnabled();
    void FollowPageLock(const TVellPage* page);
    void FillComProperties(TVellPage* page, const QList<TVellComponent*>& coms);
    void ShowPageProperties(TVellPage* page);
    // While a group is edited with nothing selected in it.
    void ShowNothing(TVellPage* page);
    // No page on the canvas: the area is empty and refers to no page.
    void ShowNoPage();
    // The page worker's page and selection.
    void ShowWorkerSelection();
    // The rows are filled only when nothing is filling them or handing an
    // edit to the canvas: a selection announced meanwhile (by the edit
    // itself, or by an editor that lost the focus to the fill) is shown
    // once that is over, never from inside it.
    void ShowSelectionLater();
    void OpenStatePopup(TVellPropPanelBase* panel, TPropLayout* row);
    void ApplyEdit(const QList<TVellComponent*>& coms, const QString& propName, const QVariant& value,
                   TVellComState* state, const IUndoValuePtr& undoValue, bool isUpdateSelection);

    TVellPageWorker* FPageWorker = nullptr;
    // Values the canvas changes (a drag, a clamp) show at once.
    TEvent<const QStringList&>::TSubscription FPropertiesChanged;
    TEvent<const QList<TVellComponent*>*>::TSubscription FSelectionChanged;
    TEvent<TEditRefusal>::TSubscription FRefusalChanged;
    TEvent<>::TSubscription FGroupChainChanged;
    TEvent<>::TSubscription FCanvasEmptied;
    TProjectManager* FProjectManager = nullptr;
    QStackedWidget* FStack = nullptr;
    QWidget* FLayout_Prop = nullptr;
    QWidget* FComArea = nullptr;
    QTabBar* FSwitchBar = nullptr;
    QStackedWidget* FComTabs = nullptr;
    QWidget* FLayout_Interaction = nullptr;
    TPageLinkPanel* FPageLinkPanel = nullptr;
    TFrame_InteractivePanel* FInteractivePanel = nullptr;
    TProportionLocker* FProportionLocker = nullptr;
    TVellComponent* FCurrentCom = nullptr;
    // The component whose interactions were loaded last.
    TVellComponent* FOldCom = nullptr;
    bool FIsSettingTabs = false;
    // Fills and edits under way, and whether a fill waits for their end.
    int FBusy = 0;
    bool FFillPending = false;
    bool FIsLocked = false;
    bool FIsRefused = false;
    // The page the lock was told for; another page's load lifts it.
    QString FLockedPageID;
    int FPageLockSubscription = 0;
    int FEntryIndexSubscription = 0;
    TVellPage* FCurrentPage = nullptr;
    QScrollArea* FCommonPropPanelScrollBox = nullptr;
    TVellPropPanelBase* FCommonPropPanel = nullptr;
    TVellPropPanelBase* FPositionPanel = nullptr;
    TVellPropPanelBase* FSizePanel = nullptr;
    TVellPropPanelBase* FTextFontNamePanel = nullptr;
    TVellPropPanelBase* FTextPanel2 = nullptr;
    QList<TVellPropPanelBase*> FPropPanelList;
    TFrame_PageProperty* FPagePropertyFrame = nullptr;
    QWidget* FEmptyArea = nullptr;
    QList<TVellComponent*> FCurrentComList;
    std::unique_ptr<TVellPropStateManager> FStateManager;
};
