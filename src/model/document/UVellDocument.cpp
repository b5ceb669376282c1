/*
 * Opens and saves a whole project: an archive with an XML index, a content entry for each page or
 * master, images and configuration. Opening builds the node tree from the index and copies the
 * content entries into a data store, so that pages can be read after the archive is closed. Saving
 * writes page content, then a new index and the configuration entries. FDocumentStrategy is the
 * archive, worked on between its BeforeSave and AfterSave; FDocumentDataStore lives on between
 * them. When a save fails, modified flags, pending removals and the image list are put back.
 */
#include "model/document/UVellDocument.h"
#include "model/document/UVellLostMasters.h"
#include "base/core/NestingLimits.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellComLinkSourceWrapper.h"
#include "model/document/UVellConfigWrapper.h"
#include "model/document/UVellDeletedDataWrapper.h"
#include "model/document/UVellDocumentPageDataManagement.h"
#include "model/document/UVellDocumentReader.h"
#include "model/document/UVellImagesWrapper.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellNodeTreeWrapper.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellParamWrapper.h"
#include "model/document/UZipEntryLimits.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QFile>

#include <utility>

namespace {

// The index and the page files have versions of their own: IndexVersion is compared with
// ProjectParam().Version, PageVersion with PageParam().Version. If either is older in the file, a
// read-write open depends on a registered upgrader.
const QString IndexVersion = QStringLiteral("2.9");
const QString PageVersion = QStringLiteral("5.0");
const QString PreviewEntry = QStringLiteral("Config/Preview.xml");
const QString ColorsEntry = QStringLiteral("Config/Colors.xml");
const QString LinkSourceEntry = QStringLiteral("Config/ComLinkSource.xml");

// One upgrader serves all documents. The function-local static is made on first use, so
// registering from another file's static initialiser works too; until then the pointer is null and
// callers must test it.
std::shared_ptr<IVellDocumentUpgrader>& Upgrader()
{
    static std::shared_ptr<IVellDocumentUpgrader> upgrader;
    return upgrader;
}

bool IsContentNode(const TVellAbstractNode* node)
{
    return node->NodeDataType() == TNodeDataType::ndtPageData
        || node->NodeDataType() == TNodeDataType::ndtMasterPageData;
}

// Visits a node before its children. The root itself is left out, so callers that need it must
// handle it themselves, as ResetAllNodeModified does.
void WalkAll(TVellAbstractNode* root, const std::function<void(TVellAbstractNode*)>& proc)
{
    for (TVellAbstractNode* child : root->AllNodeItems()) {
        proc(child);
        WalkAll(child, proc);
    }
}

// Runs its action when the scope ends, however it ends.
class TFinally {
public:
    explicit TFinally(std::function<void()> action) : FAction(std::move(action)) {}
    // The action must not throw: a destructor is noexcept by default, so an exception leaving it
    // would end the program. Copying is disabled because a copy would run the action twice.
    ~TFinally() { FAction(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    std::function<void()> FAction;
};

QByteArray ContentBytes(TVellAbstractPageDocument& content)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    content.SaveToStream(buffer);
    return buffer.data();
}

QString NodeLabel(const TVellAbstractNode* node)
{
    // The two-argument arg() fills both places in one pass, so a title that contains "%2" is shown
    // as it is; chained calls would put the ID there.
    return QStringLiteral("\"%1\" (%2)").arg(node->Title(), node->ID());
}

// The whole page tree is built from the index, so an index far larger than
// any project keeps (a few kilobytes of a zip can inflate to many megabytes)
// is refused before it is inflated: in the user's words, then the archive's.
// The file is at fault, not the program: the user is told, nothing reported.
QByteArray LoadIndexBytes(IDocumentStrategy& strategy, const QString& name)
{
    try {
        return strategy.LoadResource(name);
    } catch (const EZipEntryTooLarge& e) {
        throw EIngoreInfoError(MessageFormat(TVellMessageID::msgProjectIndexTooLarge,
                                             {QString::number(TZipEntryLimits::IndexCap / (1024 * 1024))}) +
                               QStringLiteral("\r\n") + e.Message());
    }
}

// The link index is only a record of what the pages hold: an entry that
// fails its check or is no well-formed XML is rebuilt from the pages, as a
// missing one is, and the user hears that it was. The project then counts
// as changed, so that a save, or the question on closing, mends the file.
// Returns whether it was rebuilt.
bool ReadLinkSourceEntry(IDocumentStrategy& strategy, TVellComLinkSourceWrapper& links, QStringList& notices)
{
    try {
        // An entry that is merely outdated is rebuilt by the wrapper itself without an exception,
        // so it counts as not rebuilt here and draws no notice.
        links.ReadBytes(strategy.LoadResource(LinkSourceEntry));
        return false;
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Warn("Link index rebuilt: " + e.Message());
        links.RebuildLinkSources();
        notices << MessageText(TVellMessageID::msgLinkIndexRebuilt);
        return true;
    }
}

} // namespace

const QString TVellDocument::ImageFolder = QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA");
const QString TVellDocument::ThumbnailFolder = QStringLiteral("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E");
const QString TVellDocument::IndexEntryName = QStringLiteral("Main.vdk");

// Replaces the upgrader of the whole program, not of one document. Passing null removes it, after
// which older projects can be opened only for reading.
void TVellDocument::RegisterUpgrader(std::shared_ptr<IVellDocumentUpgrader> upgrader)
{
    Upgrader() = std::move(upgrader);
}

TVellDocument::TVellDocument()
    : FDeletedNodes(std::make_unique<TVellDeletedNodesModule>())
{
    FImageList = std::make_unique<TDocumentImageList>();
    FMainModule = std::make_unique<TVellMainModule>(this, NewGUIDText());
    FMainTrashModule = std::make_unique<TVellMainTrashModule>(this, NewGUIDText());
    FMainMasterModule = std::make_unique<TVellMainMasterModule>(this, NewGUIDText());
    // A document not read from a file is in the current format from the start, so neither
    // IsNeedUpgradePageData nor IsNeedUpdateIndexData asks for an upgrade.
    PageParam().Version = PageVersion;
    PageParam().MinAllowVersion = PageVersion;
    ProjectParam().Version = IndexVersion;
    ProjectParam().MinAllowVersion = IndexVersion;
    ProjectParam().ID = NewGUIDText();
    PreviewParam().Version = QStringLiteral("1.0");
    // The handler captures this, so the destructor has to take it away.
    PreviewParam().OnChange = [this](TVellPreviewParam*) { OnPreviewParamChange(); };
    ColorParams().Version = QStringLiteral("1.0");
    TProjectManagerFactory& factory = TProjectManagerFactory::CurrentFactory();
    FDocumentStrategy = factory.CreateDocumentStrategy();
    FDocumentDataStore = factory.CreateDocumentProxy();
}

TVellDocument::~TVellDocument()
{
    // Cleared first, as the handler would reach for FMainModule while it is being destroyed.
    // FLostMasters goes next because it was given a reference to this document.
    PreviewParam().OnChange = nullptr;
    FLostMasters.reset();
    // The bookkeeping must not call back into a half-destroyed document.
    if (IDocumentPageDataManagement* management = PageDataManagement())
        management->RegisterCleanPageDataEvent(nullptr);
    FPreviousModified.clear();
    FMainModule.reset();
    FMainTrashModule.reset();
    FMainMasterModule.reset();
    FImageList->Clear();
    FXmlDocument.reset();
}

// A preview setting belongs to no page, so the main module carries the mark. Marks set while
// "Config/Preview.xml" is read are wiped by ResetAllNodeModified at the end of Open.
void TVellDocument::OnPreviewParamChange()
{
    if (CanUpdate() && FMainModule)
        FMainModule->SetIsModified(true);
}

void TVellDocument::SetDocumentStatus(TDocumentStatus value)
{
    // The status moves only out of dsNormal or back to it: while dsOpening is set, a request for
    // dsSaving is ignored. An operation must therefore return to dsNormal on failure too, or later
    // ones could not show their own status.
    if (value == TDocumentStatus::dsNormal || FDocumentStatus == TDocumentStatus::dsNormal)
        FDocumentStatus = value;
}

bool TVellDocument::IsNeedUpdateIndexData() const
{
    return CompareVersionText(ProjectParam().Version, IndexVersion) < 0;
}

bool TVellDocument::IsNeedUpgradePageData() const
{
    // Looks at the version in memory, which StampCurrentVersions does not change. The cast is only
    // there to reach the non-const accessor.
    return CompareVersionText(const_cast<TVellDocument*>(this)->PageParam().Version, PageVersion) < 0;
}

void TVellDocument::ApplyFileNameAsTitle(const QString& name)
{
    TVellProjectParam& param = ProjectParam();
    // An empty name, as passed by Open(fileName), keeps the title from the index, and so does a
    // name equal to Filename_2_2_8_version. Otherwise that field is cleared and the title goes to
    // the parameters and to the main module as well: InternalWrite copies the module's title back,
    // so changing the parameters alone would be undone at the next save.
    if (name.isEmpty() || name == param.Title || name == param.Filename_2_2_8_version)
        return;
    param.Filename_2_2_8_version.clear();
    param.Title = name;
    FMainModule->SetTitle(name);
}

// Goes through the main tree, then the trash, then the masters. Modules are walked through but not
// passed on; the static_cast relies on the IsContentNode test before it.
void TVellDocument::ForEachContentNode(const std::function<void(TVellAbstractPage*)>& proc) const
{
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(FMainModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainTrashModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainMasterModule.get())}) {
        WalkAll(root, [&proc](TVellAbstractNode* node) {
            if (IsContentNode(node))
                proc(static_cast<TVellAbstractPage*>(node));
        });
    }
}

