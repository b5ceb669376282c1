#pragma once
// The page links of one selected component: a list with one row per link
// (with a drag handle each), the target page of the chosen link (picked from
// the project's pages or removed), a new target page, a link back to the
// previous page, a jump to the target page, and the link's event and
// transition settings. The panel changes no link itself: every change is a
// request to whoever owns the edit path.
#include "base/utils/UGlobalTypes.h"
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class TAniSelector;
class TLinkListBox;
namespace Fmx {
class TControlHost;
}
class TLinkListDragButton;
class TProjectManager;
class TTargetPageSelector;
class TVellComponent;
class TVellPage;
class TVellPropPanelBase;

class TPageLinkPanel : public QWidget {
public:
    explicit TPageLinkPanel(QWidget* parent);

    // Fills the list for exactly one component that can be a link source;
    // any other selection empties and disables the panel.
    void LoadProperties(TVellPage* page, const QList<TVellComponent*>& coms);
    int LinkCount() const;
    // The link being edited (-1 for none).
    int CurrentLinkIndex() const;
    void SetCurrentLinkIndex(int index);
    TVellComponent* CurrentCom() const { return FCurrentCom; }
    TVellPropPanelBase* LinkPropertyPanel() const { return FLinkPropPanel; }
    QListWidget* LinkList() const;
    const QList<TLinkListDragButton*>& LinkDragButtons() const;
    // The interactions tab shows the list only: the link's own editors hide.
    void SetLinkEditVisible(bool visible);
    // Captions and hints in the current language.
    void ResetPropTitleString();

    // The project whose pages the chooser offers.
    void SetProjectManager(TProjectManager* manager);
    TTargetPageSelector* PageChooser() const { return FPageChooser; }
    // Opens the chooser below the target field, the link's target marked.
    void ShowPageChooser();
    // Picks a target as the page chooser does; the current target again changes nothing.
    void ChooseTarget(TVellPage* page);
    void RemoveTarget();
    void CreateGoBackLink();
    void CreateNewPageFromLink();
    // Asks, after the click is over, to open the current link's target page;
    // nothing for a link that leads nowhere.
    void SkipToTargetPage();
    // The link of row fromRow was dropped on row toRow.
    void DropLinkOnRow(int fromRow, int toRow);

    // The pages a target is looked up among (the project manager's when unset).
    std::function<QList<TVellPage*>()> PageSource;
    // (component, link index, new target page or null to remove it).
    std::function<void(TVellComponent* com, int linkIndex, TVellPage* page)> OnTargetLinkSelected;
    // (component, link index): the link is to lead back to the previous page.
    std::function<void(TVellComponent* com, int linkIndex)> OnCreateGoBackLink;
    // (component ID, link index): a new page is to be made as the link's target.
    std::function<void(const QString& comID, int linkIndex)> OnCreateNewPageFromLink;
    // (component ID, target page ID): open that page.
    std::function<void(const QString& comID, const QString& targetPageID)> OnSkipToTargetPage;
    // (component, from row, to row): the link target of one row moves to another.
    std::function<void(TVellComponent* com, int fromRow, int toRow)> OnMoveLinkTarget;
    // The transition picker: every type on phone and tablet pages, only
    // "none" elsewhere; the selected item is the component's transition.
    TAniSelector* AniSelector() const { return FAniSelector; }
    Fmx::TControlHost* AniSelectorHost() const { return FAniHost; }
    // (component, transition): the user picked a transition for its links.
    std::function<void(TVellComponent* com, TVellLinkAnimateType type)> OnLinkAnimateSelected;
    // The list's current row changed (also by a fill).
    std::function<void(int row)> OnCurrentLinkChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTarget();
    TVellPage* FindPage(const QString& id) const;
    void EnableLinkTools(bool enabled);
    // Every component may take a target here, and none is a content panel.
    static bool IsLinkEditable(const QList<TVellComponent*>& coms);

    TVellPage* FCurrentPage = nullptr;
    TVellComponent* FCurrentCom = nullptr;
    TLinkListBox* FLinkList = nullptr;
    QWidget* FLinkEditArea = nullptr;
    QLabel* FLabTitle = nullptr;
    QPushButton* FBtnRemove = nullptr;
    QPushButton* FBtnNewPage = nullptr;
    QPushButton* FBtnSkip = nullptr;
    QPushButton* FBtnBack = nullptr;
    QPushButton* FTargetField = nullptr;
    TVellPropPanelBase* FLinkPropPanel = nullptr;
    TTargetPageSelector* FPageChooser = nullptr;
    TProjectManager* FProjectManager = nullptr;
    Fmx::TControlHost* FAniHost = nullptr;
    TAniSelector* FAniSelector = nullptr;
    void LoadAniSelector();
    // Wraps the transition icons to the host's width and gives the host the
    // height of their rows.
    void FitAniSelector();
    // Pages of phone and tablet projects change with a transition.
    bool IsMobilePlatform() const;
};
