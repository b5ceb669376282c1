#pragma once
// The user's team projects in one table: those only on this computer and
// those the team service lists, merged by ID. From here a project is opened
// (downloaded first when needed), its members managed, its revisions looked
// at, published or unpublished with its share password, address and review
// notice, and, by its owner, deleted. The selected row carries the buttons
// of what its project allows. The chosen file is handed back once the
// dialog is gone.
#include "model/team/UTeamProjectInfo.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/controls/UDialogForm.h"

#include <QPointer>

#include <functional>

class QDialog;
class QLabel;
class TQxProgressBar;
class QPushButton;
class QTableWidget;

class TFormTeamProjectList : public TFrm_Dialog {
public:
    enum TColumn { ColName, ColType, ColUpdated, ColURL, ColKey, ColPassword, ColMember, ColState, ColActions, ColumnCount };
    // The longest share password a team project takes.
    static constexpr int TeamPasswordMaxLength = 50;

    explicit TFormTeamProjectList(QWidget* parent = nullptr);
    ~TFormTeamProjectList() override;

    // Local rows at once, the service's when they arrive.
    void LoadProjects();
    const QList<TProjectInfo>& Projects() const { return FProjects; }
    // The file to open, once the dialog ended with OK.
    QString ChosenFile() const { return FChosenFile; }

    void OpenProject(int row);
    void ShowMembers(int row);
    void ShowHistory(int row);
    void RemoveProject(int row);
    void TogglePublished(int row);
    void SetSharePassword(int row);
    void CopyURL(int row);
    // Opens the published project's share address in the browser.
    void ViewURL(int row);
    void Review(int row);

    // The program's boxes and dialogs by default; tests answer in their place.
    std::function<void(const QString& text)> ShowMessage;
    std::function<void(const QString& text)> Toast;
    std::function<bool(const QString& text)> AskDeleteWord;
    std::function<void(const TProjectInfo& project)> OpenMembers;
    // Returns the path of a revision saved as a personal file, or nothing.
    std::function<QString(const TProjectInfo& project)> OpenHistory;
    std::function<void(const TProjectInfo& project)> OpenReview;
    // Shows a dialog made here (the share password) modally.
    std::function<int(QDialog& dialog)> RunDialog;

    QTableWidget* Table() const { return Tbl_Projects; }
    QLabel* NoticeText() const { return Txt_Notice; }
    QPushButton* OpenButton() const { return Btn_Open; }
    QPushButton* MembersButton() const { return Btn_Members; }
    QPushButton* HistoryButton() const { return Btn_History; }
    QPushButton* DeleteButton() const { return Btn_Delete; }
    QPushButton* RefreshButton() const { return Btn_Refresh; }

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateParts();
    int FittedWidth() const;
    void Fill(const QList<TProjectInfo>& projects);
    void AddRow(const TProjectInfo& project);
    void Unfollow();
    void FollowPublication(const TProjectInfo& changed);
    void SetBusy(bool busy);
    void SelectionChanged();
    int SelectedRow() const;
    void Finish(const QString& path);
    void RemoveLocally(int row);
    void ShowRow(int row);
    void PlaceRowButtons(int row);
    void FitShortColumns();

    QList<TProjectInfo> FProjects;
    QString FChosenFile;
    bool FShownOnce = false;
    Rtl::TFreeNotifier FLife;

    QTableWidget* Tbl_Projects = nullptr;
    QLabel* Txt_Notice = nullptr;
    TQxProgressBar* Pb_Progress = nullptr;
    QPushButton* Btn_Open = nullptr;
    QPushButton* Btn_Members = nullptr;
    QPushButton* Btn_History = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Refresh = nullptr;
    QPushButton* Btn_Close = nullptr;
    QPointer<QWidget> FRowButtons; // the table deletes it with its row
    int FRowButtonsRow = -1;
};