QStringList TVellDocument::ContentEntryNames() const
{
    QStringList names;
    ForEachContentNode([&names](TVellAbstractPage* page) { names << page->GetPath(); });
    return names;
}

// Searches the trash and the masters as well, but not the three root modules themselves. The walk
// goes on after a match, and the test of found keeps the first one.
TVellAbstractNode* TVellDocument::FindAnyNodeByID(const QString& id) const
{
    TVellAbstractNode* found = nullptr;
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(FMainModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainTrashModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainMasterModule.get())}) {
        WalkAll(root, [&found, &id](TVellAbstractNode* node) {
            if (!found && node->ID() == id)
                found = node;
        });
    }
    return found;
}

// ---- Open.

void TVellDocument::Open(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EIngoreInfoError(MessageText(TVellMessageID::msgProjectReadFileError) + "\n" + file.errorString());
    // The file closes when this function returns, so pages read later depend on their entries
    // having been copied to the data store by then.
    Open(file, TDocumentOpenMode::omRead, QString());
}

// The archive is open between BeforeSave and AfterSave, which serve reading as well as saving; the
// modified marks are settled after it is closed. If BeforeSave fails, only the status is put back
// and AfterSave is not called.
void TVellDocument::Open(QIODevice& stream, TDocumentOpenMode openMode, const QString& fileName)
{
    FOpenMode = openMode;
    // Reset before reading, so that PageContentRead passes no page to a repair made for the
    // earlier content.
    FLostMasters.reset();
    SetDocumentStatus(TDocumentStatus::dsOpening);
    try {
        FDocumentStrategy->BeforeSave(&stream, openMode);
    } catch (...) {
        SetDocumentStatus(TDocumentStatus::dsNormal);
        throw;
    }
    try {
        DoOpen(fileName);
        FDocumentStrategy->AfterSave();
    } catch (...) {
        try {
            FDocumentStrategy->AfterSave();
        } catch (...) {
            // The first error is the one to report.
        }
        FXmlDocument.reset();
        SetDocumentStatus(TDocumentStatus::dsNormal);
        // The inner handler has ended by now, so this rethrows the error that brought us here, not
        // one from the second AfterSave.
        throw;
    }
    SetDocumentStatus(TDocumentStatus::dsNormal);
    // Must come before the next steps: it clears the marks of the whole tree, and those for
    // emptied pages and a rebuilt link index have to survive.
    ResetAllNodeModified();
    MarkEmptiedPages();
    // Reading the flag also clears it, so the next open does not inherit it.
    if (std::exchange(FLinkIndexRebuilt, false))
        NoteUnrecordedChange(FMainModule.get());
    if (FDocumentType == TDocumentType::dtNormal) {
        FLostMasters = std::make_unique<TLostMasterRepair>(*this);
        FLostMasters->Start();
    }
}

