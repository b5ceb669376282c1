#pragma once
// The new-project dialog: the platform, the page size and orientation (and a
// team project's name), or a project template from the catalogue. It creates
// nothing itself: result 1 hands over ProjectParams(), result 11 the path of
// a downloaded template to open as a new, unsaved project.
#include "ui/controls/UDialogForm.h"
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellTypes.h"
#include "app/UTemplateCatalogue.h"
#include "ui/templates/UTemplateListMenu.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QProgressBar;
class TClickLabel;
class TFrame_TemplateZoomer;
class TPlatformItemGroup;
class TQxSpinBox;

struct TMobileSize {
    QString Title;
    float Width = 0;
    float Height = 0;
    TVellMobileType MobileType = TVellMobileType::mmtNone;
};

class TFrm_NewProject : public TFrm_Dialog {
public:
    // Result that hands over a downloaded template.
    static constexpr int mrOpenTemplate = 11;

    explicit TFrm_NewProject(std::shared_ptr<ITemplateCatalogue> catalogue = {}, QWidget* parent = nullptr);
    ~TFrm_NewProject() override;

    void SetProjectPlatform(TVellPlatform platform);
    void SetNewProjectType(TVellProjectType type);
    TVellProjectType NewProjectType() const { return FProjectType; }
    TVellProjectParams ProjectParams() const;
    const QString& FilePath() const { return FFilePath; }

    // Templates the dialog offers: project templates of the platform and
    // orientation, of the category (-2: all), not newer than this program
    // reads. Versions compare as numbers.
    static bool TemplateMatches(const TTemplateEntry& entry, TVellPlatform platform, bool landscape, int categoryID);
    // A team project's name: no leading or trailing period, none of \ / : * ? " < > |.
    static bool IsValidProjectName(const QString& name);

    bool IsTemplateView() const;
    // Between the new-project view and the template view.
    void ToggleView();
    // Create: the blank project, a downloaded template, or the download first.
    void CreateClick();
    // An entry of the "Others" menu.
    void ChooseMoreSize(int index);
    bool IsDownloading() const { return FDownloading; }

    static const QList<TMobileSize>& MobileSizes();
    static const QList<TMobileSize>& PadSizes();
    static const QList<TMobileSize>& MoreSizes();

    TPlatformItemGroup* PlatformGroup = nullptr;
    QWidget* Lay_NewProject = nullptr;
    QWidget* Lay_Title = nullptr;
    QLineEdit* Edt_Title = nullptr;
    QLabel* Lab_NameWarning = nullptr;
    QWidget* Lay_PageSize = nullptr;
    QComboBox* Cmb_MobilePageSize = nullptr;
    QWidget* Lay_WidthHeight = nullptr;
    TQxSpinBox* Num_Width = nullptr;
    TQxSpinBox* Num_Height = nullptr;
    TClickLabel* Lab_MoreAppSize = nullptr;
    QMenu* Pop_MoreSize = nullptr;
    QWidget* Lay_screenO = nullptr;
    QCheckBox* Chk_landscape = nullptr;
    QWidget* Lay_Template = nullptr;
    QComboBox* Cmb_Category = nullptr;
    QListWidget* Lst_Template = nullptr;
    QProgressBar* AniIndicator_Progress = nullptr;
    // The view toggle ("Select template" / "Back").
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_OK = nullptr;
    TTemplateListMenu* Pop_Template = nullptr;
    // The category and author of the template under the pointer.
    TFrame_TemplateZoomer* FTemplateZoomer = nullptr;

protected:
    void LoadLanguageTexts() override;
    void done(int result) override;

private:
    void CreateTileBand(QWidget* parent);
    void CreateNewProjectView(QWidget* parent);
    void CreateTemplateView(QWidget* parent);
    void CreateBottomRow(QWidget* parent);
    void CreateTemplateZoomer();
    bool ShowTemplateDetails(int row);
    void PlatformChanged(int newIndex, int oldIndex);
    void SizeListChanged(int row);
    void LoadDefaultSize(const QSize& stored, int fallbackWidth, int fallbackHeight);
    void StoreDefaultSize(TVellPlatform platform) const;
    void FocusWidth();
    void ReadBoxes();
    void BuildCategories();
    void BuildTemplateList();
    void CategoryChosen(int row);
    void UpdateTitle();
    void CheckProjectName();
    void ShowNameWarning(const QString& text);
    void StartDownload(const TTemplateEntry& entry);
    void CancelDownload();
    const TTemplateEntry* SelectedTemplate() const;
    void RequestThumb(const TTemplateEntry& entry);
    void CancelThumbs();
    TTemplateListMenu::TRow MenuRow() const;

    std::shared_ptr<ITemplateCatalogue> FCatalogue;
    std::shared_ptr<ITemplateDownload> FDownload;
    std::vector<std::shared_ptr<ITemplateDownload>> FThumbs;
    QList<TTemplateEntry> FListed; // the rows after "Blank"
    TVellProjectParams FProjectParams;
    TVellPlatform FProjectPlatform = TVellPlatform::MtMobile;
    TVellPlatform FPlatform = TVellPlatform::MtMobile;
    TVellProjectType FProjectType = TVellProjectType::ptPersonalProject;
    TVellMobileType FMobileType = TVellMobileType::mmtNone;
    int FOldPadPageSizeSelIndex = 0;
    int FOldMobilePageSizeSelIndex = 0;
    int FCategoryID = 1;
    int FWidth = 0;
    int FHeight = 0;
    bool FIsLandscapte = false;
    bool FCreating = true;
    bool FDownloading = false;
    QString FFilePath;
};
