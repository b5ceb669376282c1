/*
 * Reads, writes and rebuilds the index that tells, for each target page, which components on which
 * pages link to it. ReadParams fills the index from its stored entry, or has RebuildLinkSources
 * derive it from the pages' own links when the entry is absent or too old. WriteParams saves the
 * index again, leaving out pages without records. Records are kept per target, whereas a rebuild
 * walks the sources, so each link found there is filed under the page it points to.
 */
#include "model/document/UVellComLinkSourceWrapper.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QMetaEnum>

#include <cassert>

const QString CurrentLinkSourceVersion = QStringLiteral("1.02");

namespace {

// Beyond this many records per page on average the entry is judged damaged
// and dropped, so that the next open rebuilds it from the pages.
const int MaxRecordsPerNode = 30;

// Appends the pages below root depth first, each before its own descendants; nodes that are not
// pages are not collected but are still searched.
void CollectPages(TVellAbstractNode* root, QList<TVellAbstractPage*>& pages)
{
    for (TVellAbstractNode* node : root->AllNodeItems()) {
        if (auto* page = dynamic_cast<TVellAbstractPage*>(node))
            pages.append(page);
        CollectPages(node, pages);
    }
}

// The trash and the masters are included, so links from pages there are also found in a rebuild
// and their records are written.
QList<TVellAbstractPage*> AllPagesAndMasters(const TVellAbstractDocument& document)
{
    QList<TVellAbstractPage*> pages;
    CollectPages(document.MainModule(), pages);
    CollectPages(document.TrashModule(), pages);
    CollectPages(document.MasterModule(), pages);
    return pages;
}

QString LinkTypeName(TVellComLinkType type)
{
    return QString::fromLatin1(QMetaEnum::fromType<TVellComLinkType>().valueToKey(int(type)));
}

TVellComLinkType ReadLinkType(pugi::xml_node element)
{
    const QByteArray name = GetXmlAttrText(element, QStringLiteral("comLinkType"), QString()).toLatin1();
    bool ok = false;
    const int value = QMetaEnum::fromType<TVellComLinkType>().keyToValue(name.constData(), &ok);
    // A missing or unknown type name is read as a plain page link, so the record is kept rather
    // than refused.
    return ok && !name.isEmpty() ? TVellComLinkType(value) : TVellComLinkType::cltPageLink;
}

// The source is set before the component, so a record being filled never
// looks new and the target page is not marked modified by reading.
void AddRecord(TVellComLinkSources& sources, const QString& sourcePageID, const QString& comID, TVellComLinkType type)
{
    TVellComLinkSource* record = sources.CreateComLinkSource();
    record->SetSourcePageID(sourcePageID);
    record->SetComID(comID);
    record->SetComLinkType(type);
}

} // namespace

TVellComLinkSourceWrapper::TVellComLinkSourceWrapper(TVellAbstractDocument* document) : FDocument(document)
{
    assert(document);
}

void TVellComLinkSourceWrapper::ReadParams(QIODevice* stream)
{
    if (!stream) {
        RebuildLinkSources();
        return;
    }
    const auto doc = ParseEntry(*stream, QStringLiteral("entry \"Config/ComLinkSource.xml\""));
    const pugi::xml_node root = doc->document_element();
    const QString version = GetXmlAttrText(root, QStringLiteral("version"), QStringLiteral("1.0"));
    // A root without a version counts as 1.0, which is below 1.02, so such an entry is discarded
    // and the index rebuilt.
    if (CompareVersionText(version, CurrentLinkSourceVersion) < 0) {
        RebuildLinkSources();
        return;
    }
    TSuspendNotificationScope suspend(FDocument);
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (element.type() == pugi::node_element)
            ReadTarget(element);
    }
}

void TVellComLinkSourceWrapper::ReadTarget(pugi::xml_node element)
{
    const QString id = GetXmlAttrText(element, QStringLiteral("ID"), QString());
    TVellAbstractPage* target = FDocument->FindPageByID(id);
    if (!target)
        target = FDocument->FindMasterByID(id);
    // Records of a target that is neither a page nor a master in the document are passed over, and
    // reading goes on with the next element.
    if (!target)
        return;
    TVellComLinkSources& sources = FDocument->LinkSources(target);
    for (pugi::xml_node link = element.first_child(); link; link = link.next_sibling()) {
        if (link.type() != pugi::node_element)
            continue;
        AddRecord(sources, GetXmlAttrText(link, QStringLiteral("sourcePageID"), QString()),
                  GetXmlAttrText(link, QStringLiteral("comID"), QString()), ReadLinkType(link));
    }
    sources.CheckAndCleanEqualLinkSource();
}

