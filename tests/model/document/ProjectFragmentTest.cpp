// Page fragments between projects, the template package and page properties,
// driven through a project manager with a page tree whose selection the test
// sets.
#include "model/document/UProjectDefaultDocumentStrategy.h"
#include "common/ModifiedMarkAccess.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UProjectPropertities.h"
#include "model/document/UTemplatePackage.h"
#include "model/document/UVellMasterPage.h"
#include "TProjectManagerFixture.h"
#include "DocumentTestSupport.h"

#include "base/utils/UXmlHelpers.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageID.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

using namespace ProjectManagerTest;

namespace {

// Replaces the tree's selection with a list the test sets and records the calls an import makes
// around its work, so that tests can check both what was added and what the tree was told.
class TSelectingTree : public TFakeTree {
public:
    using TFakeTree::TFakeTree;
    TVellNodeList Selected;
    int BeforeImports = 0;
    // One entry for each finished import, in call order: the parent and the nodes added below it.
    // A failed import is recorded with a null parent.
    QList<std::pair<TVellAbstractNode*, TVellNodeList>> AfterImports;

    TVellNodeList GetSelectedPages() override { return Selected; }
    void BeforeImportFragment() override { ++BeforeImports; }
    void AfterImportFragment(TVellAbstractNode* parent, const TVellNodeList& nodes) override
    {
        AfterImports.append({parent, nodes});
    }
};

class TSelectingPanels : public TFakePanelFactory {
public:
    // A QPointer, so it turns null when Qt deletes the tree with its parent widget.
    QPointer<TSelectingTree> Selecting;
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager&, QObject* parent) override
    {
        Selecting = new TSelectingTree(qobject_cast<QWidget*>(parent));
        // The inherited pointer must name the same object, so that helpers of the base fixture and
        // SelTree() act on one tree.
        Tree = Selecting.data();
        return {Selecting.data(), Selecting.data()};
    }
};

// A control that places a master on a page. One arg() call fills both markers: for the ID "7" the
// control is M-7 and its masterID is 7.
QString MasterControl(const QString& masterID)
{
    return QString("<control controlID=\"M-%1\" controlTypeID=\"Master\" masterID=\"%1\"/>").arg(masterID);
}

QString LinkControl(const QString& targetID)
{
    return QString("<control controlID=\"L-%1\"><links><link targetPageID=\"%1\"/></links></control>").arg(targetID);
}

QString ImageControl(const QString& url)
{
    return QString("<control controlID=\"I1\" controlTypeID=\"image\"><URL>%1</URL></control>").arg(url);
}

// Returns the target of the last link visited, or an empty string when the page has none. The
// sample pages hold one link each, so the result is not ambiguous there.
QString LinkTarget(TVellAbstractPage* page)
{
    QString target;
    page->AbstractPageDocument()->TraversalAllLink(
        [&](const QString&, pugi::xml_node link) { target = GetXmlAttrText(link, "targetPageID", ""); });
    return target;
}

// Like LinkTarget, the last URL element wins and a page without one gives an empty string.
QString ImageUrl(TVellAbstractPage* page)
{
    QString url;
    ForEachXmlElement(page->AbstractPageDocument()->ControlsData(), "URL",
                      [&](pugi::xml_node element) { url = QString::fromUtf8(element.text().get()); });
    return url;
}

QStringList Titles(const TVellNodeList& nodes)
{
    QStringList titles;
    for (TVellAbstractNode* node : nodes)
        titles << node->Title();
    return titles;
}

const TNodeDataTypes PagesAndFolders{TNodeDataType::ndtPageData, TNodeDataType::ndtModuleData};

// IDs of pages and folders in traversal order. Tests take this list before an operation and
// compare it afterwards, so a node added, lost or moved to another place in the order shows up.
QStringList Ids(TVellAbstractNode* root)
{
    QStringList ids;
    for (TVellAbstractNode* node : root->GetAllNodes(false, PagesAndFolders))
        ids << node->ID();
    return ids;
}

// Opens a fragment as an ordinary document. The bytes are taken by value because QBuffer needs an
// array it may write to. Buffer and array end with this function, so tests use the returned
// document after its stream is gone.
std::unique_ptr<TVellDocument> OpenArchive(QByteArray bytes)
{
    auto doc = std::make_unique<TVellDocument>();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    doc->Open(buffer, TDocumentOpenMode::omRead, QString());
    return doc;
}

// Lists the names in archive order, which the template package test compares as well as the names
// themselves.
QStringList EntryNames(const QString& fileName)
{
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmRead);
    QStringList names;
    for (int i = 0; i < zip.FileCount(); ++i)
        names << zip.GetFileName(i);
    return names;
}