void TVellDocument::DoOpen(const QString& fileName)
{
    FOpenNotices.clear();
    IDocumentPageDataManagement* management = PageDataManagement();
    const TPageDataManagementWorkerMode oldMode = management->GetWorkerMode();
    management->SetWorkerMode(TPageDataManagementWorkerMode::wmManualManagement);
    bool upgradeNeeded = false;
    // Set up before the reading begins, so a failed open gets its worker mode back as well. It
    // captures upgradeNeeded by reference because ReadIndex sets it later.
    TFinally restore([&] {
        management->SetWorkerMode(oldMode);
        if (upgradeNeeded && UpdateNotify())
            UpdateNotify()->EndUpdate();
        FIsUpgradingPages = false;
    });
    LoadIndexDocument();
    QStringList upgradedIDs;
    {
        // Frees the index tree as soon as the nodes are built from it, before the entries are
        // copied, so the two are not held in memory together.
        TFinally freeIndex([this] { FXmlDocument.reset(); });
        ReadIndex(fileName, upgradeNeeded, upgradedIDs);
    }
    // The data store must be filled before the next two steps: CreateMissingPageContents looks for
    // the entries there, and the link rebuild reads unloaded pages from it.
    CopyEntriesToDataStore();
    CreateMissingPageContents();
    ReadConfigEntries();
    LoadUpgradedPages(upgradedIDs);
    if (FOpenMode == TDocumentOpenMode::omReadWrite)
        DoOpenAfterSaveAllPageToDataStore();
}

void TVellDocument::LoadIndexDocument()
{
    if (!FDocumentStrategy->IsExist(IndexEntryName))
        throw EPlainError(QStringLiteral("Project Main.vdk file not exists."));
    const QByteArray bytes = LoadIndexBytes(*FDocumentStrategy, IndexEntryName);
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer parses its own copy, so bytes may go when the function ends while the document
    // lives on.
    const pugi::xml_parse_result parsed = doc->load_buffer(bytes.constData(), size_t(bytes.size()));
    // A damaged index would open as a half-empty project; refuse it instead.
    if (!parsed)
        throw EKarvexError(QStringLiteral("The project index Main.vdk is damaged (%1 at byte %2); the project was not opened.")
                               .arg(QString::fromUtf8(parsed.description()))
                               .arg(parsed.offset));
    if (!doc->document_element() || QString::fromUtf8(doc->document_element().name()) != QLatin1String("project"))
        throw EKarvexError(QStringLiteral("The project index Main.vdk has no \"project\" element; the project was not opened."));
    // Comes before ReadIndex, whose wrappers build the node tree from this document. FXmlDocument
    // is set only after this last check, so a refused index never gets there.
    CheckXmlNesting(*doc, QStringLiteral("The project index Main.vdk"));
    FXmlDocument = std::move(doc);
}

