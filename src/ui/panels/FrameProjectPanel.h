#pragma once
// The frame at the left of the main window that holds the page tree: a bar
// of page commands, the quick page search, the page status colours, the
// recycle bin switch, back and forward through the opened pages and the
// switch that folds the libraries below it. The project manager builds the
// tree (and the trash strip) into Lay_Tree; the frame drives the tree only
// through its actions.
#include "ui/controls/QxTypes.h"
#include "base/utils/UGlobalTypes.h"
#include "ui/editor/UMain.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QToolButton;
class TProjectManager;
class TQxPanel;
class TQxSearchEdit;
class TVellAbstractNode;
class TVellProjectTree;

class TProjectSearchAdapter : public ISearchDataAdapter {
public:
    class TSearchData : public ISearchData {
    public:
        TSearchData(QString id, QString displayName, QString searchContent)
            : FID(std::move(id)), FDisplayName(std::move(displayName)), FSearchContent(std::move(searchContent)) {}
        QString GetMatchContent() const override { return FSearchContent; }
        QString GetDisplayName() const override { return FDisplayName; }
        QString GetKey() const override { return FID; }
        QImage GetBitmap() const override { return {}; }

    private:
        QString FID;
        QString FDisplayName;
        QString FSearchContent;
    };

    int GetCount() const override { return int(FList.size()); }
    ISearchDataPtr GetItem(int index) const override;
    // One entry per page of the open project, by its path of titles.
    void RefreshAdapter(TProjectManager* manager);
    void CleanAdapter() { FList.clear(); }

private:
    std::vector<ISearchDataPtr> FList;
};

class TFrame_ProjectPanel : public QWidget {
public:
    using TLibsExpandChange = std::function<void(TLibsExpandState state)>;

    explicit TFrame_ProjectPanel(QWidget* owner);
    ~TFrame_ProjectPanel() override;

    // The project whose tree the panel drives; null while none is open.
    // source: the panel of the manager that hands it over (its trash panel).
    void SetProjectManager(TProjectManager* manager, const QObject* source = nullptr);
    // That panel went: the manager is dropped only when no newer panel
    // (a reload's) has handed over a manager since.
    void ForgetProjectManager(const QObject* source);
    TProjectManager* ProjectManager() const { return FProjectManager; }

    // After every project is created or opened.
    void AfterCreateProjectAction();
    void SetButtonEnabledState();
    void OnPageChange(TVellAbstractNode* node);
    void OnPageSelectedChange(const QList<TVellAbstractNode*>& nodes);
    void PageNext();
    void PagePrevious();

    TLibsExpandState LibsExpandState() const { return FLibsExpandState; }
    void SetLibsExpandState(TLibsExpandState value);
    void SetOnLibsExpandChange(TLibsExpandChange value) { FOnLibsExpandChange = std::move(value); }
    void SetOnMindMapClick(std::function<void()> value) { FOnMindMapClick = std::move(value); }
    void SetOnPageTemplateClick(std::function<void()> value) { FOnPageTemplateClick = std::move(value); }
    // The members dialog of the open team project.
    void SetOnContributorsClick(std::function<void()> value) { FOnContributorsClick = std::move(value); }
    // The language changed: every text again.
    void LoadLanguageTexts();

    // The page status colours in the pop-up's order (white, blue, green,
    // red, yellow, gray), as the values the tree takes.
    void OnPageStatusChange(int statusValue);
    // Entering the search box makes its data fresh; a chosen result opens
    // its page.
    void Edt_SearchEnter();
    void Edt_SearchSearchResult(const ISearchDataPtr& data);

    QWidget* Lay_Tree = nullptr;
    QWidget* Pnl_ProjectToolbar = nullptr;
    // The bar of the tool buttons below, with its "more" drop-down.
    TQxPanel* QxPanel1 = nullptr;
    QToolButton* Btn_NewPage = nullptr;
    QToolButton* BtnNewFolder = nullptr;
    QToolButton* Btn_ProjectMoveDown = nullptr;
    QToolButton* Btn_ProjectMoveUp = nullptr;
    QToolButton* Btn_MindMap = nullptr;
    QToolButton* Btn_Search = nullptr;
    QToolButton* Btn_ChangePageStatus = nullptr;
    QToolButton* Btn_Contributors = nullptr;
    QToolButton* Btn_PageTemplate = nullptr;
    QToolButton* Btn_ShowIndexTitle = nullptr;
    QToolButton* Btn_HideNode = nullptr;
    QToolButton* Btn_ShowPageTrash = nullptr;
    QToolButton* Btn_PreviousPage = nullptr;
    QToolButton* Btn_NextPage = nullptr;
    QToolButton* Rect_Layout = nullptr;
    TQxSearchEdit* Edt_Search = nullptr;
    QFrame* Popup_ChangePageStatus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddToolButton(const char* name, const QString& glyph, bool checkable);
    void BuildStatusPopup();
    TVellProjectTree* Tree() const;
    const QObject* FManagerSource = nullptr; // compared only, never used
    void Btn_SearchCheckChanged(bool checked);
    void Btn_ShowIndexTitleCheckChanged(bool checked);
    void Btn_ShowPageTrashCheckChanged(bool checked);
    void Btn_HideNodeClick();
    void Btn_ChangePageStatusClick();
    void Btn_ContributorsClick();
    void UpdateCheckTexts();
    void OfferToolbarButtons(bool isTeam, bool force);
    // Writes a check state and runs its handler even when it does not change.
    void SetCheckedAndRun(QToolButton* button, bool checked);

    TProjectManager* FProjectManager = nullptr;
    TMain::TProject FCommands;
    std::shared_ptr<TProjectSearchAdapter> FAdapter;
    TLibsExpandState FLibsExpandState = TLibsExpandState::esNormal;
    TLibsExpandChange FOnLibsExpandChange;
    std::function<void()> FOnMindMapClick;
    std::function<void()> FOnPageTemplateClick;
    std::function<void()> FOnContributorsClick;
    int FToolbarOffer = -1; // what the bar offers now, see OfferToolbarButtons
    // The tree goes with its project; the panel stays.
    QPointer<QWidget> FWatchedTree;
    // The panel outlives language switches: it takes each new language's texts.
    int FLanguageSubscription = 0;
};
