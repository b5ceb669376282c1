#pragma once
// The package a project is uploaded as a template in: a zip archive in the
// temporary folder holding, per page, a one-page fragment and a snapshot,
// an index of the pages and the saved project file itself, and nothing else.
// Uploading it is the template service's business; the package is deleted by
// whoever finishes with it.
#include "model/components/core/UVellTypes.h"

#include <QImage>
#include <QString>

#include <functional>

class TProjectManager;
class TVellPage;

// What the template service is told besides the package. Title, category
// and description come from the upload dialog; CompleteOptions fills the rest.
struct TTemplateUploadOptions {
    QString Title;
    QString Category;
    QString Description;
    int TemplateType = 0;
    TVellPlatform TemplatePlatform = TVellPlatform::MtMobile;
    int TemplateWidth = 0;
    int TemplateHeight = 0;
    int TemplatePageCount = 0;
    bool IsLandscape = false;
};

class TTemplatePackage {
public:
    // The picture of a page the package shows; a null image fails the build.
    using TPageSnapshot = std::function<QImage(TVellPage& page)>;

    // Without a snapshot the page's thumbnail stands in.
    explicit TTemplatePackage(TProjectManager& manager, TPageSnapshot snapshot = {});

    // A project never saved, or modified and failing to save, cannot be
    // packed: EIngoreInfoError with SaveFirstText().
    void RequireSavedProject();
    void CompleteOptions(TTemplateUploadOptions& options, int templateType) const;
    // Builds the package and returns its path. Any failure is an
    // EKarvexError and leaves no package behind.
    QString Build();

    // From the language table: read when shown, after the table loaded.
    static QString SaveFirstText();
    static const QString IndexEntryName; // "pages/pages.xml"
    static const QString ProjectEntryName; // "data.vd"

private:
    QByteArray PagesIndex(const QList<TVellPage*>& pages) const;
    QByteArray SnapshotPng(TVellPage& page) const;
    void WritePackage(const QString& fileName);

    TProjectManager& FManager;
    TPageSnapshot FSnapshot;
};
