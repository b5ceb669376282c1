#pragma once
// One catalogue entry: an example project, a project template or a page
// template, and where its file and thumbnail are kept. The entries are plain
// values: the catalogue keeps its own copies and every list shows copies.
#include "model/templates/UTemplateTypes.h"

#include <QDateTime>
#include <QString>

class TAbstractTemplate {
public:
    TAbstractTemplate() = default;
    explicit TAbstractTemplate(TVellTemplateType type) : FTemplateType(type) {}

    TVellTemplateType TemplateType() const { return FTemplateType; }

    QString ID;
    QString Title;
    TVellPlatform TemplatePlatform = TVellPlatform::MtMobile;
    int TemplateWidth = 0;
    int TemplateHeight = 0;
    bool IsLandscape = false;
    QString Description;
    QString Author;
    QString ThumbURL;
    QString ViewURL;
    QDateTime AddTime;
    QDateTime UpdateTime;
    QString ProjectVersion;
    QString PageVersion;
    // A tile a dialog makes itself (the blank project): it has no files.
    bool IsEmpty = false;
    // Example projects and project templates.
    int PageCount = 0;
    int CategoryID = 0;
    // Page templates.
    int LayoutID = 0;
    int FuncID = 0;

    // The category id of the kind that matches the type.
    int Category() const { return FTemplateType == TVellTemplateType::ttPageTemplate ? FuncID : CategoryID; }

    // Below the templates folder: "<kind>/<ID>/<title>.<ext>" and
    // "<kind>/thumb/<ID>.png". Empty for a placeholder and for an ID that is
    // no plain name, so that a server's text never picks a path.
    QString LocalFilePath(const QString& templatesFolder) const;
    QString LocalThumbPath(const QString& templatesFolder) const;
    bool IsDownload(const QString& templatesFolder) const;

    // A server's id is used as a folder name only when it is letters, digits,
    // "-" and "_" (at most 64).
    static bool IsPlainID(const QString& id);
    // A title as a file name: path separators, control characters and leading
    // dots dropped, at most 100 characters; "template" when nothing is left.
    static QString FileNameOfTitle(const QString& title);
    static QString KindFolder(TVellTemplateType type);

private:
    TVellTemplateType FTemplateType = TVellTemplateType::ttSampleTemplate;
};
