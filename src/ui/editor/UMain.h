#pragma once
// The one command facade of the main window: its menus, toolbars and side
// panels reach the page on the canvas and the open project only through
// here. It keeps nothing but the two targets; each command checks its target
// and forwards. Further commands (clipboard, masters, snapshots...) are
// declared here and defined in their own units beside UMain.cpp.
#include <QString>

#include <memory>

class TProjectManager;
class TVellPageWorker;

class TMain {
public:
    // Grouping on the page on the canvas.
    class TEditAction {
    public:
        TProjectManager* ProjectManager = nullptr;
        TVellPageWorker* PageWorker = nullptr;
        // Groups the selection of the edited group. Refused when every child
        // of an edited group is selected and the group may not be left empty.
        void Group();
        void UnGroup();
    };
    class THelpAction {
    public:
        void OpenHelp();
    };
    // Exports have no commands of their own on the canvas yet.
    class TExportAction {
    public:
        TProjectManager* ProjectManager = nullptr;
        TVellPageWorker* PageWorker = nullptr;
        void App() {}
        void Html() {}
        void Image() {}
        void Tree() {}
    };
    // The page tree's commands.
    class TProject {
    public:
        TProjectManager* ProjectManager = nullptr;
        TVellPageWorker* PageWorker = nullptr;
        void NewPage();
        void NewModule();
        void MoveNext();
        void MovePrevious();
        // A team project that was never synchronised cannot lock pages: the
        // user is told so and the tree is not asked.
        void LockEditorCurrentPage();
        void ShowNode(bool isShow);
    };

    TMain();
    ~TMain();
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    TVellPageWorker* PageWorker() const { return FPageWorker; }
    void SetPageWorker(TVellPageWorker* value);
    TProjectManager* ProjectManager() const { return FProjectManager; }
    void SetProjectManager(TProjectManager* value);

    TEditAction& EditAction() { return *FEditAction; }
    THelpAction& HelpAction() { return *FHelpAction; }
    TExportAction& ExportAction() { return *FExportAction; }
    TProject& ProjectAction() { return *FProjectAction; }

    // ---- Arranging the selection of the edited group; nothing without a
    // page worker.
    void Edit_Com_AlignLeft();
    void Edit_Com_AlignHoriCenter();
    void Edit_Com_AlignRight();
    void Edit_Com_AlignTop();
    void Edit_Com_AlignVertMiddle();
    void Edit_Com_AlignBottom();
    void Edit_Com_EqualSpaceHori();
    void Edit_Com_EqualSpaceVert();
    void Edit_Com_HoriShrink();
    void Edit_Com_HoriGrow();
    void Edit_Com_VertShrink();
    void Edit_Com_VertGrow();
    void Edit_Com_BringtoFront();
    void Edit_Com_SendToBack();
    void Edit_Com_BringForward();
    void Edit_Com_SendBackward();

    // ---- Group editing on the canvas (UMainGroups.cpp).
    // Enters the one selected group; leaves the innermost edited group.
    void Edit_EnterGroup();
    void Edit_LeaveGroup();

private:
    TProjectManager* FProjectManager = nullptr;
    TVellPageWorker* FPageWorker = nullptr;
    std::unique_ptr<TEditAction> FEditAction;
    std::unique_ptr<THelpAction> FHelpAction;
    std::unique_ptr<TExportAction> FExportAction;
    std::unique_ptr<TProject> FProjectAction;
};

// The program's facade, made on first use and freed when the program ends.
TMain& GetMain();