// Compares the name exactly, case included. A missing entry gives an empty array, the same result
// as an entry without content.
QByteArray Entry(const QString& fileName, const QString& name)
{
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i)
        if (zip.GetFileName(i) == name)
            return zip.Read(i);
    return {};
}

// Font size 14 and "DejaVu Sans" are fixed here, and the page property test repeats them to build
// values equal to the project defaults.
TVellProjectParams Params(TVellPlatform platform, QSize size,
                          TVellScreenOrientation orientation = TVellScreenOrientation::MoPortrait)
{
    TVellProjectParams params;
    params.VellPlatform = platform;
    params.FDefaultPageSize = size;
    params.ScreenOrientation = orientation;
    params.FDefaultFontSize = 14;
    params.FDefaultFontFamily = "DejaVu Sans";
    return params;
}

class ProjectFragmentTest : public TProjectManagerTest {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, so that the panels built there come from the
        // selecting factory.
        Panels = Selecting;
        TProjectManagerTest::SetUp();
    }

    // Valid only once the factory has made the display, and while that tree is alive.
    TSelectingTree& SelTree() { return *Selecting->Selecting; }

    bool CreateWith(const TVellProjectParams& params)
    {
        return Manager->CreateNew(&Parent, &MasterParent, params);
    }

    // Gives the first node with this title, or null. Sample titles are kept distinct so that the
    // first match is the one meant.
    TVellAbstractNode* Find(const QString& title)
    {
        for (TVellAbstractNode* node : Doc().MainModule()->GetAllNodes(false, PagesAndFolders))
            if (node->Title() == title)
                return node;
        return nullptr;
    }

    // Exports the given nodes and returns the full path. The selection stays set afterwards, and a
    // failed export throws through to the test.
    QString Export(const TVellNodeList& selection, const QString& name = "fragment.vx")
    {
        SelTree().Selected = selection;
        Manager->Fragment().ExportFragmentThrowError(Path(name));
        return Path(name);
    }

    // Imports under the main folder of the open project, answering Yes.
    bool ImportUnderRoot(const QString& fileName, std::deque<int> answers = {mrYes, mrYes})
    {
        SelTree().Selected = {Doc().MainModule()};
        // Replaces answers left from an earlier call. The first goes to the import question, the
        // second to the question about differing page sizes, which is asked only when the sizes
        // differ.
        AlertBoxes.MessageAnswers = answers;
        return Manager->Fragment().ImportFragment(fileName);
    }

    // A project of three levels: Home; Second (placing Header, linking to
    // Inner, showing an image) with its child page Child; Folder holding
    // Inner. The master Unused is placed nowhere.
    void BuildSampleProject()
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the pointers set
        // below would stay null.
        ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
        Header = Doc().AddMaster("Header");
        SetContent(Header, "<control controlID=\"H1\" controlTypeID=\"rectangle\"/>");
        Doc().AddMaster("Unused");
        TVellModule* folder = Doc().AddModule(Doc().MainModule(), "Folder");
        Inner = Doc().AddPage(folder, "Inner");
        Second = Doc().AddPage(Doc().MainModule(), "Second");
        Doc().AddPage(Second, "Child");
        ImagePath = TVellDocument::ImageCacheFolder() + "/fragment-image.png";
        ImageBytes = QByteArray("fragment image bytes");
        TestSupport::WriteAll(ImagePath, ImageBytes);
        // Second refers to a master, a page in another folder and an image file, the three kinds
        // of reference an export has to carry along.
        SetContent(Second, MasterControl(Header->ID()) + LinkControl(Inner->ID()) + ImageControl(ImagePath));
        // Written last because it needs the ID of Second. Header now links to the page that places
        // it, so the references form a loop: a copy must renew the link in the master as well as
        // those in pages.
        SetContent(Header, LinkControl(Second->ID()));
    }

    // The expected image key comes from the content and not from the file name: the MD5 sum as 32
    // upper-case hex digits, then the extension, 36 characters in all.
    QString ImageKey() const
    {
        return QString::fromLatin1(QCryptographicHash::hash(ImageBytes, QCryptographicHash::Md5).toHex().toUpper())
            + ".png";
    }

    std::shared_ptr<TSelectingPanels> Selecting = std::make_shared<TSelectingPanels>();
    TVellMasterPage* Header = nullptr;
    TVellPage* Inner = nullptr;
    TVellPage* Second = nullptr;
    QString ImagePath;
    QByteArray ImageBytes;
};

} // namespace

// ---- Export.