void TVellDocument::ReadIndex(const QString& fileName, bool& upgradeNeeded, QStringList& upgradedIDs)
{
    pugi::xml_node root = FXmlDocument->document_element();
    const bool writable = FOpenMode == TDocumentOpenMode::omReadWrite;
    // The upgrader comes first because it is given the XML to change, and the parameter wrappers
    // must read the result.
    if (writable && Upgrader())
        Upgrader()->UpgradeProjectIndex(*FXmlDocument, *FDocumentStrategy, FDocumentType, FOpenMode, fileName);
    TVellPageParamWrapper(&PageParam(), root).ReadParams();
    TVellProjectParamWrapper(&ProjectParam(), root).ReadParams();
    if (FDocumentType == TDocumentType::dtNormal)
        SetCurrentProjectType(ProjectParam().ProjectType);
    if (writable) {
        upgradeNeeded = IsNeedUpgradePageData();
        // A read-only open takes an old project as it is. Here the test also lets UpgradePageData
        // use Upgrader() without checking it for null.
        if ((upgradeNeeded || IsNeedUpdateIndexData()) && !Upgrader())
            throw EKarvexError(QStringLiteral("This project was made by an older version whose files this build cannot "
                                              "convert; it can only be opened for reading."));
        if (CompareVersionText(ProjectParam().Version, IndexVersion) != 0
            || CompareVersionText(PageParam().Version, PageVersion) != 0)
            StampCurrentVersions();
        // Still sees the old page version, since stamping changed the XML and not PageParam();
        // otherwise the page files would be left unconverted.
        upgradedIDs = UpgradePageData();
    }
    if (IsTeamProject())
        TVellEnterpriseInfoWrapper(&EnterpriseParams(), root).ReadParams();
    // The image list has to be read before the trees, because attach is called while their nodes
    // are read.
    ReadImagesIndex();
    auto attach = [this](const QString& key, TVellAbstractPage* node) { AttachImageToNode(key, node); };
    TVellMainDataWrapper(this, root).ReadParams(attach);
    FMainModule->SetTitle(ProjectParam().Title);
    TVellMainRecoveryDataWrapper(this, root).ReadParams(attach);
    TVellMasterDataWrapper(this, root).ReadParams(attach);
    FMainMasterModule->SetIsModified(false);
    TVellDeletedDataWrapper(this, root).ReadParams();
    // Comes after SetTitle, so that a given file name wins over the title from the index; a team
    // project keeps its own title.
    if (!IsTeamProject())
        ApplyFileNameAsTitle(fileName);
}

// Writes the current versions into the index XML, adding missing elements and attributes, and puts
// the result into the archive at once. PageParam() and ProjectParam() keep the versions they were
// read with.
void TVellDocument::StampCurrentVersions()
{
    pugi::xml_node root = FXmlDocument->document_element();
    pugi::xml_node params = FindOrCreateXmlChild(root, QStringLiteral("params"));
    pugi::xml_node pageParam = FindOrCreateXmlChild(params, QStringLiteral("pageParam"));
    pugi::xml_node projectParam = FindOrCreateXmlChild(params, QStringLiteral("projectParam"));
    auto set = [](pugi::xml_node node, const char* name, const QString& value) {
        pugi::xml_attribute attr = node.attribute(name);
        if (!attr)
            attr = node.append_attribute(name);
        attr.set_value(value.toUtf8().constData());
    };
    set(pageParam, "version", PageVersion);
    set(pageParam, "minAllowVersion", PageVersion);
    set(projectParam, "version", IndexVersion);
    set(projectParam, "minAllowVersion", IndexVersion);
    AddIndexEntry();
}

// Returns the IDs that LoadUpgradedPages then loads, or an empty list when the page files are
// current.
QStringList TVellDocument::UpgradePageData()
{
    if (!IsNeedUpgradePageData())
        return {};
    // Must be set before the first report, as ReportUpgradeProgress stays silent without it.
    // DoOpen resets it, on failure too.
    FIsUpgradingPages = true;
    if (IDocumentUpdateNotify* notify = UpdateNotify()) {
        notify->PrepareUpdate(CompareVersionText(PageParam().Version, QStringLiteral("3.1")) < 0);
        notify->StartUpdate();
    }
    // Archives up to and including project version 1.5 go through this extra conversion first; 1.6
    // goes straight to UpgradeAllPageFiles.
    if (CompareVersionText(ProjectParam().Version, QStringLiteral("1.5")) <= 0)
        Upgrader()->ConvertOldArchivePages(*FDocumentStrategy);
    return Upgrader()->UpgradeAllPageFiles(*FDocumentStrategy, [this](int total, int current) {
        ReportUpgradeProgress(0, total, current);
    });
}

