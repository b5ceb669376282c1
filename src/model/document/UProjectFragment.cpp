/*
 * Copies parts of the open project into a temporary fragment document and writes that as an
 * archive, or reads such an archive and copies its nodes into the project. Both ways clone pages
 * under new IDs and masters under their old ones, then re-point links through a map of old to new
 * page IDs. The map has to be read while the clone batch is open, and links can be re-pointed only
 * once the copies are in place. FLeftOut carries the pages to skip from ExportReadableNodes into
 * the copying steps.
 */
#include "model/document/UProjectFragment.h"

#include "model/document/UDrawablePage.h"

#include "base/core/FileUtils.h"
#include "base/core/Error.h"
#include "base/core/SystemUtils.h"
#include "base/web/UVellLoggers.h"
#include "base/core/Logger.h"
#include "base/utils/UFileDialogService.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UAlert.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

const QString TProjectFragment::FragmentExtension = QStringLiteral(".vx");

namespace {

const QString FragmentPageVersion = QStringLiteral("5.0");
const QString EveryPageExportError = QStringLiteral("#导出项目失败。");

bool IsPage(const TVellAbstractNode* node)
{
    // Null and master pages give false; callers rely on this before they cast a node to TVellPage.
    return node && node->NodeDataType() == TNodeDataType::ndtPageData;
}

bool IsMobileOrPad(TVellPlatform platform)
{
    // The two count as one family: their fragments may be exchanged, and their page sizes are
    // adapted by the same rule.
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

QString PlatformDisplayName(TVellPlatform platform)
{
    switch (platform) {
    case TVellPlatform::MtMobile:
        return MessageText(TVellMessageID::msgMobile);
    case TVellPlatform::MtPad:
        return QStringLiteral("Pad");
    case TVellPlatform::MtWeb:
        return MessageText(TVellMessageID::msgWeb);
    case TVellPlatform::MtDesktop:
        return QStringLiteral("Desktop");
    case TVellPlatform::MtBlank:
        return QStringLiteral("Blank");
    case TVellPlatform::MtCustom:
        return QStringLiteral("Custom");
    }
    return {};
}

// Master IDs survive an import unchanged and name archive entries, so a
// fragment from elsewhere must not smuggle path syntax in through them.
bool IsSafeNodeID(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

// The worker status for one operation; psNormal again on every way out.
class TWorkingScope {
public:
    explicit TWorkingScope(TProjectManager& manager) : FManager(manager)
    {
        // The earlier status is not kept, so scopes must not be nested: the end of the inner one
        // would report psNormal while the outer still works.
        FManager.SetWorkerStatus(TWorkerStatus::psWorking);
    }
    ~TWorkingScope() { FManager.SetWorkerStatus(TWorkerStatus::psNormal); }

private:
    TProjectManager& FManager;
};

// Copies out of the open project into a fragment must not reach the page
// tree, which shows the project only.
class TQuietScope {
public:
    explicit TQuietScope(TVellAbstractDocument& document) : FDocument(document) { FDocument.SuspendNotification(); }
    ~TQuietScope() { FDocument.RestartNotification(); }

private:
    TVellAbstractDocument& FDocument;
};

// The clone batch of the document copied from records each copied page's
// new ID. Masters are copied outside it: a master keeps its ID, and the
// batch would take the original for the copy and re-point the original's
// links at pages of the other document.
class TCloneBatchScope {
public:
    explicit TCloneBatchScope(TVellAbstractDocument& document) : FDocument(document)
    {
        // The batch belongs to the document copied from, not the one that receives the copies.
        FDocument.CloneHubs().BeforeClone();
    }
    ~TCloneBatchScope() { FDocument.CloneHubs().AfterClone(); }

private:
    TVellAbstractDocument& FDocument;
};

// Old page ID -> copy's ID for every page below the sources, as the open
// clone batch of their document recorded them.
QHash<QString, QString> CopiedPageIDs(TVellAbstractDocument& source, const TVellNodeList& sources)
{
    QHash<QString, QString> oldToNew;
    for (TVellAbstractNode* node : sources)
        for (TVellAbstractNode* page : node->GetAllNodes(true, {TNodeDataType::ndtPageData})) {
            const QString newID = source.CloneHubs().NewIDOf(page->ID());
            // A page without a new ID, such as a left-out page or a subpage of a shallow copy,
            // gets no entry, and links to it keep their target.
            if (!newID.isEmpty() && newID != page->ID())
                oldToNew.insert(page->ID(), newID);
        }
    return oldToNew;
}

std::unique_ptr<TVellAbstractNode> CheckedClone(TVellAbstractNode& node, bool isDeep, bool isChangeID)
{
    std::unique_ptr<TVellAbstractNode> copy = node.Clone(isDeep, isChangeID);
    // Turning a null clone into an exception lets callers use the result unchecked and stops the
    // operation instead of dropping a node silently.
    if (!copy)
        throw EPlainError(QStringLiteral("Cannot copy \"%1\".").arg(node.Title()));
    return copy;
}

// A copied master still lists the pages of the project it came from.
void RelinkMasters(TVellAbstractDocument& document)
{
    // Stale entries are cleaned first; then each page of this document is refreshed against the
    // masters it uses.
    for (TVellAbstractNode* node : document.MasterModule()->NodeItems())
        if (auto* master = dynamic_cast<TVellMasterPage*>(node))
            master->CleanupPageReferences();
    for (TVellPage* page : document.GetAllPages())
        document.RefreshMasterReferenceInPage(page);
}

QString ExpandFromDocuments(const QString& name)
{
    // A relative name is taken from the documents folder, not the working directory: "work/a.vx"
    // becomes work/a.vx below that folder. An absolute name is just tidied.
    if (QFileInfo(name).isAbsolute())
        return QDir::cleanPath(name);
    const QString documents = DocumentsFolder();
    return QDir::cleanPath(QDir(documents).absoluteFilePath(name));
}

QString AskImportFile(const QString& filter)
{
    return FileDialogService().GetOpenFileName(filter);
}

} // namespace

// Rewrites the links inside the copies and records each one at its target page. With oldToNew
// holding A to X, a link to A is changed to X and X gets a record naming the linking page. Call it
// after all copies have been added to the document, since targets are looked up there by ID.
void RepointCopiedLinks(TVellAbstractDocument& document, const TVellNodeList& copies,
                        const QHash<QString, QString>& oldToNew)
{
    for (TVellAbstractNode* copy : copies)
        for (TVellAbstractNode* node :
             copy->GetAllNodes(true, {TNodeDataType::ndtPageData, TNodeDataType::ndtMasterPageData})) {
            // The type filter admits just pages and master pages, which makes the static cast
            // valid.
            auto* page = static_cast<TVellAbstractPage*>(node);
            page->AbstractPageDocument()->TraversalAllLink([&](const QString& comID, pugi::xml_node link) {
                QString target = GetXmlAttrText(link, QStringLiteral("targetPageID"), QString());
                // A target outside the map was not copied and keeps its ID; on import it may still
                // name a page the project already has.
                if (oldToNew.contains(target)) {
                    target = oldToNew.value(target);
                    SetXmlAttrText(link, QStringLiteral("targetPageID"), target);
                }
                TVellAbstractPage* targetPage = document.FindPageByID(target);
                if (!targetPage)
                    targetPage = document.FindMasterByID(target);
                // With no such page in this document the link stays in the content as it is, but
                // nothing is recorded.
                if (!targetPage)
                    return;
                TVellComLinkSource* record = document.LinkSources(targetPage).CreateComLinkSource();
                record->SetComID(comID);
                record->SetSourcePageID(page->ID());
            });
        }
}

// The manager is held by reference and must outlive this object. The file dialog is a replaceable
// function, so an import can run without the real one.
TProjectFragment::TProjectFragment(TProjectManager& manager) : FManager(manager), FOpenFileDialog(AskImportFile) {}

TVellDocument& TProjectFragment::OpenDocument() const
{
    TVellDocument* document = FManager.VellDocument();
    // Raising here lets the other methods work with a reference and leave out their own check for
    // a closed project.
    if (!document)
        RaiseUnknownError();
    return *document;
}

std::unique_ptr<TVellDocument> TProjectFragment::NewFragmentDocument() const
{
    TVellDocument& source = OpenDocument();
    auto fragment = std::make_unique<TVellDocument>();
    fragment->SetDocumentType(TDocumentType::dtFragment);
    fragment->ShareStoredArchive(source);
    fragment->PageParam().Version = FragmentPageVersion;
    fragment->PageParam().MinAllowVersion = FragmentPageVersion;
    // The params travel with the fragment because an import compares its platform and page size
    // with those of the receiving project.
    fragment->ProjectParam().Params = source.ProjectParam().Params;
    fragment->PreviewParam().Assign(source.PreviewParam());
    fragment->ProjectParam().Title = source.ProjectParam().Title;
    fragment->MainModule()->SetTitle(source.ProjectParam().Title);
    return fragment;
}

// ---- Export.

void TProjectFragment::ExportFragment()
{
    IProjectDisplay* display = FManager.Display();
    if (!display)
        return;
    // Edits still held by the editor are written into the document first; otherwise the export
    // would carry the page as it was before them.
    FManager.Events()->DoProjectPageChangeEvent(display->GetCurrentOpenPage(), TPageChangeMode::PmOnlySave);
    display->RefreshSelectedPages();
    const TVellNodeList selection = display->GetSelectedPages();
    // The first selected node names the file. With nothing selected the dialog opens without a
    // proposal, and ExportFragmentThrowError refuses the empty selection later.
    const QString proposed = selection.isEmpty() ? QString() : selection.first()->Title() + FragmentExtension;
    QString fileName = FileDialogService().GetSaveFileName(proposed, QStringLiteral("(*.vx)"));
    if (fileName.trimmed().isEmpty())
        return;
    fileName = ExpandFromDocuments(fileName);
    // "a.VX" is kept, "a" becomes "a.vx" and "a.vd" becomes "a.vd.vx".
    if (!fileName.endsWith(FragmentExtension, Qt::CaseInsensitive))
        fileName += FragmentExtension;
    // Asked after the folder and extension are settled, so the question is about the file that
    // will be written.
    if (!MayReplaceFile(fileName))
        return;
    try {
        ExportFragmentThrowError(fileName);
        FManager.PromptAlert()->Alert(MessageText(TVellMessageID::msgProjectFragmentExportSuccess));
    } catch (const EKarvexError& e) {
        // An EKarvexError carries text meant for the user and is shown as it is; other exceptions
        // are reported with the file name and shown as a general failure.
        FManager.PromptAlert()->Alert(e.Message());
    } catch (const std::exception& e) {
        TVellLogger::PostReport(QString::fromUtf8(e.what()), QStringLiteral("TProjectFragment.ExportFragment"),
                                fileName);
        FManager.PromptAlert()->Alert(MessageText(TVellMessageID::msgFragmentExportFailure));
    }
}

void TProjectFragment::ExportFragmentThrowError(const QString& fileName)
{
    TWorkingScope working(FManager);
    IProjectDisplay* display = FManager.Display();
    if (!display)
        RaiseUnknownError();
    display->UpdatePageItemIndex();
    display->RefreshSelectedPages();
    const TVellNodeList selection = display->GetSelectedPages();
    // Both are checked again because this method can be called without the dialog, and the
    // selection was just refreshed.
    if (fileName.trimmed().isEmpty() || selection.isEmpty())
        RaiseUnknownError();
    QStringList pages;
    // The archive is complete in memory before the disk is touched, so a failed copy leaves the
    // target file alone.
    const QByteArray bytes = ExportNodes(selection, true, &pages);
    // Missing parent folders are created too; a folder that already exists counts as success.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw EKarvexError(QStringLiteral("Cannot create the folder of %1.").arg(fileName));
    // Through a checked file beside the target: a failed write leaves
    // neither a partial fragment nor a damaged older one.
    TProjectManager::WriteFileSafely(fileName, bytes, {}, pages);
}

QByteArray TProjectFragment::ExportNodes(const TVellNodeList& selection, bool isDeep, QStringList* contentEntries)
{
    if (selection.isEmpty())
        RaiseUnknownError();
    TVellDocument& source = OpenDocument();
    // Each node must hang below the main module, so masters and nodes of another document are
    // refused before anything is copied.
    for (TVellAbstractNode* node : selection)
        if (!node || node->RootNode() != source.MainModule())
            RaiseUnknownError();

    std::unique_ptr<TVellDocument> fragment = NewFragmentDocument();
    const bool isWholeProject = selection.size() == 1 && selection.first() == source.MainModule();
    // The main module itself is not cloned, since the fragment has its own: selecting a root with
    // three children gives those three as sources.
    const TVellNodeList sources = isWholeProject ? source.MainModule()->NodeItems() : selection;
    QHash<QString, QString> oldToNew;
    {
        TQuietScope quiet(source);
        {
            TCloneBatchScope batch(source);
            for (TVellAbstractNode* node : sources)
                CopyNodeInto(*node, *fragment, isDeep);
            // Read inside the inner block, because the batch ends at its brace.
            oldToNew = CopiedPageIDs(source, sources);
        }
        CopySelectionMasters(*fragment, sources);
    }
    // Masters are included because they can hold links to the copied pages as well.
    RepointCopiedLinks(*fragment, fragment->MainModule()->NodeItems() + fragment->MasterModule()->NodeItems(),
                       oldToNew);
    RelinkMasters(*fragment);
    // The names are taken from the finished fragment, so they describe the same content as the
    // bytes returned below.
    if (contentEntries)
        *contentEntries = fragment->ContentEntryNames();
    return WholeArchive(*fragment);
}

void TProjectFragment::CopySelectionMasters(TVellDocument& fragment, const TVellNodeList& sources)
{
    TVellDocument& source = OpenDocument();
    for (TVellAbstractNode* node : sources) {
        // CopyMastersBelow does not look at the node itself, so a selected page is handled here
        // first.
        if (IsPage(node))
            CopyMastersOfPage(source, *static_cast<TVellPage*>(node), fragment);
        CopyMastersBelow(source, *node, fragment);
    }
}

void TProjectFragment::CopyNodeInto(TVellAbstractNode& node, TVellDocument& fragment, bool isDeep)
{
    // One deep clone does the whole subtree while nothing is left out. Otherwise the tree is
    // walked, because a deep clone could not omit a page in its middle.
    if (FLeftOut.isEmpty() || !isDeep)
        fragment.MainModule()->AddNode(CheckedClone(node, isDeep, true), true, true);
    else
        CopyReadableInto(node, *fragment.MainModule());
}

// Node by node, so that a page left out does not take its subpages along:
// they go under its parent.
void TProjectFragment::CopyReadableInto(TVellAbstractNode& node, TVellAbstractNode& parent)
{
    // For a left-out page the target stays the parent: if A is left out of M and has subpage B,
    // B's copy goes directly under M.
    TVellAbstractNode* target = &parent;
    if (!FLeftOut.contains(&node)) {
        std::unique_ptr<TVellAbstractNode> copy = CheckedClone(node, false, true);
        // The raw pointer is taken before the move, which empties the unique_ptr; the children
        // still need it as their parent.
        target = copy.get();
        parent.AddNode(std::move(copy), true, true);
    }
    for (TVellAbstractNode* child : node.NodeItems())
        CopyReadableInto(*child, *target);
}

// Tests each page at and below the sources, puts the failing ones into FLeftOut and returns their
// quoted titles for the user. The log gets the ID and the cause.
QStringList TProjectFragment::FindUnreadablePages(const TVellNodeList& sources)
{
    QStringList labels;
    for (TVellAbstractNode* node : sources)
        for (TVellAbstractNode* page : node->GetAllNodes(true, {TNodeDataType::ndtPageData})) {
            try {
                // An EPlainError marks just this page as unreadable and the search goes on;
                // exceptions of other types reach the caller.
                DrawablePage::Check(*static_cast<TVellAbstractPage*>(page));
            } catch (const EPlainError& e) {
                TLogger::GetInstance()->Warn("Left out of the export: " + page->ID() + ": " + e.Message());
                FLeftOut.insert(page);
                labels << QStringLiteral("\"%1\"").arg(page->Title());
            }
        }
    return labels;
}

QByteArray TProjectFragment::ExportReadableNodes(const TVellNodeList& nodes, QStringList& leftOut)
{
    TVellDocument& source = OpenDocument();
    // Resolves a whole-project selection as ExportNodes does, so the pages tested are those about
    // to be copied.
    const bool isWholeProject = nodes.size() == 1 && nodes.first() == source.MainModule();
    FLeftOut.clear();
    leftOut = FindUnreadablePages(isWholeProject ? source.MainModule()->NodeItems() : nodes);
    try {
        const QByteArray bytes = ExportNodes(nodes, true);
        // The set holds raw node pointers for this one export; left filled, it would make a later
        // ExportNodes skip pages.
        FLeftOut.clear();
        return bytes;
    } catch (...) {
        FLeftOut.clear();
        throw;
    }
}

void TProjectFragment::CopyMastersOfPage(TVellAbstractDocument& source, TVellPage& page, TVellDocument& fragment) const
{
    // The masters are found by reading the page's content, which a left-out page cannot give.
    if (FLeftOut.contains(&page))
        return;
    for (const QString& id : page.PageDocument()->GetAllRefMasterID()) {
        TVellMasterPage* master = source.FindMasterByID(id);
        // A master used by several pages is copied once, and an ID the source no longer knows is
        // passed over without failing the export.
        if (!master || fragment.FindMasterByID(id))
            continue;
        // The ID is kept because the copied pages name their master by it.
        fragment.MasterModule()->AddNode(CheckedClone(*master, false, false), true, true);
    }
}

void TProjectFragment::CopyMastersBelow(TVellAbstractDocument& source, TVellAbstractNode& node,
                                        TVellDocument& fragment) const
{
    for (TVellAbstractNode* page : node.GetAllNodes(false, {TNodeDataType::ndtPageData}))
        if (!page->IsDeleted())
            CopyMastersOfPage(source, *static_cast<TVellPage*>(page), fragment);
}

QByteArray TProjectFragment::WholeArchive(TVellDocument& fragment)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    // Writing to memory leaves the destination to the caller, be it a file or an entry in another
    // archive.
    fragment.Write(buffer, true, true);
    return buffer.data();
}

QList<TVellPage*> TProjectFragment::PagesInPackageOrder(TVellAbstractNode* root)
{
    QList<TVellPage*> pages;
    if (!root)
        return pages;
    for (TVellAbstractNode* child : root->NodeItems()) {
        // Subpages come before their page: for page A with subpages B and C, followed by page D,
        // the order is B, C, A, D. Folders add their pages but are not listed themselves.
        pages << PagesInPackageOrder(child);
        if (IsPage(child))
            pages << static_cast<TVellPage*>(child);
    }
    return pages;
}

void TProjectFragment::ExportEveryPageFragment(TZipFileEx& zip)
{
    try {
        TVellDocument& source = OpenDocument();
        for (TVellPage* page : PagesInPackageOrder(source.MainModule())) {
            // One scope per page, so the status returns to psNormal between two pages.
            TWorkingScope working(FManager);
            // The ID becomes part of an entry name below. One unfit ID ends the whole export, not
            // just that page.
            if (!IsSafeNodeID(page->ID()))
                throw EPlainError("Page ID unfit for an entry name: " + page->ID());
            std::unique_ptr<TVellDocument> fragment = NewFragmentDocument();
            QHash<QString, QString> oldToNew;
            {
                TQuietScope quiet(source);
                {
                    TCloneBatchScope batch(source);
                    // A shallow copy, because each subpage gets an archive of its own.
                    CopyNodeInto(*page, *fragment, false);
                    // Just this page was copied, so the map holds at most its own ID: links to
                    // itself are re-pointed, links to other pages keep the project's IDs.
                    oldToNew = CopiedPageIDs(source, {page});
                }
                CopyMastersOfPage(source, *page, *fragment);
            }
            RepointCopiedLinks(*fragment,
                               fragment->MainModule()->NodeItems() + fragment->MasterModule()->NodeItems(), oldToNew);
            RelinkMasters(*fragment);
            // The entry carries the ID the page has in the project, not the new one of its copy.
            zip.Add(WholeArchive(*fragment), "pages/" + page->ID() + FragmentExtension, zcDeflate);
        }
    } catch (const std::exception& e) {
        // The cause goes to the log alone, and the caller gets one fixed message. Entries added
        // before the failure remain in the zip.
        TLogger::GetInstance()->Error("ExportEveryPageFragment: " + QString::fromUtf8(e.what()));
        throw EKarvexError(EveryPageExportError);
    }
}

// ---- Import.

void TProjectFragment::ImportFragment()
{
    const QString filter = QStringLiteral("(*.vx *.vd);;(*.vx);;(*.vd)");
    // An unset dialog function acts like a cancelled dialog.
    const QString filePath = FOpenFileDialog ? FOpenFileDialog(filter) : QString();
    if (filePath.trimmed().isEmpty())
        return;
    if (!QFileInfo(filePath).isFile()) {
        FManager.PromptAlert()->Alert(MessageText(TVellMessageID::msgFileNotFound));
        return;
    }
    ImportFragment(filePath);
}

bool TProjectFragment::ImportFragment(const QString& filePath)
{
    // A missing file gives false without a message here; the variant with the dialog has already
    // told the user by then.
    if (!QFileInfo(filePath).isFile())
        return false;
    try {
        return ImportFragmentThrowError(filePath);
    } catch (const EKarvexError& e) {
        FManager.PromptAlert()->Alert(e.Message());
    } catch (const std::exception& e) {
        TVellLogger::PostReport(QString::fromUtf8(e.what()), QStringLiteral("TProjectFragment.ImprotFragment"),
                                filePath);
        FManager.PromptAlert()->Alert(MessageText(TVellMessageID::msgFragmentImportFailure));
    }
    // False covers a failure already shown as well as an import the user declined.
    return false;
}

bool TProjectFragment::ImportFragmentThrowError(const QString& filePath)
{
    IProjectDisplay* display = FManager.Display();
    if (!display)
        RaiseUnknownError();
    display->RefreshSelectedPages();
    const TVellNodeList selection = display->GetSelectedPages();
    TVellAbstractNode* target = selection.isEmpty() ? nullptr : selection.first();
    // Asked before the working status and BeforeImportFragment, so a "no" leaves nothing to undo.
    if (!ConfirmImportTarget(target))
        return false;

    TWorkingScope working(FManager);
    // From here each way out must call AfterImportFragment: a declined size question and an
    // exception pass null and an empty list, success passes the real target and nodes.
    display->BeforeImportFragment();
    TVellNodeList added;
    try {
        std::unique_ptr<TVellDocument> fragment = ReadFragment(filePath);
        CheckPlatform(*fragment);
        if (!ConfirmPageSize(*fragment)) {
            display->AfterImportFragment(nullptr, {});
            return false;
        }
        // Sizes are changed in the fragment before cloning, so the pages enter the project with
        // their final size.
        AdaptPageSizes(*fragment);
        added = AddFragmentNodes(*fragment, target);
    } catch (...) {
        display->AfterImportFragment(nullptr, {});
        throw;
    }
    // Masters brought in still list pages of the project they came from. This runs after the new
    // pages have been added.
    for (TVellAbstractNode* node : OpenDocument().MasterModule()->NodeItems())
        if (auto* master = dynamic_cast<TVellMasterPage*>(node))
            master->CleanupPageReferences();
    display->AfterImportFragment(target, added);
    return true;
}

bool TProjectFragment::ConfirmImportTarget(TVellAbstractNode* target) const
{
    // With nothing selected the target is null and raises here; so does a node outside the main
    // module.
    if (!target || target->RootNode() != OpenDocument().MainModule())
        RaiseUnknownError();
    TVellMessageID question;
    // The wording differs because nodes go below a page in one case and into a folder in the
    // other; other node types cannot receive a fragment.
    switch (target->NodeDataType()) {
    case TNodeDataType::ndtPageData:
        question = TVellMessageID::msgProjectFragmentBeforePageChildAlert;
        break;
    case TNodeDataType::ndtModuleData:
    case TNodeDataType::ndtMainModuleData:
        question = TVellMessageID::msgProjectFragmentBeforeFloderChildAlert;
        break;
    default:
        RaiseUnknownError();
    }
    QString text = MessageText(question);
    text.replace(QStringLiteral("%s"), target->Title());
    return TAlert::YesNo(text) == mrYes;
}

std::unique_ptr<TVellDocument> TProjectFragment::ReadFragment(const QString& filePath) const
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(MessageText(TVellMessageID::msgFileNotFound) + " " + file.errorString());
    // The file is read whole and closed, so opening the document for writing works on memory and
    // leaves the file unchanged.
    QByteArray bytes = file.readAll();
    file.close();
    return ReadFragmentBytes(bytes, filePath);
}