TEST_F(ProjectFragmentTest, AFragmentHoldsCopiesOfTheSelectionWithNewIDsAndOnlyTheMastersItsPagesPlace)
{
    BuildSampleProject();
    const QStringList projectIDs = Ids(Doc().MainModule());
    // The parent of Inner is Folder, so a whole folder is exported next to a page.
    const QString file = Export({Second, Inner->ParentNode()});

    auto fragment = OpenArchive(Bytes(file));
    EXPECT_EQ(Titles(fragment->MainModule()->NodeItems()), QStringList({"Second", "Folder"}));
    EXPECT_EQ(fragment->MainModule()->Title(), Doc().ProjectParam().Title);
    for (const QString& id : Ids(fragment->MainModule()))
        EXPECT_FALSE(projectIDs.contains(id)) << id.toStdString();
    ASSERT_EQ(fragment->MasterModule()->ChildCount(), 1);
    // The master keeps its ID while pages get new ones. A later import can therefore recognise a
    // master the project already has.
    EXPECT_EQ(fragment->MasterModule()->NodeItems().first()->ID(), Header->ID());

    auto* secondCopy = static_cast<TVellPage*>(fragment->MainModule()->NodeItems().first());
    // The last top-level node is the copy of Folder, and its first child the copy of Inner.
    TVellAbstractNode* innerCopy = fragment->MainModule()->NodeItems().last()->NodeItems().first();
    // In the project the link names the old ID of Inner. The export must translate it to the new
    // one, or the link would lead out of the fragment.
    EXPECT_EQ(LinkTarget(secondCopy), innerCopy->ID());
    EXPECT_EQ(secondCopy->NodeItems().size(), 1);
    EXPECT_EQ(fragment->ImageList().Keys(), QStringList{ImageKey()});
    // References are keyed by page ID, so the key must be that of the copy too.
    EXPECT_EQ(fragment->FindMasterByID(Header->ID())->PageReferences().keys(), QStringList{secondCopy->ID()});
    EXPECT_EQ(LinkTarget(fragment->FindMasterByID(Header->ID())), secondCopy->ID());
    EXPECT_EQ(LinkTarget(Header), Second->ID()) << "the project's own master keeps its link";
    EXPECT_EQ(fragment->DocumentType(), TDocumentType::dtNormal) << "the type is not stored";
}

TEST_F(ProjectFragmentTest, ExportingTheMainFolderExportsItsTopLevelNodesButNotTheFolderItself)
{
    BuildSampleProject();
    auto fragment = OpenArchive(Bytes(Export({Doc().MainModule()})));
    EXPECT_EQ(Titles(fragment->MainModule()->NodeItems()), Titles(Doc().MainModule()->NodeItems()));
    EXPECT_EQ(fragment->MasterModule()->ChildCount(), 1);
}

TEST_F(ProjectFragmentTest, APageNamingAMissingMasterExportsWithoutIt)
{
    ASSERT_TRUE(Create());
    TVellPage* page = Doc().AddPage(Doc().MainModule(), "Orphan");
    SetContent(page, MasterControl("99999999-9999-9999-9999-999999999999"));
    const QString file = Export({page});
    // Looked at in the archive: opened as a project, the lost master would
    // be made again from the instance.
    for (const QString& name : EntryNames(file))
        EXPECT_FALSE(name.startsWith("Master/")) << name.toStdString();
    auto fragment = OpenArchive(Bytes(file));
    EXPECT_EQ(Titles(fragment->MainModule()->NodeItems()), QStringList{"Orphan"});
}

TEST_F(ProjectFragmentTest, AFailedExportLeavesNoFileAndTheProjectUnchanged)
{
    BuildSampleProject();
    // A plain file stands where the target folder would be, so nothing can be created below it and
    // the export has to fail.
    TestSupport::WriteAll(Path("blocker"), "a file where a folder should be");
    SelTree().Selected = {Second};
    EXPECT_THROW(Manager->Fragment().ExportFragmentThrowError(Path("blocker/out.vx")), EPlainError);
    EXPECT_FALSE(QFileInfo::exists(Path("blocker/out.vx")));
    // An empty selection is refused with an exception as well, again without leaving a file.
    SelTree().Selected = {};
    EXPECT_THROW(Manager->Fragment().ExportFragmentThrowError(Path("none.vx")), EPlainError);
    EXPECT_FALSE(QFileInfo::exists(Path("none.vx")));
    EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
    // Home, Folder and Second. Child and Inner sit one level deeper and are not counted.
    EXPECT_EQ(Doc().MainModule()->ChildCount(), 3);
}

