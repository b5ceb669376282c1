#pragma once
// The new-project dialog's view of the program's template catalogue: the
// project templates as entries, the refresh of categories and list, and
// downloads that a dialog can cancel (its callbacks then never run).
#include "app/UTemplateCatalogue.h"

class TAbstractTemplate;
class TTemplateManager;

class TProgramTemplateCatalogue : public ITemplateCatalogue {
public:
    explicit TProgramTemplateCatalogue(TTemplateManager& manager);
    ~TProgramTemplateCatalogue() override;

    QList<TTemplateEntry> TemplateList() const override;
    QList<TTemplateCategoryEntry> ProjectCategoryList() const override;
    void RequestProjectTemplates(std::function<void()> updated) override;
    std::shared_ptr<ITemplateDownload> Download(const TTemplateEntry& entry, TProgress progress, TDone done) override;
    std::shared_ptr<ITemplateDownload> DownloadThumb(const TTemplateEntry& entry, TDone done) override;

private:
    const TAbstractTemplate* Find(const TTemplateEntry& entry) const;

    struct TCalls;
    TTemplateManager& FManager;
    std::unique_ptr<TCalls> FCalls;
};

// The catalogue over GetTemplateManager(), shared by the main window's dialogs.
std::shared_ptr<ITemplateCatalogue> ProgramTemplateCatalogue();
