#pragma once
// The page's own properties: size, background colour, default font size and
// family, applied together to the current page or to every page when the
// user presses Apply, and the page remark, stored as soon as its editor is
// left. Apply is enabled only when a ticked value differs from what it would
// replace.
#include "model/components/core/UVellTypes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TProjectManager;
class TQxComboColorBox;
class TVellPage;

class TFrame_PageProperty : public QWidget {
public:
    explicit TFrame_PageProperty(QWidget* parent);

    TVellPage* Page() const { return FPage; }
    // Loads the page's values; the same page again does nothing.
    void SetPage(TVellPage* page);
    void SetProjectManager(TProjectManager* manager) { FProjectManager = manager; }
    // The project's platform and defaults when no project manager is set.
    void SetProjectParams(const TVellProjectParams& params) { FProjectParams = params; }
    // Captions in the current language and the installed font families.
    void SetTexts();
    // Shows the page's values again (after its size changed on the canvas).
    void RefreshPageSize(TVellPage* page);

    bool IsApplyEnabled() const;
    // As the Apply button.
    void Apply();

    TApplyPagePropertiesEvent OnApply;

    // The editors, for the property area's callers and tests.
    QCheckBox* SizeCheck() const { return FChkSize; }
    QCheckBox* ColorCheck() const { return FChkColor; }
    QCheckBox* FontSizeCheck() const { return FChkFontSize; }
    QCheckBox* FontFamilyCheck() const { return FChkFontFamily; }
    QSpinBox* WidthBox() const { return FSpnW; }
    QSpinBox* HeightBox() const { return FSpnH; }
    QSpinBox* FontSizeBox() const { return FSbFontSize; }
    QComboBox* FontFamilyBox() const { return FCmbFontFamily; }
    TQxComboColorBox* ColorBox() const { return FCobBgColor; }
    QRadioButton* AllPagesRadio() const { return FRbAll; }
    QRadioButton* CurrentPageRadio() const { return FRbCurrent; }
    QPlainTextEdit* RemarkEdit() const { return FMemRemark; }
    QPushButton* ApplyButton() const { return FBtnApply; }
    // Stores the remark when it differs from the page's (as leaving the editor does).
    void CommitRemark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void LoadApplyChoices();
    void SaveApplyChoices();
    void LoadPageValues();
    void UpdateApplyState();
    TPageProps CheckedProps() const;
    TVellProjectParams ProjectParams() const;
    int EffectiveFontSize() const;
    QString EffectiveFontFamily() const;
    bool HasSizeRow() const;

    TVellPage* FPage = nullptr;
    TVellProjectParams FProjectParams;
    TProjectManager* FProjectManager = nullptr;
    // While set, editor changes are not the user's.
    bool FIsLoading = true;
    QLabel* FLabStyle = nullptr;
    QWidget* FSizeRow = nullptr;
    QCheckBox* FChkSize = nullptr;
    QSpinBox* FSpnW = nullptr;
    QSpinBox* FSpnH = nullptr;
    QCheckBox* FChkColor = nullptr;
    TQxComboColorBox* FCobBgColor = nullptr;
    QPushButton* FBtnRestoreColor = nullptr;
    QCheckBox* FChkFontSize = nullptr;
    QSpinBox* FSbFontSize = nullptr;
    QPushButton* FBtnRestoreFontSize = nullptr;
    QCheckBox* FChkFontFamily = nullptr;
    QComboBox* FCmbFontFamily = nullptr;
    QPushButton* FBtnRestoreFont = nullptr;
    QLabel* FLabApplyTo = nullptr;
    QRadioButton* FRbCurrent = nullptr;
    QRadioButton* FRbAll = nullptr;
    QPushButton* FBtnApply = nullptr;
    QLabel* FLabRemark = nullptr;
    QPlainTextEdit* FMemRemark = nullptr;
};