void TVellDocument::CopyEntriesToDataStore()
{
    const QString imagePrefix = ImageFolder;
    for (const QString& name : FDocumentStrategy->GetFileNames()) {
        // The index was read into its XML document already: a copy here
        // would inflate it a second time and hold it twice for nothing.
        if (name.startsWith(imagePrefix, Qt::CaseInsensitive) || name.compare(IndexEntryName, Qt::CaseInsensitive) == 0)
            continue;
        // An entry is taken over still compressed where the archive can hand it out that way,
        // which saves inflating content that may not be looked at; otherwise it is inflated and
        // added as plain bytes.
        TZipRawEntry packed;
        if (FDocumentStrategy->LoadPackedResource(name, packed))
            FDocumentDataStore->AddPackedResource(name, packed);
        else
            FDocumentDataStore->AddResource(name, FDocumentStrategy->LoadResource(name));
    }
}

// A page the index lists without its content entry opens empty, so that the
// rest of the project stays within reach; the user is told which pages,
// and they stay marked until a save writes them (MarkEmptiedPages).
void TVellDocument::CreateMissingPageContents()
{
    FEmptiedPageIDs.clear();
    QStringList labels;
    ForEachContentNode([this, &labels](TVellAbstractPage* page) {
        if (FDocumentDataStore->IsExist(page->GetPath()))
            return;
        page->CreateNew();
        // Only the ID is kept here: a mark set now would be wiped by ResetAllNodeModified, so
        // MarkEmptiedPages sets it afterwards.
        FEmptiedPageIDs.insert(page->ID());
        labels << NodeLabel(page);
    });
    if (!labels.isEmpty())
        FOpenNotices << MessageFormat(TVellMessageID::msgMissingPageContentOpenedEmpty,
                                      {labels.join(QStringLiteral(", "))});
}

// Reading clears every mark; the pages made empty hold what the file does
// not, and closing without a save must ask.
void TVellDocument::MarkEmptiedPages()
{
    if (FEmptiedPageIDs.isEmpty())
        return;
    ForEachContentNode([this](TVellAbstractPage* page) {
        if (FEmptiedPageIDs.contains(page->ID())) {
            // The mark brings the page into the list made by InternalExtractSaveNodes, so the next
            // save writes its empty content; the root is marked along with it.
            NoteUnrecordedChange(page);
            NoteUnrecordedChange(page->RootNode());
        }
    });
    FEmptiedPageIDs.clear();
}

void TVellDocument::ReadConfigEntries()
{
    // A missing entry leaves the settings as they were. A damaged colour is not caught here and
    // stops the open, unlike a damaged link index, which can be made again from the pages.
    if (FDocumentStrategy->IsExist(PreviewEntry))
        TVellPreviewParamWrapper(&PreviewParam()).ReadBytes(FDocumentStrategy->LoadResource(PreviewEntry));
    if (FDocumentStrategy->IsExist(ColorsEntry))
        TVellColorParamWrapper(&ColorParams()).ReadBytes(FDocumentStrategy->LoadResource(ColorsEntry));
    if (FDocumentType != TDocumentType::dtNormal || FOpenPlatform != TDocumentOpenPlatform::opDesktop)
        return;
    TVellComLinkSourceWrapper links(this);
    // A missing entry is rebuilt through the null stream, without a notice and without marking the
    // project as changed; only a damaged one sets FLinkIndexRebuilt.
    if (FDocumentStrategy->IsExist(LinkSourceEntry))
        FLinkIndexRebuilt = ReadLinkSourceEntry(*FDocumentStrategy, links, FOpenNotices);
    else
        links.ReadParams(nullptr);
    if (links.UnreadPages().isEmpty())
        return;
    QStringList names;
    for (const TVellAbstractPage* page : links.UnreadPages())
        names << NodeLabel(page);
    FOpenNotices << MessageFormat(TVellMessageID::msgUnreadPagesLeftUnread,
                                  {QString::number(names.size()), names.join(QStringLiteral(", "))});
}

void TVellDocument::LoadUpgradedPages(const QStringList& ids)
{
    int loaded = 0;
    for (const QString& id : ids) {
        TVellAbstractNode* node = FindNodeByID(id);
        if (!node)
            node = FindMasterByID(id);
        // An ID may name a page or a master, so both have been searched. One that names neither is
        // logged and skipped without counting as loaded, which is why the closing report is needed
        // to bring the phase to its end.
        if (!node || !IsContentNode(node)) {
            TLogger::GetInstance()->Warn("page id = " + id + " does not exist.");
            continue;
        }
        static_cast<TVellAbstractPage*>(node)->LoadPage();
        ReportUpgradeProgress(2, int(ids.size()), ++loaded);
    }
    ReportUpgradeProgress(2, 1, 1);
}

