#pragma once
// The page links of one selected component: a list with one row per link,
// the target page of the chosen link (picked from the project's pages or
// removed), a link back to the previous page, and the link's event and
// transition settings.
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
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
    QString LinkTitle(int row) const;
    // The link being edited (-1 for none).
    int CurrentLinkIndex() const;
    void SetCurrentLinkIndex(int index);
    // "None", "Error information" or the target page's title.
    QString TargetText() const;
    TVellPropPanelBase* LinkPropertyPanel() const { return FLinkPropPanel; }
    QListWidget* LinkList() const { return FLinkList; }

    // Picks a target as the page chooser does; the current target again changes nothing.
    void ChooseTarget(TVellPage* page);
    void RemoveTarget();
    void CreateGoBackLink();

    // The pages a target may be chosen from.
    std::function<QList<TVellPage*>()> PageSource;
    // (component, link index, new target page or null to remove it).
    std::function<void(TVellComponent* com, int linkIndex, TVellPage* page)> OnTargetLinkSelected;
    // (component, link index): the link is to lead back to the previous page.
    std::function<void(TVellComponent* com, int linkIndex)> OnCreateGoBackLink;

private:
    void UpdateTarget();
    void ShowPageChooser();
    TVellPage* FindPage(const QString& id) const;

    TVellPage* FCurrentPage = nullptr;
    TVellComponent* FCurrentCom = nullptr;
    QListWidget* FLinkList = nullptr;
    QLabel* FLabTitle = nullptr;
    QPushButton* FBtnRemove = nullptr;
    QPushButton* FBtnBack = nullptr;
    QPushButton* FTargetField = nullptr;
    TVellPropPanelBase* FLinkPropPanel = nullptr;
};
