#pragma once
// Picks a page template that fits the open project (its platform, a version
// this program reads and, for phones and tablets, the project's page width),
// downloads it when needed and hands back its file; the caller adds its
// pages. A category list and a title search narrow the list.
#include "ui/controls/UDialogForm.h"
#include "model/templates/UAbstractTemplate.h"
#include "platform/rtl/TFreeNotifier.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TFrame_TemplateZoomer;
class TTemplateListItem;
class TTemplateManager;

class TFrm_NewTemplatePage : public TFrm_Dialog {
public:
    TFrm_NewTemplatePage(TTemplateManager& catalogue, TVellPlatform platform, int pageWidth, QWidget* parent = nullptr);
    ~TFrm_NewTemplatePage() override;

    const QString& FilePath() const { return FFilePath; }
    // Offered: a page template of the project's platform, of a readable
    // version, of the page width on phones and tablets, and of the category
    // (-2: all) or - with a search text - with the text in its title.
    static bool IsTemplateShown(const TAbstractTemplate& entry, TVellPlatform platform, int pageWidth, int funcID,
                                const QString& search = {});
    void FillCategories();
    void FillTemplates(const QString& search = {});
    void Choose();
    bool IsDownloading() const { return static_cast<bool>(FDownloadOwner); }

    QComboBox* Cmb_Category = nullptr;
    QLineEdit* Edt_Search = nullptr;
    QPushButton* Btn_Search = nullptr;
    QListWidget* Lst_Template = nullptr;
    QLabel* Txt_NoTemplate = nullptr;
    QWidget* Lay_Background = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QProgressBar* AniIndicator_Progress = nullptr;
    TFrame_TemplateZoomer* Zoomer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CreateControls();
    void CategoryChosen(int row);
    void Downloaded(const TCallbackInfo& info, const QString& localFile);
    TTemplateListItem* SelectedItem() const;

    TTemplateManager& FCatalogue;
    TVellPlatform FPlatform;
    int FPageWidth;
    int FFuncID = -2;
    QString FFilePath;
    bool FAsked = false;
    Rtl::TFreeNotifier FCalls;
    // The running download's owner: freeing it cancels the download.
    std::unique_ptr<Rtl::TFreeNotifier> FDownloadOwner;
};
