#pragma once
// The picture export dialog: where the pictures go, their scale, format and
// quality, which pages, how they are named, what each picture shows, with a
// live preview of the page on the canvas.
#include "ui/export/UExportUtils.h"

#include "ui/controls/UDialogForm.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

class TFrm_ExportImage : public TFrm_Dialog {
public:
    // Asks for a folder: the title and the folder to start in; empty when
    // cancelled. The program's folder dialog unless a test replaces it.
    using TFolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    static TFolderChooser& FolderChooser();

    // selected: the nodes chosen in the project tree; mainModule: the whole
    // project's root.
    TFrm_ExportImage(QWidget* parent, TVellPageWorker* pageWorker, UPlotvaneOptionsTypes::TVellPlatform platform,
                     const TVellNodeList& selected, TVellAbstractNode* mainModule);
    ~TFrm_ExportImage() override;

    TExportPictureSetting Setting() const;
    // What to export: the selection, or the project's root for the whole
    // project.
    TVellNodeList ExportNodes() const;
    // Pages the choices export; a selection with child pages counts the
    // selected pages too.
    int PageCount() const;
    void done(int result) override;

    QLineEdit* edt_FilePath = nullptr;
    QPushButton* btn_OpenFile = nullptr;
    QRadioButton* RadioBtn_OneScale = nullptr;
    QRadioButton* RadioBtn_TwoScale = nullptr;
    QRadioButton* RadioBtn_ThreeScale = nullptr;
    QCheckBox* chk_Transparent = nullptr;
    QCheckBox* chk_OpenFolder = nullptr;
    QCheckBox* Chk_ShowFrame = nullptr;
    QCheckBox* chk_AutoSort = nullptr;
    QCheckBox* Chk_PageAutoSort = nullptr;
    QRadioButton* RadioButton_Selected = nullptr;
    QRadioButton* RadioButton_AllProject = nullptr;
    QCheckBox* Chk_AddBorder = nullptr;
    QCheckBox* chk_IncludeOverComs = nullptr;
    QCheckBox* chk_IncludeCommentCom = nullptr;
    QRadioButton* Rb_PNG = nullptr;
    QRadioButton* Rb_JPG = nullptr;
    QSlider* LSB_Quality = nullptr;
    QCheckBox* Chk_ContianChildPage = nullptr;
    QCheckBox* Chk_OverrideSave = nullptr;
    QCheckBox* Chk_ExportEffectiveArea = nullptr;
    QSpinBox* SpinBox_MarginLeft = nullptr;
    QSpinBox* SpinBox_MarginTop = nullptr;
    QSpinBox* SpinBox_MarginRight = nullptr;
    QSpinBox* SpinBox_MarginBottom = nullptr;
    QRadioButton* Rb_IOS = nullptr;
    QRadioButton* Rb_Android = nullptr;
    QCheckBox* Chk_ShowHidePages = nullptr;
    QCheckBox* Chk_ShowNodeParentHidden = nullptr;
    QLabel* Img_Preview = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    void BuildControls();
    void LoadFromOptions();
    void ApplyPlatformRules();
    void UpdateStates();
    void RefreshPreview();
    void BrowseFolder();
    bool IsPhoneOrTablet() const;
    bool HasFrameRow() const;

    TVellPageWorker* FPageWorker;
    UPlotvaneOptionsTypes::TVellPlatform FPlatform;
    TVellNodeList FSelected;
    TVellAbstractNode* FMainModule;
    bool FLoading = false;
    QList<QWidget*> FFrameRow, FMarginLeftRight, FMarginTopBottom, FScaleRow, FQualityRow;
    QLabel* FLabels[6] = {};
};
