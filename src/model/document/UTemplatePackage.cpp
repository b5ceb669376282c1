/*
 * Packs the current project into a zip file for upload as a template. Build() picks a fresh file
 * name and WritePackage() fills the archive; a standard exception on the way removes the file and
 * comes out as an EKarvexError. Build() does not test whether the project is saved, so
 * RequireSavedProject() has to come first: the pages are taken from memory but the project file
 * from disk, and the two agree only right after a save.
 */
#include "model/document/UTemplatePackage.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

QString TTemplatePackage::SaveFirstText()
{
    return MessageText(TVellMessageID::msgTemplateUploadSaveFirst);
}
const QString TTemplatePackage::IndexEntryName = QStringLiteral("pages/pages.xml");
const QString TTemplatePackage::ProjectEntryName = QStringLiteral("data.vd");

TTemplatePackage::TTemplatePackage(TProjectManager& manager, TPageSnapshot snapshot)
    : FManager(manager), FSnapshot(std::move(snapshot))
{
    // Calling an empty std::function throws, so the default is put in here and SnapshotPng() can
    // call FSnapshot without a test.
    if (!FSnapshot)
        FSnapshot = [](TVellPage& page) { return page.Thumb(); };
}

void TTemplatePackage::RequireSavedProject()
{
    TVellDocument* document = FManager.VellDocument();
    // Having a file name is not enough: the file must still exist on disk, because WritePackage()
    // copies it from there.
    if (!document || FManager.FileName().isEmpty() || !QFileInfo(FManager.FileName()).isFile())
        throw EIngoreInfoError(SaveFirstText());
    if (document->IsModified() && !FManager.Save())
        throw EIngoreInfoError(SaveFirstText());
}

void TTemplatePackage::CompleteOptions(TTemplateUploadOptions& options, int templateType) const
{
    TVellDocument* document = FManager.VellDocument();
    // Without a document the options stay as the caller passed them, the template type included.
    if (!document)
        return;
    const TVellProjectParams& params = document->ProjectParam().Params;
    options.TemplateType = templateType;
    options.TemplatePlatform = params.VellPlatform;
    // The size is the project's default for new pages; pages with a size of their own do not
    // influence it, and PagesIndex() lists those one by one.
    options.TemplateWidth = params.FDefaultPageSize.width();
    options.TemplateHeight = params.FDefaultPageSize.height();
    options.TemplatePageCount = document->GetAllPageCount();
    options.IsLandscape = params.ScreenOrientation == TVellScreenOrientation::MoLandscape;
}

QString TTemplatePackage::Build()
{
    if (!FManager.VellDocument())
        throw EKarvexError(SaveFirstText());
    // Nothing else may have made the temporary folder yet in this session.
    QDir().mkpath(GetTempFolder());
    // A new GUID in each name keeps one build from overwriting the package of another.
    const QString fileName = GetTempFolder() + "/" + NewGUIDText() + ".zip";
    try {
        WritePackage(fileName);
    } catch (const std::exception& e) {
        // The zip object is a local of WritePackage(), so unwinding has already destroyed it when
        // the unfinished file is removed.
        QFile::remove(fileName);
        TLogger::GetInstance()->Error("Template package: " + QString::fromUtf8(e.what()));
        if (const auto* known = dynamic_cast<const EKarvexError*>(&e))
            throw EKarvexError(known->Message());
        throw EKarvexError(QString::fromUtf8(e.what()));
    }
    return fileName;
}

void TTemplatePackage::WritePackage(const QString& fileName)
{
    // The same list drives the pictures and the index, so each index item has its picture and both
    // follow one order.
    const QList<TVellPage*> pages = TProjectFragment::PagesInPackageOrder(FManager.VellDocument()->MainModule());
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmWrite);
    FManager.Fragment().ExportEveryPageFragment(zip);
    for (TVellPage* page : pages)
        zip.Add(SnapshotPng(*page), "pages/" + page->ID() + ".png", zcDeflate);
    zip.Add(PagesIndex(pages), IndexEntryName, zcDeflate);
    // The file as the last save left it on disk, not the document in memory.
    zip.AddFile(FManager.FileName(), ProjectEntryName, zcDeflate);
    zip.Close();
}

QByteArray TTemplatePackage::SnapshotPng(TVellPage& page) const
{
    const QImage image = FSnapshot(page);
    // A single page without a picture fails the whole package, since the index would otherwise
    // name an entry that is not there.
    if (image.isNull())
        throw EKarvexError(QStringLiteral("No picture of the page \"%1\".").arg(page.Title()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw EKarvexError(QStringLiteral("Cannot store the picture of the page \"%1\".").arg(page.Title()));
    return bytes;
}

QByteArray TTemplatePackage::PagesIndex(const QList<TVellPage*>& pages) const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("pages");
    for (TVellPage* page : pages) {
        TVellPageDocument* content = page->PageDocument();
        pugi::xml_node item = root.append_child("pageitem");
        SetXmlAttrText(item, QStringLiteral("title"), page->Title());
        SetXmlAttrInt(item, QStringLiteral("width"), content->PageSize().width());
        SetXmlAttrInt(item, QStringLiteral("height"), content->PageSize().height());
        // This name has to agree with the one ExportEveryPageFragment() gives the page's fragment
        // in the zip.
        SetXmlAttrText(item, QStringLiteral("filename"), page->ID() + TProjectFragment::FragmentExtension);
        // The name carries no folder, as the index lies in the same one: a page with the ID abc is
        // listed as abc.png while its entry is pages/abc.png.
        SetXmlAttrText(item, QStringLiteral("thumbfile"), page->ID() + ".png");
        SetXmlAttrBool(item, QStringLiteral("islandscape"),
                       content->ScreenOrientation() == TVellScreenOrientation::MoLandscape);
    }
    return TVellAbstractPageDocument::DocumentBytes(doc);
}
