#pragma once
// The modal dialog of a team synchronisation. Before a first upload it asks
// for a description; after a check with changes to send or conflicts it
// lists the conflicting pages and masters, lets the user keep their own
// version ("Use mine") or take the others' ("Use theirs"), and with
// conflicts makes the user type the chosen word before going on.
#include "model/team/UTeamTypes.h"
#include "ui/controls/UDialogForm.h"

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TClickLabel;

class TFrm_EnterpriseSyncDlg : public TFrm_Dialog {
public:
    static constexpr int Width = 600;
    static constexpr int ShortHeight = 425;
    static constexpr int TallHeight = 675;
    static constexpr int CommentsLimit = 100;

    explicit TFrm_EnterpriseSyncDlg(QWidget* parent = nullptr);

    TEnterpriseSyncState SyncState() const { return FSyncState; }
    void SetSyncState(TEnterpriseSyncState value);
    const TSyncCheckInfo& SyncCheckInfo() const { return FSyncCheckInfo; }
    void SetSyncCheckInfo(const TSyncCheckInfo& value);
    QString ProjectName() const { return FProjectName; }
    void SetProjectName(const QString& value);
    QString SyncComments() const;
    bool IsMineChecked() const;

    // Asks for the typed word; true when it was typed and confirmed. The
    // program's input box by default.
    std::function<bool(const QString& text, const QString& word)> AskWord;
    // Opens the latest revision's preview address.
    std::function<void(const QString& url)> OpenURL;

    QListWidget* ConflictList() const { return Lst_Conflict; }
    QWidget* ConflictArea() const { return Lay_Conflict; }
    QPlainTextEdit* CommentsMemo() const { return Memo_Comments; }
    QLabel* CommentsPlaceholder() const { return Txt_Comments; }
    QRadioButton* MineRadio() const { return Radio_Mine; }
    QRadioButton* TheirsRadio() const { return Radio_Theris; }
    QPushButton* SyncButton() const { return Btn_Sync; }
    QPushButton* CancelButton() const { return Btn_Cancel; }
    TClickLabel* PreviewLink() const { return Lab_Preview; }

protected:
    void LoadLanguageTexts() override;

private:
    void CreateParts();
    void ShowConflictArea(bool visible);
    void FillConflictList();
    void CommentsChanged();
    void SyncClick();

    TEnterpriseSyncState FSyncState = TEnterpriseSyncState::ssCheck;
    TSyncCheckInfo FSyncCheckInfo;
    QString FProjectName;

    QLabel* Txt_Sync = nullptr;
    QLabel* Txt_Project = nullptr;
    QWidget* Lay_Conflict = nullptr;
    QLabel* Txt_Conflict = nullptr;
    TClickLabel* Lab_Preview = nullptr;
    QListWidget* Lst_Conflict = nullptr;
    QLabel* Txt_SolveConflict = nullptr;
    QRadioButton* Radio_Mine = nullptr;
    QRadioButton* Radio_Theris = nullptr;
    QWidget* Rect_Top = nullptr;
    QWidget* Rect_Bottom = nullptr;
    QPlainTextEdit* Memo_Comments = nullptr;
    QLabel* Txt_Comments = nullptr;
    QPushButton* Btn_Sync = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
