#pragma once
// What the new-project dialog needs of the template catalogue: the project
// templates and their categories, a refresh from the server and the download
// of one template. The program's catalogue (UProgramTemplateCatalogue) puts
// the template catalogue of the model behind it; TEmptyTemplateCatalogue
// lists none.
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

enum class TTemplateType { ttProjectTemplate, ttPageTemplate, ttSampleTemplate };

struct TTemplateEntry {
    QString ID;
    QString Title;
    TTemplateType Type = TTemplateType::ttProjectTemplate;
    TVellPlatform Platform = TVellPlatform::MtMobile;
    bool IsLandscape = false;
    int CategoryID = 0;
    // The category's title in the catalogue; who made the template.
    QString CategoryTitle;
    QString Author;
    QString ProjectVersion;
    QString PageVersion;
    QString ViewURL;
    // The downloaded file; the template counts as downloaded while it exists.
    QString LocalFile;
    // Where its thumbnail is kept once fetched; whether the service has one.
    QString ThumbFile;
    bool HasThumb = false;
};

struct TTemplateCategoryEntry {
    int ID = 0;
    QString Title;
};

// A running download. Cancelling it means neither of its callbacks runs again.
class ITemplateDownload {
public:
    virtual ~ITemplateDownload() = default;
    virtual void Cancel() = 0;
};

class ITemplateCatalogue {
public:
    using TProgress = std::function<void(int percent)>;
    // code 0: done, the file is the entry's LocalFile; otherwise message is the server's text.
    using TDone = std::function<void(int code, const QString& message, const QString& localFile)>;

    virtual ~ITemplateCatalogue() = default;
    virtual QList<TTemplateEntry> TemplateList() const = 0;
    virtual QList<TTemplateCategoryEntry> ProjectCategoryList() const = 0;
    // Asks the server for the project templates; updated is called on the
    // main thread when the list changed.
    virtual void RequestProjectTemplates(std::function<void()> updated) = 0;
    virtual std::shared_ptr<ITemplateDownload> Download(const TTemplateEntry& entry, TProgress progress, TDone done) = 0;
    // Fetches the entry's thumbnail into its ThumbFile; null when there is
    // nothing to fetch.
    virtual std::shared_ptr<ITemplateDownload> DownloadThumb(const TTemplateEntry& entry, TDone done)
    {
        (void)entry;
        (void)done;
        return {};
    }
};

class TEmptyTemplateCatalogue : public ITemplateCatalogue {
public:
    QList<TTemplateEntry> TemplateList() const override { return {}; }
    QList<TTemplateCategoryEntry> ProjectCategoryList() const override { return {}; }
    void RequestProjectTemplates(std::function<void()>) override {}
    std::shared_ptr<ITemplateDownload> Download(const TTemplateEntry&, TProgress, TDone done) override
    {
        done(-1, MessageText(TVellMessageID::msgTemplatesNotAvailable), QString());
        return {};
    }
};