// The bytes come by value, so writes through the buffer do not reach the caller's copy. filePath
// serves the log message only.
std::unique_ptr<TVellDocument> TProjectFragment::ReadFragmentBytes(QByteArray bytes, const QString& filePath) const
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    auto fragment = std::make_unique<TVellDocument>();
    fragment->SetDocumentType(TDocumentType::dtFragment);
    // Notifications stay off while the archive loads. On a failure the fragment is destroyed, so
    // they are restarted on success alone.
    fragment->SuspendNotification();
    try {
        fragment->Open(buffer, TDocumentOpenMode::omReadWrite, QString());
    } catch (const EKarvexError&) {
        // Its message is already fit for the user and must not be replaced by the general one
        // below.
        throw;
    } catch (const std::exception& e) {
        // A damaged file is the user's to know about, not a fault to report.
        TLogger::GetInstance()->Error("Import fragment " + filePath + ": " + QString::fromUtf8(e.what()));
        throw EKarvexError(MessageText(TVellMessageID::msgUserLibImportLibFailedHint));
    }
    fragment->RestartNotification();
    fragment->ProjectParam().ProjectType = OpenDocument().ProjectParam().ProjectType;
    // Only master IDs are checked, because pages are given new IDs when they are cloned into the
    // project.
    for (TVellAbstractNode* master : fragment->MasterModule()->AllNodeItems())
        if (!IsSafeNodeID(master->ID()))
            throw EKarvexError(MessageText(TVellMessageID::msgFragmentImportFailure) + " " + master->ID());
    return fragment;
}

