/*
 * Feeds replies from the web service into the local index and hands out the one instance the
 * program shares. Each refresh goes through FSync and, on success, replaces a list in FFile; a
 * failed reply leaves the stored list as it was. Page templates arrive in parts, gathered in
 * FPageList with FIndex as the place to go on from, so CleanPageTemplateInfo has to run before
 * that list is fetched anew. Reply callbacks test a life token before they touch a member.
 */
#include "model/templates/UTemplateManager.h"

#include "base/options/UAppFolders.h"

#include <QCoreApplication>

#include <cmath>

namespace {

std::unique_ptr<TTemplateManager>& ProgramCatalogue()
{
    static std::unique_ptr<TTemplateManager> catalogue;
    return catalogue;
}

} // namespace

// The static holder keeps ownership: callers must not delete the pointer nor use it after
// FreeTemplateManager, and a later call builds a new instance.
TTemplateManager* GetTemplateManager()
{
    auto& catalogue = ProgramCatalogue();
    if (!catalogue) {
        catalogue = std::make_unique<TTemplateManager>(GetTemplatesFolder());
        // Freed with the application object, while Qt is still whole.
        qAddPostRoutine(FreeTemplateManager);
    }
    return catalogue.get();
}

void FreeTemplateManager()
{
    ProgramCatalogue().reset();
}

TTemplateManager::TTemplateManager(const QString& templatesFolder) : FFile(templatesFolder)
{
}

// Members go in reverse order of declaration, so FLife is destroyed before the lists that a late
// reply would write to.
TTemplateManager::~TTemplateManager() = default;

void TTemplateManager::GetTemplateCategory(Rtl::TFreeNotifier* owner, std::function<void()> done)
{
    // Shared by the three callbacks and equal to the number of kinds in the loop: with a fourth
    // kind and the count left at 3, done would run before the last reply.
    auto pending = std::make_shared<int>(3);
    for (const TTemplateCategory kind : {TTemplateCategory::tcTemplate, TTemplateCategory::tcSample, TTemplateCategory::tcPage}) {
        auto life = FLife.LifeToken();
        FSync.GetCategory(owner, kind, [this, life, kind, pending, done](const QList<TTemplateTypeIDItem>* list, const TCallbackInfo& info) {
            if (life.expired())
                return;
            if (list && info.Code == 0)
                FFile.SetCategories(kind, *list);
            // Failed replies count down too, so done runs after a failure as well and does not
            // tell whether the lists are fresh.
            if (--*pending == 0 && done)
                done();
        });
    }
}

void TTemplateManager::GetTemplateListFromServer(Rtl::TFreeNotifier* owner, std::function<void()> done)
{
    auto life = FLife.LifeToken();
    FSync.GetTemplateList(owner, TVellTemplateType::ttProjectTemplate,
                          [this, life, done](const QList<TAbstractTemplate>* list, const TCallbackInfo& info) {
                              if (life.expired())
                                  return;
                              if (list && info.Code == 0)
                                  FFile.SetTemplateList(TVellTemplateType::ttProjectTemplate, *list);
                              if (done)
                                  done();
                          });
}

void TTemplateManager::GetSampleListFromServer(Rtl::TFreeNotifier* owner, std::function<void()> done)
{
    auto life = FLife.LifeToken();
    FSync.GetTemplateList(owner, TVellTemplateType::ttSampleTemplate,
                          [this, life, done](const QList<TAbstractTemplate>* list, const TCallbackInfo& info) {
                              if (life.expired())
                                  return;
                              if (list && info.Code == 0)
                                  FFile.SetTemplateList(TVellTemplateType::ttSampleTemplate, *list);
                              if (done)
                                  done();
                          });
}

void TTemplateManager::GetPageListFromServer(Rtl::TFreeNotifier* owner, std::function<void()> done)
{
    auto life = FLife.LifeToken();
    FSync.GetPageList(owner, FIndex, [this, life, owner, done](const QList<TAbstractTemplate>* list, int index, int total,
                                                                const TCallbackInfo& info) {
        if (life.expired())
            return;
        // FIndex and FPageList are kept on failure, so a later call resumes at the page that
        // failed.
        if (!list || info.Code != 0) {
            if (done)
                done();
            return;
        }
        FPageList.append(*list);
        // Dividing as double keeps the last, partly filled page: a total of 45 at 20 a page gives
        // 2.25, rounded up to 3, where integer division would give 2. Pages 1 and 2 then ask for
        // the next one and page 3 ends the run.
        const int pages = int(std::ceil(double(total) / TTemplateSyncManager::PageSize));
        // An empty page ends the paging whatever the total claims, so a lying
        // total cannot keep the catalogue asking for ever.
        if (pages > index && !list->isEmpty()) {
            FIndex = index + 1;
            GetPageListFromServer(owner, done);
            return;
        }
        FFile.SetTemplateList(TVellTemplateType::ttPageTemplate, FPageList);
        if (done)
            done();
    });
}

// After a complete run FIndex still names the last page and FPageList still holds every entry, so
// without this reset a new run would append that page a second time.
void TTemplateManager::CleanPageTemplateInfo()
{
    FIndex = 1;
    FPageList.clear();
}

void TTemplateManager::DownloadTemplate(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry,
                                        TTemplateSyncManager::TProgress progress, TTemplateSyncManager::TResult result)
{
    FSync.DownloadTemplate(owner, entry, TemplatesFolder(), std::move(progress), std::move(result));
}

void TTemplateManager::DownloadThumb(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry,
                                     TTemplateSyncManager::TResult result)
{
    FSync.DownloadThumb(owner, entry, TemplatesFolder(), std::move(result));
}

void TTemplateManager::Upload(Rtl::TFreeNotifier* owner, const QString& zipPath, const TTemplateUploadOptions& options,
                              TTemplateSyncManager::TUploadDone done)
{
    FSync.Upload(owner, zipPath, options, std::move(done));
}