void TVellComLinkSourceWrapper::RebuildLinkSources()
{
    TSuspendNotificationScope suspend(FDocument);
    // Starts empty for each rebuild, so afterwards it lists just the pages whose links could not
    // be read this time.
    FUnreadPages.clear();
    for (TVellAbstractPage* source : AllPagesAndMasters(*FDocument)) {
        const auto addRecord = [this, source](const QString& comID, pugi::xml_node link) {
            const QString targetID = GetXmlAttrText(link, QStringLiteral("targetPageID"), QString());
            TVellPage* target = FDocument->FindPageByID(targetID);
            if (!target)
                return;
            TVellComLinkSources& sources = FDocument->LinkSources(target);
            AddRecord(sources, source->ID(), comID, TVellComLinkType::cltPageLink);
            sources.CheckAndCleanEqualLinkSource();
        };
        try {
            // A loaded page is walked in memory, because LoadPage took its entry out of the store
            // and the DOM may hold newer edits. Only pages without content in memory are parsed
            // from the store.
            if (TVellAbstractPageDocument* content = source->LoadedContent())
                content->TraversalAllLink(addRecord);
            else
                TraverseStoredLinks(*source, addRecord);
        } catch (const EPlainError& e) {
            // One unreadable page does not stop the rebuild: it is logged and remembered, and
            // records already added from it stay.
            TLogger::GetInstance()->Warn("Links of " + source->ID() + " not read: " + e.Message());
            FUnreadPages << source;
        }
    }
}

// The links of a page as stored: parsed for the walk and dropped, the page
// stays unloaded.
void TVellComLinkSourceWrapper::TraverseStoredLinks(TVellAbstractPage& page, const TVellLinkTraversalProc& proc)
{
    IDocumentDataStore& store = FDocument->DataStore();
    const QString path = page.GetPath();
    // A page with neither loaded content nor an entry contributes no links, which is not treated
    // as an error.
    if (!store.IsExist(path))
        return;
    const auto doc = TVellAbstractPageDocument::ParseDocument(store.LoadResource(path), QStringLiteral("entry ") + path);
    TVellAbstractPageDocument::TraverseLinks(*doc, proc);
}

void TVellComLinkSourceWrapper::WriteParams(QIODevice& stream)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("LinkSources");
    SetXmlAttrText(root, QStringLiteral("version"), CurrentLinkSourceVersion);
    int nodeCount = 0;
    int recordCount = 0;
    for (TVellAbstractPage* page : AllPagesAndMasters(*FDocument)) {
        // Counted before the check for records, so pages without any still raise the limit tested
        // at the end.
        ++nodeCount;
        TVellComLinkSources* sources = FDocument->FindLinkSources(page);
        if (!sources || sources->Count() == 0)
            continue;
        // Done before counting and writing, so that the total and the output both reflect the
        // cleaned list.
        sources->CheckAndCleanEqualLinkSource();
        recordCount += sources->Count();
        pugi::xml_node target = root.append_child("page");
        SetXmlAttrText(target, QStringLiteral("ID"), page->ID());
        for (const auto& record : sources->ComLinkSources()) {
            pugi::xml_node link = target.append_child("linkSource");
            SetXmlAttrText(link, QStringLiteral("sourcePageID"), record->SourcePageID());
            SetXmlAttrText(link, QStringLiteral("comID"), record->ComID());
            SetXmlAttrText(link, QStringLiteral("comLinkType"), LinkTypeName(record->ComLinkType()));
        }
    }
    // With 10 pages the limit is 300 records: 300 are saved and 301 raise. The product is taken in
    // 64 bits so it cannot overflow int, and the test comes before SaveEntry, so nothing has been
    // written to the stream when it raises.
    if (qint64(nodeCount) * MaxRecordsPerNode < recordCount)
        throw EIngoreInfoError(QStringLiteral("trigger raise exception not save com link source."));
    SaveEntry(doc, stream);
}