void TProjectFragment::CheckPlatform(const TVellDocument& fragment) const
{
    const TVellPlatform current = OpenDocument().ProjectParam().Params.VellPlatform;
    const TVellPlatform imported = fragment.ProjectParam().Params.VellPlatform;
    // A Pad fragment fits a mobile project and the reverse; a desktop fragment in a web project is
    // refused, and the message names the fragment's platform.
    if (current == imported || (IsMobileOrPad(current) && IsMobileOrPad(imported)))
        return;
    QString text = MessageText(TVellMessageID::msgProjectFragmentPlatformNotCompatible);
    text.replace(QStringLiteral("%s"), PlatformDisplayName(imported));
    throw EKarvexError(text);
}

bool TProjectFragment::ConfirmPageSize(const TVellDocument& fragment) const
{
    // Params that fit need no question. Otherwise the user decides, since the import will adapt
    // the pages.
    if (ProjectParamsFit(fragment.ProjectParam().Params, OpenDocument().ProjectParam().Params))
        return true;
    const int answer = TAlert::YesNo(MessageText(TVellMessageID::msgProjectFragmentPageSizeNotEqual));
    return answer == mrYes || answer == mrOk;
}

void TProjectFragment::AdaptPageSizes(TVellDocument& fragment) const
{
    const TVellProjectParams& project = OpenDocument().ProjectParam().Params;
    const QSize projectSize = project.FDefaultPageSize;
    const TVellPlatform platform = fragment.ProjectParam().Params.VellPlatform;
    for (TVellPage* page : fragment.GetAllPages()) {
        TVellPageDocument* content = page->PageDocument();
        content->SetDefaultPageSize(projectSize);
        // For a 360 x 640 project, a page of 320 x 900 in the same orientation becomes 360 x 900.
        // One of 700 x 300 in the other orientation gets the sides swapped and becomes 640 x 360.
        // Height can grow but is not cut, so long pages keep their length.
        if (IsMobileOrPad(platform)) {
            const QSize size = content->PageSize();
            if (content->ScreenOrientation() == project.ScreenOrientation)
                content->SetPageSize({projectSize.width(), std::max(size.height(), projectSize.height())});
            else
                content->SetPageSize({projectSize.height(), std::max(size.height(), projectSize.width())});
        } else if (platform == TVellPlatform::MtCustom) {
            // Custom pages take the project's size in both directions. On the remaining platforms
            // only the default size is set.
            content->SetPageSize(projectSize);
        }
    }
}

