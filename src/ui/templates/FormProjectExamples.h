#pragma once
// The example-project browser: example projects of the catalogue by
// platform, device size and category; the chosen one is downloaded when
// needed and its file handed back, to be opened as a new, unsaved project.
#include "ui/templates/UTemplateListMenu.h"
#include "ui/controls/UDialogForm.h"
#include "model/templates/UAbstractTemplate.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TFrame_TemplateZoomer;
class TPlatformItemGroup;
class TTemplateListItem;
class TTemplateManager;

struct TExampleSize {
    QString Title;
    int Width = 0;
    int Height = 0;
};

class TFrm_ProjectExamples : public TFrm_Dialog {
public:
    static constexpr int mrOpen = 1;

    explicit TFrm_ProjectExamples(TTemplateManager& catalogue, QWidget* parent = nullptr);
    ~TFrm_ProjectExamples() override;

    const QString& FilePath() const { return FFilePath; }
    static const QList<TExampleSize>& PhoneSizes();
    static const QList<TExampleSize>& TabletSizes();
    // An example of that platform, of a readable version, of the category
    // (-2: all) and - on phones and tablets - exactly of that size.
    static bool ExampleMatches(const TAbstractTemplate& entry, TVellPlatform platform, int width, int height, int categoryID);

    void BuildCategories();
    void BuildList();
    void Open();
    bool IsDownloading() const { return static_cast<bool>(FDownloadOwner); }

    TPlatformItemGroup* PlatformGroup = nullptr;
    QComboBox* Cmb_Category = nullptr;
    QWidget* Lay_Size = nullptr;
    QComboBox* Cmb_PageSize = nullptr;
    QListWidget* Lst_Examples = nullptr;
    QLabel* Txt_NoExample = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QProgressBar* AniIndicator_Progress = nullptr;
    TFrame_TemplateZoomer* Zoomer = nullptr;
    TTemplateListMenu* Pop_Example = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CreateControls();
    void PlatformChanged(int index);
    void SizeChanged(int row);
    void Downloaded(const TCallbackInfo& info, const QString& localFile);
    TTemplateListMenu::TRow MenuRow() const;

    TTemplateManager& FCatalogue;
    TVellPlatform FPlatform = TVellPlatform::MtMobile;
    int FCategoryID = -2;
    int FWidth = 0;
    int FHeight = 0;
    QString FFilePath;
    bool FAsked = false;
    Rtl::TFreeNotifier FCalls;
    std::unique_ptr<Rtl::TFreeNotifier> FDownloadOwner;
};
