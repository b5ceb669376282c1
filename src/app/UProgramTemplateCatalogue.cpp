/*
 * Presents the template manager's templates and categories as plain entries and passes refresh and
 * download requests on to it. Entries are copies, so a download first finds its template again
 * through Find. Requests are bound to an owner that cancels them when it goes: a download's owner
 * lives in the returned handle, while the list requests share one that lives as long as the
 * catalogue. ProgramTemplateCatalogue gives its callers one shared instance.
 */
#include "app/UProgramTemplateCatalogue.h"

#include "model/templates/UTemplateManager.h"
#include "model/templates/UTemplateTypes.h"

namespace {

// Types other than page and sample count as project templates. Find compares through this same
// mapping, so listing and lookup agree.
TTemplateType EntryType(TVellTemplateType type)
{
    switch (type) {
    case TVellTemplateType::ttPageTemplate:
        return TTemplateType::ttPageTemplate;
    case TVellTemplateType::ttSampleTemplate:
        return TTemplateType::ttSampleTemplate;
    default:
        return TTemplateType::ttProjectTemplate;
    }
}

// A running download owns the owner of its requests: cancelling frees it,
// which cancels the requests before any callback can run.
class TCatalogueDownload : public ITemplateDownload {
public:
    // A second call finds no owner and does nothing. Letting go of the last handle frees the owner
    // too, so the caller keeps the handle until the download is done.
    void Cancel() override { Owner.reset(); }
    std::unique_ptr<Rtl::TFreeNotifier> Owner = std::make_unique<Rtl::TFreeNotifier>();
};

} // namespace

struct TProgramTemplateCatalogue::TCalls {
    Rtl::TFreeNotifier Owner;
};

TProgramTemplateCatalogue::TProgramTemplateCatalogue(TTemplateManager& manager)
    : FManager(manager), FCalls(std::make_unique<TCalls>())
{
}

// Defined here because the unique_ptr needs the complete TCalls to delete it.
TProgramTemplateCatalogue::~TProgramTemplateCatalogue() = default;

QList<TTemplateEntry> TProgramTemplateCatalogue::TemplateList() const
{
    QList<TTemplateEntry> list;
    for (const TAbstractTemplate& t : FManager.TemplateList()) {
        TTemplateEntry entry;
        entry.ID = t.ID;
        entry.Title = t.Title;
        entry.Type = EntryType(t.TemplateType());
        entry.Platform = t.TemplatePlatform;
        entry.IsLandscape = t.IsLandscape;
        entry.CategoryID = t.Category();
        entry.CategoryTitle = FManager.GetTemplateTypeTileByID(CategoryKindOf(t.TemplateType()), t.Category());
        entry.Author = t.Author;
        entry.ProjectVersion = t.ProjectVersion;
        entry.PageVersion = t.PageVersion;
        entry.ViewURL = t.ViewURL;
        entry.LocalFile = t.LocalFilePath(FManager.TemplatesFolder());
        entry.ThumbFile = t.LocalThumbPath(FManager.TemplatesFolder());
        // Tells whether a thumb can be fetched, not whether ThumbFile is already on disk.
        entry.HasThumb = !t.ThumbURL.isEmpty();
        list.append(entry);
    }
    return list;
}

QList<TTemplateCategoryEntry> TProgramTemplateCatalogue::ProjectCategoryList() const
{
    QList<TTemplateCategoryEntry> list;
    for (const TTemplateTypeIDItem& item : FManager.ProjectCategoryList())
        list.append({item.ID, item.TypeTitle});
    return list;
}

void TProgramTemplateCatalogue::RequestProjectTemplates(std::function<void()> updated)
{
    // Both callbacks share this count, which goes from 2 to 1 to 0, so updated runs once, after
    // the later answer, in whichever order they come. It is set before either request starts, so
    // an immediate first answer cannot end the wait early.
    auto pending = std::make_shared<int>(2);
    const auto one = [pending, updated] {
        if (--*pending == 0 && updated)
            updated();
    };
    FManager.GetTemplateCategory(&FCalls->Owner, one);
    FManager.GetTemplateListFromServer(&FCalls->Owner, one);
}

// The type is compared as well as the ID, so a page template and a project template with the same
// ID stay apart.
const TAbstractTemplate* TProgramTemplateCatalogue::Find(const TTemplateEntry& entry) const
{
    const auto& list = FManager.TemplateList();
    const auto found = std::find_if(list.begin(), list.end(), [&](const TAbstractTemplate& t) {
        return t.ID == entry.ID && EntryType(t.TemplateType()) == entry.Type;
    });
    return found == list.end() ? nullptr : &*found;
}

std::shared_ptr<ITemplateDownload> TProgramTemplateCatalogue::DownloadThumb(const TTemplateEntry& entry, TDone done)
{
    const TAbstractTemplate* found = Find(entry);
    // Here the caller gets no handle and done is not called, unlike in Download.
    if (!found || found->ThumbURL.isEmpty())
        return {};
    auto download = std::make_shared<TCatalogueDownload>();
    // Worked out now and captured by value, so the callback does not need the template entry any
    // more.
    const QString thumbFile = found->LocalThumbPath(FManager.TemplatesFolder());
    FManager.DownloadThumb(download->Owner.get(), *found, [done, thumbFile](const TCallbackInfo& info) {
        done(info.Code, info.ServerInfo, info.Code == 0 ? thumbFile : QString());
    });
    return download;
}

std::shared_ptr<ITemplateDownload> TProgramTemplateCatalogue::Download(const TTemplateEntry& entry, TProgress progress, TDone done)
{
    const TAbstractTemplate* found = Find(entry);
    if (!found) {
        // Called before this method returns, so the caller must be ready for done while it has no
        // handle yet.
        done(1, MessageText(TVellMessageID::msgTemplateDownloadProjectFailedHint), QString());
        return {};
    }
    auto download = std::make_shared<TCatalogueDownload>();
    const QString localFile = found->LocalFilePath(FManager.TemplatesFolder());
    FManager.DownloadTemplate(download->Owner.get(), *found, std::move(progress),
                              [done, localFile](const TCallbackInfo& info) {
                                  done(info.Code, info.ServerInfo, info.Code == 0 ? localFile : QString());
                              });
    return download;
}

std::shared_ptr<ITemplateCatalogue> ProgramTemplateCatalogue()
{
    // Weak, so the catalogue lives only while a caller holds it; when the last one lets go, its
    // pending list requests end with it and the next call makes a new one.
    static std::weak_ptr<ITemplateCatalogue> shared;
    std::shared_ptr<ITemplateCatalogue> catalogue = shared.lock();
    if (!catalogue) {
        catalogue = std::make_shared<TProgramTemplateCatalogue>(*GetTemplateManager());
        shared = catalogue;
    }
    return catalogue;
}