// Clones masters, then pages, into the project, re-points their links and announces the pages. It
// returns the top-level copies, which the project owns; the fragment keeps its own nodes.
TVellNodeList TProjectFragment::AddFragmentNodes(TVellDocument& fragment, TVellAbstractNode* target)
{
    TVellDocument& project = OpenDocument();
    TVellNodeList addedMasters;
    TVellNodeList added;
    try {
        for (TVellAbstractNode* master : fragment.MasterModule()->NodeItems()) {
            // The project's own master wins over one with the same ID, and imported pages then use
            // the project's version.
            if (project.FindMasterByID(master->ID()))
                continue;
            std::unique_ptr<TVellAbstractNode> copy = CheckedClone(*master, false, false);
            // Remembered so that the catch block can take out just what this import brought, not a
            // master that was there before.
            addedMasters << copy.get();
            project.MasterModule()->AddNode(std::move(copy), true, true);
        }
        const TVellNodeList sources = fragment.MainModule()->NodeItems();
        QHash<QString, QString> oldToNew;
        {
            // The fragment is the source this time, so the batch and the ID map are its own.
            TCloneBatchScope batch(fragment);
            for (TVellAbstractNode* node : sources) {
                std::unique_ptr<TVellAbstractNode> copy = CheckedClone(*node, true, true);
                added << copy.get();
                target->AddNode(std::move(copy), true, true);
            }
            oldToNew = CopiedPageIDs(fragment, sources);
        }
        // Runs when all copies are in the project, so links between two imported pages find their
        // new targets.
        RepointCopiedLinks(project, addedMasters + added, oldToNew);
        for (TVellAbstractNode* node : added) {
            FManager.Events()->DoProjectPageEvent(node, TVellPageEvent::evtAddPage);
            // Each subpage is announced separately, because the adapter updates the references of
            // just the node it is given.
            for (TVellAbstractNode* page : node->GetAllNodes(false, {TNodeDataType::ndtPageData}))
                FManager.Events()->DoProjectPageEvent(page, TVellPageEvent::evtAddPage);
        }
    } catch (...) {
        // Nothing of a failed import stays, the masters it brought included.
        for (TVellAbstractNode* node : added)
            target->RemoveNode(node, false);
        for (TVellAbstractNode* master : addedMasters)
            project.MasterModule()->RemoveNode(master, false);
        // Passed on after the rollback, so the caller can tell the user and reset the display.
        throw;
    }
    return added;
}

// Imports without any dialog or display call: sizes are adapted unasked and errors go to the
// caller, who also chooses the target.
TVellNodeList TProjectFragment::ImportNodes(const QByteArray& bytes, TVellAbstractNode* target)
{
    if (!target || target->RootNode() != OpenDocument().MainModule())
        RaiseUnknownError();
    TWorkingScope working(FManager);
    std::unique_ptr<TVellDocument> fragment = ReadFragmentBytes(bytes, QStringLiteral("clipboard"));
    CheckPlatform(*fragment);
    AdaptPageSizes(*fragment);
    const TVellNodeList added = AddFragmentNodes(*fragment, target);
    // As after a file import, entries for pages of the other project are cleaned from the masters.
    for (TVellAbstractNode* node : OpenDocument().MasterModule()->NodeItems())
        if (auto* master = dynamic_cast<TVellMasterPage*>(node))
            master->CleanupPageReferences();
    return added;
}

// ---- The manager's accessors.

TProjectFragment& TProjectManager::Fragment()
{
    // Created on first use and then kept, so settings such as a replaced file dialog last between
    // calls.
    if (!FFragment)
        FFragment = std::make_shared<TProjectFragment>(*this);
    return *FFragment;
}

