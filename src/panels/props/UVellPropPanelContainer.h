#pragma once
// The right-hand property area: the page's own properties when nothing is
// selected, otherwise the generated editors of the selected components
// (position and size, the two text rows, and every other property in
// sections). Edits are applied through the page worker, which makes one undo
// step of each over the whole selection; the container keeps no history.
#include "components/UVellComState.h"
#include "components/UVellTypes.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QTabBar;
class TPageLinkPanel;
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
    void SetProjectManager(TProjectManager* manager) { FProjectManager = manager; }

    // Shows the selected components' properties; an empty list shows the page's.
    void LoadComProperties(TVellPage* page, const QList<TVellComponent*>& coms);
    void LoadPageProperties(TVellPage* page);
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
    // The component tabs: 0 the properties, 1 the page links.
    void SwitchComPropChildPanel(int index);
    int ComPropChildPanel() const;
    // Points link linkIndex of the component at the page (none for an empty
    // id), as one undo step.
    bool ApplyLinkTarget(TVellComponent* com, int linkIndex, const QString& pageID, const QString& title);
    TVellPropPanelBase* CommonPanel() const { return FCommonPropPanel; }
    TFrame_PageProperty* PagePropertyFrame() const { return FPagePropertyFrame; }
    bool IsShowingPageProperties() const;

private:
    void BuildComponentArea();
    void OpenStatePopup(TVellPropPanelBase* panel, TPropLayout* row);
    void ApplyEdit(const QList<TVellComponent*>& coms, const QString& propName, const QVariant& value,
                   TVellComState* state, const IUndoValuePtr& undoValue, bool isUpdateSelection);

    TVellPageWorker* FPageWorker = nullptr;
    TProjectManager* FProjectManager = nullptr;
    QStackedWidget* FStack = nullptr;
    QWidget* FLayout_Prop = nullptr;
    QWidget* FComArea = nullptr;
    QTabBar* FSwitchBar = nullptr;
    QStackedWidget* FComTabs = nullptr;
    TPageLinkPanel* FPageLinkPanel = nullptr;
    TVellPage* FCurrentPage = nullptr;
    QScrollArea* FCommonPropPanelScrollBox = nullptr;
    TVellPropPanelBase* FCommonPropPanel = nullptr;
    TVellPropPanelBase* FPositionPanel = nullptr;
    TVellPropPanelBase* FSizePanel = nullptr;
    TVellPropPanelBase* FTextFontNamePanel = nullptr;
    TVellPropPanelBase* FTextPanel2 = nullptr;
    QList<TVellPropPanelBase*> FPropPanelList;
    TFrame_PageProperty* FPagePropertyFrame = nullptr;
    QList<TVellComponent*> FCurrentComList;
    std::unique_ptr<TVellPropStateManager> FStateManager;
};
