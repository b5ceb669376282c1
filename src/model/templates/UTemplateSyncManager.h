#pragma once
// Every call of the template catalogue to the web service. Each call is tied
// to an owner: when the owner dies first the call is cancelled and none of
// its procedures runs. A downloaded file is untrusted: it is checked (its
// announced size, a zip archive for templates, a picture for thumbnails) and
// put in place through a temporary file and a rename, so a failed or
// cancelled download never leaves a file that counts as downloaded.
#include "model/templates/UAbstractTemplate.h"
#include "model/document/UTemplatePackage.h"

#include <QList>

#include <functional>

namespace Rtl {
class TFreeNotifier;
}

class TTemplateSyncManager {
public:
    using TCategoriesDone = std::function<void(const QList<TTemplateTypeIDItem>* list, const TCallbackInfo& info)>;
    using TTemplatesDone = std::function<void(const QList<TAbstractTemplate>* list, const TCallbackInfo& info)>;
    using TPageDone = std::function<void(const QList<TAbstractTemplate>* list, int index, int total, const TCallbackInfo& info)>;
    using TProgress = std::function<void(int percent)>;
    using TResult = std::function<void(const TCallbackInfo& info)>;
    // url: the address the service offers for the upload (may be empty);
    // pending: the service lists the template only once it is approved.
    using TUploadDone =
        std::function<void(const QString& zipPath, const QString& url, bool pending, const TCallbackInfo& info)>;

    static constexpr int PageSize = 20;

    void GetCategory(Rtl::TFreeNotifier* owner, TTemplateCategory kind, TCategoriesDone done) const;
    void GetTemplateList(Rtl::TFreeNotifier* owner, TVellTemplateType type, TTemplatesDone done) const;
    void GetPageList(Rtl::TFreeNotifier* owner, int index, TPageDone done) const;
    // The template's file into its local path below templatesFolder.
    void DownloadTemplate(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry, const QString& templatesFolder,
                          TProgress progress, TResult result) const;
    void DownloadThumb(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry, const QString& templatesFolder,
                       TResult result) const;
    void Upload(Rtl::TFreeNotifier* owner, const QString& zipPath, const TTemplateUploadOptions& options,
                TUploadDone done) const;

    // What a download must hold to be kept: the announced size (-1: none),
    // a zip archive for a template, a picture for a thumbnail.
    static bool IsSoundTemplateFile(const QByteArray& bytes, qint64 announcedSize);
    static bool IsSoundThumbnail(const QByteArray& bytes);

private:
    static void DownloadInto(Rtl::TFreeNotifier* owner, const QString& url, const QString& path, qint64 size,
                             bool thumbnail, TProgress progress, TResult result);
};