// ---- Import.

TEST_F(ProjectFragmentTest, AnImportedFragmentKeepsContentImagesMastersAndLinksAndSurvivesASave)
{
    BuildSampleProject();
    const QString file = Export({Second, Inner->ParentNode()});
    const QString headerID = Header->ID();
    const QStringList sourceIDs = Ids(Doc().MainModule());

    // Same platform and page size as the source, so the import has no size difference to ask
    // about.
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    QFile::remove(ImagePath); // the image must come from the fragment
    ASSERT_TRUE(ImportUnderRoot(file));
    ASSERT_TRUE(ImportUnderRoot(file)) << "a fragment may be imported again";

    EXPECT_EQ(SelTree().BeforeImports, 2);
    ASSERT_EQ(SelTree().AfterImports.size(), 2);
    EXPECT_EQ(SelTree().AfterImports[0].first, Doc().MainModule());
    EXPECT_EQ(Titles(SelTree().AfterImports[0].second), QStringList({"Second", "Folder"}));
    // The new project's own page plus two nodes from each of the two imports: 1 + 2 + 2 = 5.
    EXPECT_EQ(Titles(Doc().MainModule()->NodeItems()).size(), 5);
    EXPECT_EQ(Doc().MasterModule()->ChildCount(), 1) << "the master is reused on the second import";

    QStringList seen;
    // Checks the IDs against the source project and against one another. The second import of the
    // same file would fail here if the IDs stored in the fragment were taken over as they are.
    for (const QString& id : Ids(Doc().MainModule())) {
        EXPECT_FALSE(sourceIDs.contains(id));
        EXPECT_FALSE(seen.contains(id));
        seen << id;
    }
    const TVellNodeList firstImport = SelTree().AfterImports[0].second;
    auto* second = static_cast<TVellPage*>(firstImport[0]);
    TVellAbstractNode* inner = firstImport[1]->NodeItems().first();
    EXPECT_EQ(LinkTarget(second), inner->ID());
    // The imported link must also be known to the document's search for link sources, not just
    // stand in the page's XML.
    EXPECT_NE(Doc().FindLinkSources(static_cast<TVellAbstractPage*>(inner)), nullptr);
    TVellMasterPage* header = Doc().FindMasterByID(headerID);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->PageReferences().contains(second->ID()));
    // The page comes from the first import, so the second import must not turn the reused master's
    // link to its own copy of Second.
    EXPECT_EQ(LinkTarget(header), second->ID()) << "the master links to the page it came with";
    // One copy of Second from each import places the master.
    EXPECT_EQ(header->PageReferences().size(), 2);
    // Kept as text because opening the saved file replaces the document, and node pointers from
    // before must not be used after it.
    const QString secondID = second->ID();

    Dialogs.Answers.push_back(Path("target.vd"));
    ASSERT_TRUE(Manager->SaveAs());
    ASSERT_TRUE(Open(Path("target.vd")));
    auto* reopened = static_cast<TVellPage*>(Doc().FindPageByID(secondID));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(Doc().ImageList().Keys().contains(ImageKey()));
    // The source image was deleted before the import, so these bytes can only have travelled
    // through the fragment and the saved project.
    EXPECT_EQ(TestSupport::ReadAll(ImageUrl(reopened)), ImageBytes);
    EXPECT_EQ(LinkTarget(Doc().FindMasterByID(headerID)), secondID);
}

TEST_F(ProjectFragmentTest, ImportUnderAPageAsksAboutThatPageAndAddsTheNodesBelowIt)
{
    BuildSampleProject();
    const QString file = Export({Inner});
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    // A page and not a folder is selected, so the imported node must become its child.
    TVellPage* home = Doc().GetFirstPage();
    SelTree().Selected = {home};
    AlertBoxes.MessageAnswers = {mrYes};
    ASSERT_TRUE(Manager->Fragment().ImportFragment(file));
    EXPECT_EQ(Titles(home->NodeItems()), QStringList{"Inner"});
    ASSERT_FALSE(AlertBoxes.Messages.isEmpty());
    EXPECT_TRUE(AlertBoxes.Messages.first().Text.contains("\"" + home->Title() + "\""));
}

