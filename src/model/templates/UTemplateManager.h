#pragma once
// The template catalogue: what the service offers to start from (example
// projects, project templates, page templates) with its categories, kept in
// a local index so that the lists show at start without the network. The
// dialogs read the lists, ask for refreshes and downloads, and upload.
// Requests are tied to the caller's owner (cancelled silently when it dies)
// and never outlive the catalogue's own lists.
#include "model/templates/UTemplateFileManager.h"
#include "model/templates/UTemplateSyncManager.h"
#include "platform/rtl/TFreeNotifier.h"

#include <functional>
#include <memory>

class TTemplateManager {
public:
    explicit TTemplateManager(const QString& templatesFolder);
    ~TTemplateManager();
    TTemplateManager(const TTemplateManager&) = delete;
    TTemplateManager& operator=(const TTemplateManager&) = delete;

    const QString& TemplatesFolder() const { return FFile.TemplatesFolder(); }
    const QList<TAbstractTemplate>& TemplateList() const { return FFile.TemplateList(); }
    const QList<TTemplateTypeIDItem>& ProjectCategoryList() const { return FFile.ProjectCategoryList(); }
    const QList<TTemplateTypeIDItem>& SampleCategoryList() const { return FFile.SampleCategoryList(); }
    const QList<TTemplateTypeIDItem>& PageFunctionList() const { return FFile.PageFuncList(); }
    TTemplateFileManager& Files() { return FFile; }

    // The three category kinds, each replaced when its reply arrives;
    // done (optional) runs once all three have answered.
    void GetTemplateCategory(Rtl::TFreeNotifier* owner, std::function<void()> done = {});
    void GetTemplateListFromServer(Rtl::TFreeNotifier* owner, std::function<void()> done);
    void GetSampleListFromServer(Rtl::TFreeNotifier* owner, std::function<void()> done);
    // Every page of the page-template list from the next page on; the page
    // templates are replaced once the whole list has arrived.
    void GetPageListFromServer(Rtl::TFreeNotifier* owner, std::function<void()> done);
    void CleanPageTemplateInfo();
    int NextPageIndex() const { return FIndex; }

    void DownloadTemplate(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry,
                          TTemplateSyncManager::TProgress progress, TTemplateSyncManager::TResult result);
    void DownloadThumb(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry, TTemplateSyncManager::TResult result);
    void Upload(Rtl::TFreeNotifier* owner, const QString& zipPath, const TTemplateUploadOptions& options,
                TTemplateSyncManager::TUploadDone done);

    int GetTemplateTypeIDByTitle(TTemplateCategory kind, const QString& title) const
    {
        return FFile.GetTemplateTypeIDByTitle(kind, title);
    }
    QString GetTemplateTypeTileByID(TTemplateCategory kind, int id) const { return FFile.GetTemplateTypeTileByID(kind, id); }

private:
    TTemplateFileManager FFile;
    TTemplateSyncManager FSync;
    QList<TAbstractTemplate> FPageList;
    int FIndex = 1;
    // Its life token tells replies that arrive after the catalogue is gone.
    Rtl::TFreeNotifier FLife;
};

// The program's catalogue over its templates folder, made on first use.
TTemplateManager* GetTemplateManager();
// Frees it (writing the index); done when the application object goes.
void FreeTemplateManager();