void TVellDocument::DoOpenAfterSaveAllPageToDataStore()
{
    int total = 0;
    ForEachContentNode([&total](TVellAbstractPage* page) {
        if (page->NodeDataType() == TNodeDataType::ndtPageData)
            ++total;
    });
    // Masters are stored but not counted. In a project with masters and no pages, a total of 0
    // would be reported as 100 percent at the first master; 1 keeps the phase at 0 until the
    // closing report.
    total = qMax(total, 1);
    int step = 0;
    ForEachContentNode([&](TVellAbstractPage* page) {
        if (page->NodeDataType() == TNodeDataType::ndtPageData)
            ++step;
        if (page->IsLoaded()) {
            // Store first, then recycle: RecyclePage unloads the page, and content held only in
            // memory would be lost the other way round.
            SavePageToDataStore(page, false);
            page->RecyclePage();
        }
        ReportUpgradeProgress(3, total, step);
    });
    ReportUpgradeProgress(3, 1, 1);
}

void TVellDocument::ResetAllNodeModified()
{
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(FMainModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainTrashModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainMasterModule.get())}) {
        // Reading a node sets its title, which counts as a change made around
        // the history; a node just read holds nothing unsaved.
        WalkAll(root, [](TVellAbstractNode* node) {
            node->SetIsModified(false);
            node->SetIsSpecialModified(false);
        });
        // WalkAll leaves out the root, so it is reset separately.
        root->SetIsModified(false);
        root->SetIsSpecialModified(false);
    }
}

void TVellDocument::ReportUpgradeProgress(int phase, int total, int current)
{
    // Tested before the listener is looked up, so a wrong phase raises even when nobody follows
    // the progress.
    if (phase < 0 || phase > 3)
        throw EPlainError(QStringLiteral("UnKnown Error."));
    IDocumentUpdateNotify* notify = UpdateNotify();
    if (!notify || !FIsUpgradingPages)
        return;
    // Worked out in 64 bits, as current * 100 would overflow an int from about 21.5 million on. A
    // total of 0 counts as done.
    const int percent = total == 0 ? 100 : int(qint64(current) * 100 / total);
    // base is where a phase begins on the overall scale and share is how much of it the phase
    // covers, so each base is the sum of the shares before it. Half of phase 2 gives 70 + int(50 *
    // 0.15) = 77, and its end gives 85, where phase 3 starts.
    static const int base[] = {0, 52, 70, 85};
    static const double share[] = {0.52, 0.18, 0.15, 0.15};
    const int overall = base[phase] + int(percent * share[phase]);
    notify->ProgressUpdate(phase == 0 ? TDocumentUpdateEventType::etDocumentUpgradeData
                                      : TDocumentUpdateEventType::etDocumentReadData,
                           overall);
}

// ---- Pages and the data store.

void TVellDocument::SavePageDataToStore(TVellAbstractPage* page)
{
    // The bookkeeping unloads the page after this: its content must be safe first.
    if (!page || !page->IsLoaded())
        return;
    SavePageToDataStore(page, false);
    page->RecyclePage();
}

void TVellDocument::PageContentRead(TVellAbstractPage* page, const QByteArray& stored)
{
    // A page read while the project is saved stays unchecked: a master added
    // then would be named by the index but missing from the archive.
    if (FLostMasters && page && FDocumentStatus == TDocumentStatus::dsNormal)
        FLostMasters->PageRead(*page, stored);
}

void TVellDocument::CheckUnreadPages()
{
    // Does nothing for a document without a repair object, which Open creates for normal projects
    // alone.
    if (FLostMasters)
        FLostMasters->Finish();
}

void TVellDocument::SavePageToDataStore(TVellAbstractPage* page, bool refuseLoaded)
{
    if (!page || !page->IsLoaded())
        return;
    if (refuseLoaded)
        throw EKarvexError(QStringLiteral("The page %1 is loaded and cannot be put into the data store.").arg(NodeLabel(page)));
    TVellAbstractPageDocument* content = page->LoadedContent();
    if (!content)
        return;
    // Set up before RebuildPageImages, so the paths of the page in memory come back even if the
    // rebuild or the storing fails halfway.
    TFinally restorePaths([this, page] { RestorePageImagePaths(page); });
    RebuildPageImages(page);
    FDocumentDataStore->AddResource(page->GetPath(), ContentBytes(*content));
}

void TVellDocument::RemoveNodeData(const QString& id, bool alsoFromDataStore)
{
    // Pages and masters lie in different folders, and the ID does not tell which. For the ID "7",
    // "VBX/7.vbx" is tried in the archive, and if it is not there "Master/7.vbx" is taken. The
    // path chosen this way is used for the data store as well.
    QString dataPath = QStringLiteral("VBX/") + id + QStringLiteral(".vbx");
    if (!FDocumentStrategy->IsExist(dataPath))
        dataPath = QStringLiteral("Master/") + id + QStringLiteral(".vbx");
    const QString thumbPath = ThumbnailFolder + "/" + id + QStringLiteral(".png");
    for (const QString& path : {dataPath, thumbPath}) {
        FDocumentStrategy->RemoveResource(path);
        if (alsoFromDataStore)
            FDocumentDataStore->RemoveResource(path);
    }
}