TEST_F(ProjectFragmentTest, RefusedOrBrokenImportsChangeNothing)
{
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtWeb, {1200, 800})));
    const QString webFile = Export({Doc().GetFirstPage()}, "web.vx");
    // Begins with the signature of a zip entry, so a look at the first bytes alone would take it
    // for an archive. The import has to fail while reading it.
    TestSupport::WriteAll(Path("broken.vx"), "PK\x03\x04 this is no archive");
    TestSupport::WriteAll(Path("empty.vx"), "");

    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtDesktop, {1440, 900})));
    const QStringList before = Ids(Doc().MainModule());
    // One import that must not go through. An Alert of "*" accepts any alert text except the bare
    // failure message, and other non-empty text must match exactly.
    struct TCase {
        const char* Name;
        QString File;
        std::deque<int> Answers;
        QString Alert; // empty: no alert
    };
    QString platformText = Text(TVellMessageID::msgProjectFragmentPlatformNotCompatible);
    // The alert names the platform of the fragment, which is web, and not that of the open
    // project.
    platformText.replace("%s", Text(TVellMessageID::msgWeb));
    const TCase cases[] = {
        {"other platform", webFile, {mrYes}, platformText},
        {"damaged archive", Path("broken.vx"), {mrYes}, "*"},
        {"empty file", Path("empty.vx"), {mrYes}, "*"},
        {"user says no", webFile, {mrNo}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one project, so records of the case before would spoil the counts below.
        AlertLog().Alerts.clear();
        SelTree().AfterImports.clear();
        EXPECT_FALSE(ImportUnderRoot(c.File, c.Answers));
        EXPECT_EQ(Ids(Doc().MainModule()), before);
        EXPECT_EQ(Doc().MasterModule()->ChildCount(), 0);
        EXPECT_EQ(Manager->WorkerStatus(), TWorkerStatus::psNormal);
        if (c.Alert.isEmpty()) {
            EXPECT_TRUE(AlertLog().Alerts.isEmpty());
            // A refusal by the user is no error, so the checks on the alert and on the tree's
            // failure call do not apply.
            continue;
        }
        ASSERT_EQ(AlertLog().Alerts.size(), 1);
        if (c.Alert != "*") {
            EXPECT_EQ(AlertLog().Alerts.first(), c.Alert);
        }
        EXPECT_NE(AlertLog().Alerts.first(), Text(TVellMessageID::msgFragmentImportFailure))
            << "the reason is told, not a bare failure";
        ASSERT_EQ(SelTree().AfterImports.size(), 1);
        // The null parent tells the tree that nothing was added, yet the call is still made after
        // BeforeImportFragment.
        EXPECT_EQ(SelTree().AfterImports.first().first, nullptr);
    }
}

TEST_F(ProjectFragmentTest, PadPagesAreFittedToAMobileProject)
{
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtPad, {768, 1024})));
    TVellPage* portrait = Doc().GetFirstPage();
    // Taller than either project's default, to show that a fit in width leaves a long page long.
    portrait->PageDocument()->SetPageSize({768, 2000});
    TVellPage* landscape = Doc().AddPage(Doc().MainModule(), "Wide");
    landscape->PageDocument()->SetScreenOrientation(TVellScreenOrientation::MoLandscape);
    landscape->PageDocument()->SetPageSize({1024, 500});
    const QString file = Export({Doc().MainModule()});

    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    ASSERT_TRUE(ImportUnderRoot(file, {mrYes, mrYes}));
    const TVellNodeList added = SelTree().AfterImports.first().second;
    ASSERT_EQ(added.size(), 2);
    TVellPageDocument* tall = static_cast<TVellPage*>(added[0])->PageDocument();
    TVellPageDocument* wide = static_cast<TVellPage*>(added[1])->PageDocument();
    // The width goes from 768 to the project's 375. The height of 2000 already exceeds the
    // project's 667 and stays.
    EXPECT_EQ(tall->PageSize(), QSize(375, 2000));
    // A landscape page swaps the project's measures: its width becomes 667, and its height of 500
    // stays because it is above 375.
    EXPECT_EQ(wide->PageSize(), QSize(667, 500)) << "width from the project's height, height at least its width";
    EXPECT_EQ(tall->DefaultPageSize(), QSize(375, 667));
    EXPECT_EQ(AlertBoxes.Messages.size(), 2) << "the size difference was asked about";
}

TEST_F(ProjectFragmentTest, DecliningTheSizeQuestionImportsNothingQuietly)
{
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtPad, {768, 1024})));
    const QString file = Export({Doc().MainModule()});
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    // Yes to the import, then No to the size question. Stopping there must leave just the
    // project's own page and raise no alert.
    EXPECT_FALSE(ImportUnderRoot(file, {mrYes, mrNo}));
    EXPECT_EQ(Doc().MainModule()->ChildCount(), 1);
    EXPECT_TRUE(AlertLog().Alerts.isEmpty());
}

// ---- Template package.

