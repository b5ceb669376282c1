#pragma once
// The start page, shown while no project is open: new and open buttons with
// their drop-down menus, the recent projects, the demo bar, help links and a
// news article from the web service.
#include "base/core/Types.h"
#include "base/utils/UGlobalTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "app/UBlogInfoManager.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TClickLabel;

// What the page asks of the main window.
struct TStartPageActions {
    std::function<void(TVellProjectType)> NewProject;
    // The open dialog.
    std::function<void()> OpenProject;
    // A file of the recent list (the window tells the user when it is missing).
    std::function<void(const QString&)> OpenFile;
    // The example-project browser.
    std::function<void()> OpenExamples;
    // The lists of the user's cloud projects and team projects.
    std::function<void()> OpenCloudProjects;
    std::function<void()> OpenTeamProjects;
};

class TFrameStartPage : public QWidget, private IObserver {
public:
    static constexpr int MaxRecentEntries = 10;
    static constexpr int RecentEntryHeight = 26;

    TFrameStartPage(TStartPageActions actions, QWidget* parent);
    ~TFrameStartPage() override;

    // Rebuilds the recent-projects list from the shared list.
    void RefreshHistoryProjectList2();
    // First show or nobody logged in: the cached or default article; else a
    // new one from the service.
    void RefreshBlogInfo(bool isFirst);
    void RequestServerBlogInfo();
    // The demo project beside the program.
    static QString DemoProjectFile();
    // The text an entry of the recent list shows for a file.
    static QString EntryText(const QString& fileName);
    void SetTexts();

    // The entries of the recent list, in order.
    QList<TClickLabel*> HistoryEntries() const;
    // Opens the entry's file 20 ms later, on the main thread.
    void OpenEntry(const QString& fileName);
    TBlogInfoManager& BlogInfoManager() { return *FBlogInfoManager; }
    const QString& BlogURL() const { return FBlogURL; }
    const QString& BlogTitle() const { return FBlogTitle; }

    QWidget* Lay_Top = nullptr;
    QLabel* Txt_Version = nullptr;
    TClickLabel* Txt_TeamInfo = nullptr;
    QPushButton* Btn_new = nullptr;
    QToolButton* Rectangle4 = nullptr;
    QMenu* PopupMenu_NewProject = nullptr;
    QPushButton* Btn_open = nullptr;
    QToolButton* Rect_Open = nullptr;
    QMenu* Pop_OpenProject = nullptr;
    QWidget* Lay_Demo = nullptr;
    TClickLabel* Txt_OpenDemo = nullptr;
    QLabel* Lab_recent = nullptr;
    QWidget* Lay_History = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QWidget* Lay_Right = nullptr;
    QWidget* Lay_Blog = nullptr;
    QLabel* Img_Blog = nullptr;
    QLabel* Txt_BlogTitle = nullptr;
    QLabel* Txt_BlogComments = nullptr;

private:
    void DoObserverNotify(Rtl::TMessage& message) override;
    void CreateTopBand(QVBoxLayout* column);
    void CreateButtonRow(QVBoxLayout* column);
    QWidget* CreateLeftColumn(QWidget* parent);
    QWidget* CreateRightColumn(QWidget* parent);
    TClickLabel* AddLink(QVBoxLayout* column, const QString& name, std::function<QString()> url);
    TClickLabel* AddHistoryEntry(const QString& text, const QString& fileName, int index);
    void ShowEntryMenu(TClickLabel* entry, const QPoint& globalPos);
    void ShowCachedBlogInfo();
    void ShowDefaultBlog();
    void ShowLocalBlogImage();
    void DoDownloadBlogImage();
    void SetBlogImage(const QImage& image);
    void OpenBlog();
    void OpenDemo();

    TStartPageActions FActions;
    std::unique_ptr<TBlogInfoManager> FBlogInfoManager;
    Rtl::TFreeNotifier FCalls; // cancels the page's requests and delayed calls when it goes
    QString FBlogURL;
    QString FBlogTitle;
    QString FBlogComments;
    QString FBlogImageURL;
    QList<std::pair<TClickLabel*, std::function<QString()>>> FLinks;
    int FTeamRemovedSubscription = 0;
};