// ---- Write.

void TVellDocument::Write(QIODevice& stream, bool IsAlwaySave, bool IsUpdateModified)
{
    // Pages not read yet are written as they were stored; those the save
    // itself reads are mended first, and all of them once a master was made.
    if (FLostMasters)
        FLostMasters->BeforeWrite();
    // The nodes are collected after BeforeWrite has run, so pages it has marked as modified are
    // among them.
    InternalWrite(stream, IsAlwaySave, false, InternalExtractSaveNodes(IsAlwaySave), IsUpdateModified);
}

// Modules are collected too: InternalWrite saves no content for them, but ClearSavedModifiedFlags
// has to note and clear their flags. The three root modules are not in the list.
TVellNodeList TVellDocument::InternalExtractSaveNodes(bool isAll) const
{
    TVellNodeList nodes;
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(FMainModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainTrashModule.get()),
                                    static_cast<TVellAbstractNode*>(FMainMasterModule.get())}) {
        WalkAll(root, [&nodes, isAll](TVellAbstractNode* node) {
            if (isAll || node->IsModified())
                nodes << node;
        });
    }
    return nodes;
}

void TVellDocument::InternalWrite(QIODevice& stream, bool IsAlwaySave, bool isExtractOnly, const TVellNodeList& nodes,
                                  bool IsUpdateModified)
{
    FOpenMode = TDocumentOpenMode::omReadWrite;
    SetDocumentStatus(TDocumentStatus::dsSaving);
    // This and the image list are copied before anything is changed. The handler below puts both
    // back, so that the next save finds the same removals and images.
    const QStringList removedItems = RemoveItems();
    const TDocumentImageList images = *FImageList;
    // Forgets the nodes of an earlier save, whose flags must not come back if this one fails.
    FPreviousModified.clear();
    try {
        FDocumentStrategy->BeforeSave(&stream, TDocumentOpenMode::omReadWrite);
        for (TVellAbstractNode* node : nodes)
            if (IsContentNode(node))
                SavePage(static_cast<TVellAbstractPage*>(node), IsAlwaySave);
        // Without IsUpdateModified the flags, the pending removals and the image list stay as they
        // are, so a later save still has the same work to do.
        if (IsUpdateModified) {
            ClearSavedModifiedFlags(nodes);
            for (const QString& id : removedItems)
                RemoveNodeData(id, true);
            RemoveItems().clear();
            // Has to precede WriteIndex, which lists the images from FImageList; the index would
            // otherwise still name those dropped here.
            CleanupUnusedImages();
        }
        // The main module holds the title that counts, while WriteIndex reads it from
        // ProjectParam().
        ProjectParam().Title = FMainModule->Title();
        WriteIndex(isExtractOnly);
        if (!isExtractOnly)
            WriteConfigEntries();
        FDocumentStrategy->AfterSave();
    } catch (...) {
        try {
            FDocumentStrategy->AfterSave();
        } catch (...) {
            // The first error is the one to report.
        }
        FOpenMode = TDocumentOpenMode::omRead;
        SetDocumentStatus(TDocumentStatus::dsNormal);
        // The next save must do the same work again.
        RemoveItems() = removedItems;
        *FImageList = images;
        // Changes no flag when the failure came before ClearSavedModifiedFlags, as no ID had been
        // noted by then.
        RestoreBeforeSaveNodeModified();
        throw;
    }
    // FPreviousModified stays: the owner may still fail to put the archive in
    // place and then restores the flags.
    FOpenMode = TDocumentOpenMode::omRead;
    SetDocumentStatus(TDocumentStatus::dsNormal);
}

void TVellDocument::SavePage(TVellAbstractPage* page, bool IsAlwaySave)
{
    SavePageThumb(page);
    // Keys go into the stored content; the page in memory keeps file paths.
    TFinally restorePaths([this, page] {
        if (page->IsLoaded())
            RestorePageImagePaths(page);
    });
    // Must come before WritePageContent, which serialises a loaded page with the image values it
    // holds at that moment.
    SavePageImages(page, IsAlwaySave);
    WritePageContent(page);
}