TEST_F(ProjectFragmentTest, TheTemplatePackageHoldsPageFragmentsSnapshotsTheIndexAndTheSavedFileOnly)
{
    BuildSampleProject();
    // Makes Inner the page that the index has to mark as landscape, against the portrait ones.
    Inner->PageDocument()->SetScreenOrientation(TVellScreenOrientation::MoLandscape);
    Dialogs.Answers.push_back(Path("project.vd"));
    ASSERT_TRUE(Manager->SaveAs());
    // Lies beside the project file. The exact list of entries compared below would reveal it if
    // the whole folder were packed.
    TestSupport::WriteAll(Path("private.txt"), "not for upload");

    QStringList snapshotsTaken;
    // The package gets its page pictures from this callback. A small red image replaces real
    // drawing, and the titles record which pages were asked for and in what order.
    TTemplatePackage package(*Manager, [&](TVellPage& page) {
        snapshotsTaken << page.Title();
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    package.RequireSavedProject();
    const QString zip = package.Build();
    ASSERT_TRUE(QFileInfo(zip).isFile());
    EXPECT_TRUE(zip.startsWith(GetTempFolder()));

    // Depth first, descendants before their node.
    const QStringList order{Doc().GetFirstPage()->Title(), "Inner", "Child", "Second"};
    QStringList ids;
    for (const QString& title : order) {
        ASSERT_NE(Find(title), nullptr) << title.toStdString();
        ids << Find(title)->ID();
    }
    // Entries are grouped by kind: four fragments, then four pictures in the same page order, then
    // the index and the project file, ten in all.
    QStringList expected;
    for (const QString& id : ids)
        expected << "pages/" + id + ".vx";
    for (const QString& id : ids)
        expected << "pages/" + id + ".png";
    expected << "pages/pages.xml" << "data.vd";
    EXPECT_EQ(EntryNames(zip), expected);
    EXPECT_EQ(snapshotsTaken, order);
    // The project goes in byte for byte as it was saved.
    EXPECT_EQ(Entry(zip, "data.vd"), Bytes(Path("project.vd")));

    // Index 3 is Second, which has a child in the project, places a master and so tests both what
    // is left out and what is brought along.
    auto onePage = OpenArchive(Entry(zip, "pages/" + ids[3] + ".vx"));
    EXPECT_EQ(Titles(onePage->MainModule()->NodeItems()), QStringList{"Second"});
    EXPECT_TRUE(onePage->MainModule()->NodeItems().first()->NodeItems().isEmpty()) << "one page, no children";
    // The entry is named after the project's page ID, but the page inside got a new one, as in any
    // export. Match pages to entries by the name.
    EXPECT_NE(onePage->MainModule()->NodeItems().first()->ID(), ids[3]);
    EXPECT_EQ(onePage->MasterModule()->ChildCount(), 1);

    pugi::xml_document index;
    const QByteArray xml = Entry(zip, "pages/pages.xml");
    ASSERT_TRUE(index.load_buffer(xml.constData(), xml.size()));
    QStringList items;
    // Joins the six attributes of an item with spaces, so that one string comparison covers them
    // all.
    for (pugi::xml_node item : index.child("pages").children("pageitem"))
        items << QStringList{GetXmlAttrText(item, "title", ""), GetXmlAttrText(item, "width", ""),
                             GetXmlAttrText(item, "height", ""), GetXmlAttrText(item, "filename", ""),
                             GetXmlAttrText(item, "thumbfile", ""), GetXmlAttrText(item, "islandscape", "")}
                     .join(' ');
    const QSize size = Inner->PageDocument()->PageSize();
    ASSERT_EQ(items.size(), 4);
    // The single argument for %3 fills both file names. They carry no "pages/" prefix, being
    // relative to the index beside them.
    EXPECT_EQ(items[1], QString("Inner %1 %2 %3.vx %3.png True").arg(size.width()).arg(size.height()).arg(ids[1]));
    EXPECT_TRUE(items[3].endsWith(ids[3] + ".png False"));
    // Build leaves the package in the temporary folder, so the test has to delete it.
    QFile::remove(zip);
}

TEST_F(ProjectFragmentTest, AProjectMustBeSavedBeforeItIsPackaged)
{
    ASSERT_TRUE(Create());
    TTemplatePackage package(*Manager);
    try {
        package.RequireSavedProject();
        // FAIL returns from the test at once, so the catch below sees only what
        // RequireSavedProject throws.
        FAIL() << "an unsaved project was packed";
    } catch (const EIngoreInfoError& e) {
        EXPECT_EQ(e.Message(), MessageText(TVellMessageID::msgTemplateUploadSaveFirst));
    }
    TTemplateUploadOptions options;
    // Set directly on the unsaved project, since filling in the options reads the open document
    // and needs no file.
    Doc().ProjectParam().Params = Params(TVellPlatform::MtPad, {768, 1024}, TVellScreenOrientation::MoLandscape);
    package.CompleteOptions(options, 3);
    EXPECT_EQ(options.TemplateType, 3);
    EXPECT_EQ(options.TemplatePlatform, TVellPlatform::MtPad);
    // Width and height are passed on as stored. Landscape does not swap them and is told by its
    // own flag.
    EXPECT_EQ(QSize(options.TemplateWidth, options.TemplateHeight), QSize(768, 1024));
    EXPECT_EQ(options.TemplatePageCount, 1);
    EXPECT_TRUE(options.IsLandscape);
}

// ---- Page properties.

TEST_F(ProjectFragmentTest, PagePropertiesApplyToTheOpenPageOrToAllPagesAndTheProjectDefaults)
{
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    TVellPage* home = Doc().GetFirstPage();
    TVellPage* other = Doc().AddPage(Doc().MainModule(), "Other");
    // Makes sure the default equals the family used below, as the first call depends on there
    // being no difference.
    Doc().ProjectParam().Params.FDefaultFontFamily = "DejaVu Sans";
    // The open page is the target when the second argument is false.
    Tree().OpenedPage = home;
    Events.Log.clear();
    TProjectPropertities props(*Manager);

    TPageProperties same;
    same.PageSize = {375, 667};
    same.FontSize = 14;
    same.FontFamily = "DejaVu Sans";
    // A property is chosen, but its value equals the project default, so there is nothing to do.
    // The result false means that nothing was applied.
    EXPECT_FALSE(props.SetPagePropertites(same, true, {TPageProp::FontFamily})) << "all equal the defaults";
    TPageProperties changed = same;
    changed.PageSize = {400, 900};
    changed.BackgroundColor = 0xFF102030;
    EXPECT_FALSE(props.SetPagePropertites(changed, true, {})) << "nothing chosen";
    EXPECT_TRUE(Events.Log.isEmpty());

    EXPECT_TRUE(props.SetPagePropertites(changed, false, {TPageProp::PageSize}));
    EXPECT_EQ(home->PageDocument()->PageSize(), QSize(400, 900));
    EXPECT_NE(other->PageDocument()->PageSize(), QSize(400, 900));
    // Changing one page leaves the project defaults alone. They follow only when the change goes
    // to all pages.
    EXPECT_EQ(Doc().ProjectParam().Params.FDefaultPageSize, QSize(375, 667));
    EXPECT_EQ(Events.Saves(), QStringList({"PageChange:1", "PageChange:4"}));

    // Clears the mark that adding the page may have left, so that the check on IsModified below
    // can only be met by the property change.
    SetModifiedMark(other, false);
    EXPECT_TRUE(props.SetPagePropertites(changed, true, {TPageProp::PageColor, TPageProp::PageSize}));
    for (TVellPage* page : {home, other}) {
        EXPECT_EQ(page->PageDocument()->BackgroundColor(), 0xFF102030u);
        // The default size stored in a page has to follow the project's, also in the page that is
        // not open.
        EXPECT_EQ(page->PageDocument()->DefaultPageSize(), QSize(400, 900));
    }
    EXPECT_TRUE(other->IsModified());
    EXPECT_TRUE(other->IsSpecialModified());
    EXPECT_EQ(Doc().ProjectParam().Params.FBackgroundColor, 0xFF102030u);
    EXPECT_EQ(Doc().ProjectParam().Params.FDefaultPageSize, QSize(400, 900));
    EXPECT_EQ(Doc().ProjectParam().Params.FDefaultFontSize, 14) << "only chosen properties become defaults";
}

TEST_F(ProjectFragmentTest, ATeamProjectKeepsPagesHeldByOthersButStillTakesTheNewDefaults)
{
    // The lock owner is compared with this user, so the test needs a known one. It is process-wide
    // state and is cleared at the end.
    TVellNodeEnvironment::CurrentUser() = {QStringLiteral("42"), QStringLiteral("Ann"), QString()};
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    TVellPage* mine = Doc().GetFirstPage();
    TVellPage* theirs = Doc().AddPage(Doc().MainModule(), "Theirs");
    TEnterprisePageLockInfo other;
    other.PageID = theirs->ID();
    // User 7 is not the current user 42, so this page counts as held by somebody else.
    other.UserID = 7;
    theirs->SetLockEidtorInfo(other);
    TVellPage* gone = Doc().AddPage(Doc().MainModule(), "Gone");
    // The lock is the user's own, which leaves the deletion mark as the reason for passing this
    // page over.
    gone->SetLockInfoIsMine();
    gone->SetIsDeleted(true);
    const QSize theirSize = theirs->PageDocument()->PageSize();

    TPageProperties changed;
    changed.PageSize = {414, 896};
    // The result is true although two of the three pages are left out: a page held by another user
    // does not stop the change for the rest.
    EXPECT_TRUE(TProjectPropertities(*Manager).SetPagePropertites(changed, true, {TPageProp::PageSize}));
    EXPECT_EQ(mine->PageDocument()->PageSize(), QSize(414, 896));
    EXPECT_EQ(theirs->PageDocument()->PageSize(), theirSize);
    EXPECT_NE(gone->PageDocument()->PageSize(), QSize(414, 896));
    EXPECT_EQ(Doc().ProjectParam().Params.FDefaultPageSize, QSize(414, 896));
    TVellNodeEnvironment::CurrentUser() = {};
}

TEST_F(ProjectFragmentTest, AFragmentWithADamagedPageAddsNeitherPagesNorMasters)
{
    BuildSampleProject();
    // Both exported pages now place Header, so the intact page and the damaged one each bring the
    // same master.
    SetContent(Inner, MasterControl(Header->ID()));
    const QString file = Export({Second, Inner});
    auto fragment = OpenArchive(Bytes(file));
    // The ID has to be read from the fragment, since the copy of Inner has another one than the
    // page in the project. It is the last node because it was selected last.
    const QString damagedEntry = "VBX/" + fragment->MainModule()->NodeItems().last()->ID() + ".vbx";
    QByteArray archive = Bytes(file);
    {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        TProjectDefaultDocumentStrategy strategy;
        strategy.BeforeSave(&buffer, TDocumentOpenMode::omReadWrite);
        // Replaces the page's entry with XML whose elements are not closed. The archive itself
        // stays a valid zip, so the failure comes from reading the page and not from opening the
        // file.
        strategy.AddResource(damagedEntry, QByteArray("<vellup><controls>"));
        strategy.AfterSave();
    }
    TestSupport::WriteAll(Path("damaged.vx"), archive);

    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    const QStringList before = Ids(Doc().MainModule());
    EXPECT_FALSE(ImportUnderRoot(Path("damaged.vx")));
    EXPECT_EQ(Ids(Doc().MainModule()), before);
    // Second and its master could be read, but one bad page rejects the whole fragment. Pages and
    // masters are taken over together or not at all.
    EXPECT_EQ(Doc().MasterModule()->ChildCount(), 0);
    EXPECT_EQ(AlertLog().Alerts.size(), 1);
    EXPECT_EQ(SelTree().AfterImports.size(), 1);
}

namespace {

// A listener that fails when told of an added page.
class TFailingOnAdd : public TRecordingEvents {
public:
    void DoProjectPageEvent(TVellAbstractNode*, TVellPageEvent event) override
    {
        // Fails on added pages alone, so the import gets past reading the fragment and breaks
        // while it is changing the project.
        if (event == TVellPageEvent::evtAddPage)
            throw EPlainError("listener failed");
    }
};

} // namespace

TEST_F(ProjectFragmentTest, AFailureWhileAddingTheNodesTakesBackEverythingTheImportAdded)
{
    BuildSampleProject();
    const QString file = Export({Second, Inner->ParentNode()});
    ASSERT_TRUE(CreateWith(Params(TVellPlatform::MtMobile, {375, 667})));
    const QStringList before = Ids(Doc().MainModule());
    TFailingOnAdd failing;
    Manager->Events()->AddEvents(&failing);
    EXPECT_FALSE(ImportUnderRoot(file));
    // The listener lives on the stack, so it must be unregistered before the test ends and before
    // later events can reach it.
    Manager->Events()->RemoveEvents(&failing);

    EXPECT_EQ(Ids(Doc().MainModule()), before);
    EXPECT_EQ(Doc().MasterModule()->ChildCount(), 0) << "the masters it brought go too";
    // The listener's own text is not shown. A failure inside the import gives the general message,
    // unlike a damaged or unsuitable file, where the reason is told.
    EXPECT_EQ(AlertLog().Alerts, QStringList{Text(TVellMessageID::msgFragmentImportFailure)});
    ASSERT_EQ(SelTree().AfterImports.size(), 1);
    // Even after the nodes are taken back the tree gets its closing call, with a null parent.
    EXPECT_EQ(SelTree().AfterImports.first().first, nullptr);
}
