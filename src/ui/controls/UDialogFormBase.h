#pragma once
// The base of every modal dialog: a bottom row of up to four standard buttons
// with fixed answers, Return and Escape as short keys, the dialog's own event
// fan-out, and the steps a dialog fills in (its texts, its parts). A dialog
// builds its content into ClientArea(), then calls DoCreateInitia once with
// its buttons; callers may call it again to choose other buttons.
#include "base/core/Types.h"
#include "ui/controls/URootUI.h"
#include "base/utils/UDialogTypes.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QPushButton;
class TWindowEventTap;

enum class TDialogSkin { DsDefault, DsLight, DsDark };
enum class TDialogShortKeyType { StNone, StReturn, StEscape };
using TDialogShortKeyTypes = TEnumSet<TDialogShortKeyType>;
enum class TTitleBarMode { tmNormal, tmFloat };

class TFrmDialogBase : public QDialog {
public:
    explicit TFrmDialogBase(QWidget* parent = nullptr);
    ~TFrmDialogBase() override;

    // (Re)configures the dialog: its texts, its buttons (an empty set hides
    // the button row), its short keys and whether the buttons are centred.
    void DoCreateInitia(TDialogButtonTypes buttonTypes, TDialogShortKeyTypes shortKeyTypes, bool buttonsAtCenter);

    TDialogSkin Skin() const { return FSkin; }
    virtual void SetSkin(TDialogSkin value) { FSkin = value; }
    TTitleBarMode TitleBarMode() const { return FTitleBarMode; }
    virtual void SetTitleBarMode(TTitleBarMode value) { FTitleBarMode = value; }
    QString Title() const { return FTitle; }
    virtual void SetTitle(const QString& value);

    // Gives the dialog a content size; 0 keeps that side.
    virtual void SetClientSize(int width, int height) {}
    void SetFormWidth(int width) { SetClientSize(width, 0); }
    void SetFormHeight(int height) { SetClientSize(0, height); }

    QPushButton* ButtonOK() const { return FBtnOk; }
    QPushButton* ButtonCancel() const { return FBtnCancel; }
    QPushButton* ButtonNo() const { return FBtnNo; }
    QPushButton* ButtonYes() const { return FBtnYes; }
    TDialogButtonTypes ButtonTypes() const { return FButtonTypes; }
    TDialogShortKeyTypes ShortKeyTypes() const { return FShortKeyTypes; }
    bool ButtonsAtCenter() const { return FButtonsAtCenter; }
    void SetButtonsAtCenter(bool value) { FButtonsAtCenter = value; }
    TFormUIManager& FormUIManager() { return *FFormUIManager; }

    // Where a dialog puts its content.
    QWidget* ClientArea() const { return FClientArea; }
    // The row that holds the buttons, and the inner box of the buttons.
    QWidget* BottomRow() const { return FLay_Bottom; }
    QWidget* ButtonBox() const { return FLay_Btns; }
    // Puts a control at the left end of the button row.
    void AddToBottomLeft(QWidget* widget);

    // Closing with a button, a short key or the title bar's close button.
    void done(int result) override;
    void accept() override { done(mrOk); }
    void reject() override { done(mrCancel); }

protected:
    // Puts the dialog's caption and control texts from the current language.
    virtual void LoadLanguageTexts() {}
    // The last step of DoCreateInitia.
    virtual void AfterCreateInit() {}
    // The additional title-bar button of a skinned dialog was clicked.
    virtual void DoAdditionClick() {}
    // Whether a close may happen now.
    virtual bool CanClose() const { return true; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool FIsAdjustSize = true;

private:
    QPushButton* AddButton(const QString& styleName, int modalResult);
    void CreateButtonRow();
    void ArrangeButtons();
    void UpdateButtonTexts();
    // The dialog's input before its controls get it: the form messages and
    // the dialog's own fan-out.
    bool WindowEvent(QEvent* event);

    QWidget* FClientArea = nullptr;
    QWidget* FLay_Bottom = nullptr;
    QHBoxLayout* FBottomLeft = nullptr;
    QWidget* FLay_Btns = nullptr;
    QPushButton* FBtnOk = nullptr;
    QPushButton* FBtnCancel = nullptr;
    QPushButton* FBtnYes = nullptr;
    QPushButton* FBtnNo = nullptr;
    TDialogButtonTypes FButtonTypes;
    TDialogShortKeyTypes FShortKeyTypes;
    QString FTitle;
    TTitleBarMode FTitleBarMode = TTitleBarMode::tmNormal;
    TDialogSkin FSkin = TDialogSkin::DsDefault;
    bool FButtonsAtCenter = false;
    std::unique_ptr<TFormUIManager> FFormUIManager;
    TWindowEventTap* FTap = nullptr;
};