// Takes the content from the loaded page if there is one, else from the data store, and if that
// entry cannot be inflated, carries it over still packed. A page that was not opened is thus saved
// without being loaded.
void TVellDocument::WritePageContent(TVellAbstractPage* page)
{
    const QString path = page->GetPath();
    if (page->IsLoaded() && page->LoadedContent()) {
        FDocumentStrategy->AddResource(path, ContentBytes(*page->LoadedContent()));
        return;
    }
    // Stops the whole save rather than write an index that names a page without content.
    if (!FDocumentDataStore->IsExist(path))
        throw EKarvexError(QStringLiteral("The content of %1 cannot be found; the project was not saved.").arg(NodeLabel(page)));
    QByteArray bytes;
    try {
        bytes = FDocumentDataStore->LoadResource(path);
    } catch (const EZipException& damaged) {
        // One page that cannot be read must not keep the rest from being
        // saved: it goes on as it was stored, neither mended nor lost.
        TZipRawEntry stored;
        // Without a packed copy there is nothing to carry over, and throw passes on the original
        // EZipException.
        if (!FDocumentDataStore->PackedResource(path, stored))
            throw;
        TLogger::GetInstance()->Warn("Page kept as stored: " + NodeLabel(page) + ": " + damaged.Message());
        FDocumentStrategy->AddRawResource(path, stored);
        return;
    }
    FDocumentStrategy->AddResource(path, bytes);
}

void TVellDocument::ClearSavedModifiedFlags(const TVellNodeList& nodes)
{
    for (TVellAbstractNode* node : nodes) {
        // A full save passes unmodified nodes too. They are not noted, or
        // RestoreBeforeSaveNodeModified would mark them as modified.
        if (!node->IsModified())
            continue;
        // Notes the ID and not the pointer, since the flags may be restored after the save has
        // ended; a node no longer found is then skipped.
        FPreviousModified << node->ID();
        node->SetIsModified(false);
        node->SetIsSpecialModified(false);
    }
    FMainModule->SetIsModified(false);
    FMainMasterModule->SetIsModified(false);
    FMainTrashModule->SetIsModified(false);
    // The same moment for the histories: undoing past this save must show
    // the page modified again, whichever command saved.
    MarkHistoriesSaved();
}

void TVellDocument::RestoreBeforeSaveNodeModified()
{
    // Quietly: a restored flag must not draw a new random code.
    SuspendNotification();
    // Notification starts again even if setting a flag throws.
    TFinally restart([this] { RestartNotification(); });
    for (const QString& id : FPreviousModified) {
        if (TVellAbstractNode* node = FindAnyNodeByID(id)) {
            node->SetIsModified(true);
            node->SetIsSpecialModified(true);
        }
    }
    if (!FPreviousModified.isEmpty()) {
        FMainModule->SetIsModified(true);
        FMainMasterModule->SetIsModified(true);
    }
    // Emptied, so that a second call does not mark nodes that were saved in the meantime.
    FPreviousModified.clear();
}

void TVellDocument::WriteIndex(bool isExtractOnly)
{
    (void)isExtractOnly; // the upload form of a team index is made by the team synchronisation
    // Held in the member because AddIndexEntry serialises it from there; freeIndex drops it at the
    // end, also when a wrapper throws.
    FXmlDocument = std::make_unique<pugi::xml_document>();
    TFinally freeIndex([this] { FXmlDocument.reset(); });
    pugi::xml_node root = CreateIndexDocument(*FXmlDocument, ProjectParam().ID, ProjectParam().Title,
                                              PreviewParam().Version, ColorParams().Version);
    // Appended now, so that it stands ahead of sections the wrappers add below; its values are
    // written near the end.
    if (IsTeamProject())
        root.append_child("enterprise");
    TVellPageParamWrapper(&PageParam(), root).WriteParams();
    TVellProjectParamWrapper(&ProjectParam(), root).WriteParams();
    TVellMainDataWrapper(this, root).WriteParams();
    TVellMainRecoveryDataWrapper(this, root).WriteParams();
    TVellMasterDataWrapper(this, root).WriteParams();
    TVellDeletedDataWrapper(this, root).WriteParams();
    TVellImagesWrapper(FImageList.get(), root).WriteParams();
    if (IsTeamProject())
        TVellEnterpriseInfoWrapper(&EnterpriseParams(), root).WriteParams();
    AddIndexEntry();
}

// Needs FXmlDocument to be set, so StampCurrentVersions and WriteIndex call it while the index is
// in memory.
void TVellDocument::AddIndexEntry()
{
    FDocumentStrategy->AddResource(IndexEntryName, TVellAbstractPageDocument::DocumentBytes(*FXmlDocument));
}

void TVellDocument::WriteConfigEntries()
{
    FDocumentStrategy->AddResource(PreviewEntry, TVellPreviewParamWrapper(&PreviewParam()).WriteBytes());
    FDocumentStrategy->AddResource(ColorsEntry, TVellColorParamWrapper(&ColorParams()).WriteBytes());
    QByteArray links;
    try {
        // The bytes are made in full before the link entry in the archive is touched. The limit
        // grows with the project: with 10 pages and masters together, 300 records are written and
        // 301 are refused.
        links = TVellComLinkSourceWrapper(this).WriteBytes();
    } catch (const EIngoreInfoError&) {
        // Too many records to be worth keeping: the next open rebuilds them.
        FDocumentStrategy->RemoveResource(LinkSourceEntry);
        return;
    }
    FDocumentStrategy->AddResource(LinkSourceEntry, links);
}
