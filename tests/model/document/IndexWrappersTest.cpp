/*
 * These tests write a project's index and its configuration entries to bytes, read them back, and
 * feed the readers hand-made XML. A builder fills an in-memory document, random codes and dates
 * are pinned, and one wrapper after another writes its part under a shared root element. Reading
 * follows a stricter order: the project parameters come first because they decide whether team
 * data is read, and the image list comes before the node trees that look keys up in it. The later
 * tests treat the preview, colour and link-source entries, whose wrappers work on bytes or a
 * buffer of their own.
 */
#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellComLinkSourceWrapper.h"
#include "model/document/UVellConfigWrapper.h"
#include "model/document/UVellDeletedDataWrapper.h"
#include "model/document/UVellDocumentPageDataManagement.h"
#include "model/document/UVellImagesWrapper.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellNodeTreeWrapper.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellParamWrapper.h"
#include "common/TestSupport.h"

#include "TMemoryDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace {

// The settings put in here are written by the round trip tests, so a change to them also changes
// the bytes compared with the fixture files. Some reading tests lean on them too:
// OtherPlatformsKeepTheMobileSettings expects the page ratio 2 and mmtIOS to survive a read.
class TIndexDocument : public TMemoryDocument {
public:
    TIndexDocument() : TMemoryDocument("MAIN", "TRASH", "MASTERS")
    {
        PageDataManagement()->SetWorkerMode(TPageDataManagementWorkerMode::wmManualManagement);
        ProjectParam().ID = "6F1C2D4E-0000-4000-8000-0000000000AA";
        ProjectParam().Title = "Shop";
        ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
        ProjectParam().Params.FDefaultFontFamily = "DejaVu Sans";
        ProjectParam().Params.FDefaultFontSize = 14;
        ProjectParam().Params.FBackgroundColor = 0xFFFFFFFF;
        ProjectParam().Params.PageRatio = 2;
        ProjectParam().Params.FMobileType = TVellMobileType::mmtIOS;
    }

    // The document-level image list. Pages hold the same entities under the same keys, so a key
    // has to be put in here before a page can refer to it.
    TDocumentImageList Images;
};

// Creates a node under the parent and hands ownership over to it. The returned pointer is for
// further setup and is good as long as the parent keeps the node.
template <class TNode>
TNode* Add(TVellAbstractNode* parent, const QString& id, const QString& title)
{
    auto node = std::make_unique<TNode>(parent, id);
    // Taken before the move below, which leaves the unique_ptr null.
    TNode* raw = node.get();
    raw->SetTitle(title);
    parent->AddNode(std::move(node), false, false);
    return raw;
}

// A folder is a TVellModule with its folder flag set; pages can be put under it through the
// returned pointer.
TVellModule* AddFolder(TVellAbstractNode* parent, const QString& id, const QString& title)
{
    TVellModule* folder = Add<TVellModule>(parent, id, title);
    folder->SetIsFolder(true);
    return folder;
}

// An entity with a key and no picture data, which is enough here because these tests compare keys
// and entity identity.
TImageCacheEntityPtr Image(const QString& key)
{
    auto entity = std::make_shared<TImageCacheEntity>();
    entity->Key = key;
    return entity;
}

// The first use of a key registers it with the document and later uses take the registered entity.
// In BuildImages, page P1 and master M1 both name KeyA and so end up sharing one entity.
void AddImage(TIndexDocument& doc, TVellAbstractPage* page, const QString& key)
{
    if (!doc.Images.Contain(key))
        doc.Images.Add(key, Image(key));
    page->ImageList().Add(key, doc.Images.GetItems(key));
}

// The fixed creation date. FixCodesAndDates puts the modification date one day later, 6 March 2024
// at 10:20:30, so that swapped dates would show in the written file.
const QDateTime Stamp(QDate(2024, 3, 5), QTime(10, 20, 30));

// Visits a node before its children and goes down depth first. The root itself is not passed to
// proc, so the numbering in FixCodesAndDates starts at the first child.
void Walk(TVellAbstractNode* root, const std::function<void(TVellAbstractNode*)>& proc)
{
    for (TVellAbstractNode* node : root->AllNodeItems()) {
        proc(node);
        Walk(node, proc);
    }
}

// Random codes and dates are drawn anew on every edit; the fixtures need
// them fixed.
void FixCodesAndDates(TIndexDocument& doc)
{
    // One count runs through the main tree, the trash and the masters in that order, so codes
    // differ across the whole document and depend on where a node stands. In LinkSourcesTest, P1
    // to P3 get code000001 to code000003 and M1 gets code000004.
    int n = 0;
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(doc.MainModule()),
                                    static_cast<TVellAbstractNode*>(doc.TrashModule()),
                                    static_cast<TVellAbstractNode*>(doc.MasterModule())}) {
        // The count is captured by reference, otherwise it would start again at 1 for the next
        // tree. Padding gives "code000001" and "thumb00001", ten characters like the codes drawn
        // by the reader.
        Walk(root, [&n](TVellAbstractNode* node) {
            ++n;
            node->SetRandomCode(QStringLiteral("code%1").arg(n, 6, 10, QLatin1Char('0')));
            // Folders use up a number as well, but the cast yields null for a node that is no
            // page, and such a node gets no thumb code.
            if (auto* page = dynamic_cast<TVellAbstractPage*>(node))
                page->SetThumbCode(QStringLiteral("thumb%1").arg(n, 5, 10, QLatin1Char('0')));
            node->SetCreateDate(Stamp);
            node->SetModifiedDate(Stamp.addDays(1));
        });
    }
}

// Writes a complete index into a fresh XML document and returns its bytes. The wrappers share one
// root and add their parts to it. The result depends on the document alone, which lets the round
// trip compare two writes byte for byte.
QByteArray WriteIndex(TIndexDocument& doc)
{
    pugi::xml_document xml;
    const pugi::xml_node root = CreateIndexDocument(xml, doc.ProjectParam().ID, doc.ProjectParam().Title);
    TVellPageParamWrapper(&doc.PageParam(), root).WriteParams();
    TVellProjectParamWrapper(&doc.ProjectParam(), root).WriteParams();
    TVellMainDataWrapper(&doc, root).WriteParams();
    TVellMainRecoveryDataWrapper(&doc, root).WriteParams();
    TVellMasterDataWrapper(&doc, root).WriteParams();
    TVellDeletedDataWrapper(&doc, root).WriteParams();
    TVellImagesWrapper(&doc.Images, root).WriteParams();
    // A personal project gets no enterprise element at all;
    // PersonalProjectsDropDeletedNodesOnWriting checks for its absence.
    if (doc.IsTeamProject())
        TVellEnterpriseInfoWrapper(&doc.EnterpriseParams(), root).WriteParams();
    return TVellAbstractPageDocument::DocumentBytes(xml);
}

// The document's reading order, with the image callback keeping only the
// keys the document-level list holds.
void ReadIndex(TIndexDocument& doc, pugi::xml_node root)
{
    // The order matters in two places: IsTeamProject below gives the right answer after the
    // project parameters are read, and the attach callback finds a key after the image list is
    // read. The order of elements in the text plays no part.
    TVellPageParamWrapper(&doc.PageParam(), root).ReadParams();
    TVellProjectParamWrapper(&doc.ProjectParam(), root).ReadParams();
    if (doc.IsTeamProject())
        TVellEnterpriseInfoWrapper(&doc.EnterpriseParams(), root).ReadParams();
    TVellImagesWrapper(&doc.Images, root).ReadParams();
    // Gives the page the document's own entity, not a new one. A key missing from the document
    // list is dropped silently, so a page can't refer to an image the project does not have.
    const TImageReadCallback attach = [&doc](const QString& key, TVellAbstractPage* page) {
        if (doc.Images.Contain(key))
            page->ImageList().Add(key, doc.Images.GetItems(key));
    };
    TVellMainDataWrapper(&doc, root).ReadParams(attach);
    TVellMainRecoveryDataWrapper(&doc, root).ReadParams(attach);
    TVellMasterDataWrapper(&doc, root).ReadParams(attach);
    // Deleted records carry no images, so this call takes no callback.
    TVellDeletedDataWrapper(&doc, root).ReadParams();
}

// The returned document owns the nodes. A pugixml node is a mere handle into it, so the caller has
// to keep the pointer while it uses the root.
std::unique_ptr<pugi::xml_document> ParseXml(const QString& text)
{
    return TVellAbstractPageDocument::ParseDocument(text.toUtf8(), "test index");
}

// The XML is gone when this returns. Tests that look at the elements after reading, such as
// MissingElementsReadAsEmptyAndAreCreated, call ParseXml themselves and keep the result.
void ReadIndexText(TIndexDocument& doc, const QString& text)
{
    const auto xml = ParseXml(text);
    ReadIndex(doc, xml->document_element());
}

// A file that can't be opened gives empty bytes, so a missing fixture shows up as a failed
// comparison with the written index.
QByteArray ReadFixture(const QString& name)
{
    QFile file(TestSupport::FixturePath("index/" + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Titles of the direct children in tree order, without going deeper. Nested levels are checked
// with a call for the folder in question.
QStringList Titles(const TVellAbstractNode* parent)
{
    QStringList titles;
    for (TVellAbstractNode* node : parent->AllNodeItems())
        titles << node->Title();
    return titles;
}

// Puts two recognisable texts into the shared message table, so a test can tell which error was
// raised by its message. The destructor restores the table even when an assertion leaves the test
// early, which keeps the change from reaching later tests.
class MessagesScope {
public:
    MessagesScope()
    {
        // The copy has to come before the two assignments, or the replaced texts would be what the
        // destructor puts back.
        FSaved = MessageTexts;
        MessageTexts[MessageIndex(TVellMessageID::msgProjectOpenErrorByHighVersion)] = "higher version";
        MessageTexts[MessageIndex(TVellMessageID::msgProjectOpenErrorByConfigInfo)] = "configuration";
    }
    ~MessagesScope() { MessageTexts = FSaved; }

private:
    TVellMessageStrs FSaved;
};

// ---- Whole index: written form pinned by a fixture, read back unchanged.

struct TIndexCase {
    // The file name under the index fixtures. The part before the dot also becomes the test's name
    // suffix.
    const char* Fixture;
    // Fills the document before it is written. A null function stands for a project without nodes.
    std::function<void(TIndexDocument&)> Build;
};

void BuildModules(TIndexDocument& doc)
{
    // Reading trims titles, as DefaultsOfAPageElement shows. Blanks written to the file would
    // therefore be missing from the second write, and the round trip would fail.
    Add<TVellPage>(doc.MainModule(), "P1", " Home ")->SetIsExpanded(true);
    TVellModule* folder = AddFolder(doc.MainModule(), "F1", "Checkout");
    TVellPage* cart = Add<TVellPage>(folder, "P2", "Cart");
    cart->SetPageStatus(TVellPageStatus::psGreen);
    cart->SetIsLastOpen(true);
    Add<TVellPage>(folder, "P3", "Pay")->SetIsShowNode(false);
}

// Covers depth: a folder in a folder, a page below a page, and a folder without children. The
// outer folder stays collapsed while the inner one is expanded, so the flag has to be kept per
// node.
void BuildNested(TIndexDocument& doc)
{
    TVellModule* outer = AddFolder(doc.MainModule(), "F1", "Outer");
    TVellModule* inner = AddFolder(outer, "F2", "Inner");
    inner->SetIsExpanded(true);
    TVellPage* parentPage = Add<TVellPage>(inner, "P1", "Parent page");
    Add<TVellPage>(parentPage, "P2", "Child page");
    AddFolder(doc.MainModule(), "F3", "Empty");
}

void BuildMasters(TIndexDocument& doc)
{
    Add<TVellPage>(doc.MainModule(), "P1", "Home");
    Add<TVellPage>(doc.MainModule(), "P2", "List");
    TVellMasterPage* header = Add<TVellMasterPage>(doc.MasterModule(), "M1", "Header ");
    // PageReferences returns a QHash, which promises no order. A file pinned byte for byte
    // therefore needs the writer to put the references in an order of its own.
    header->AddPageReference("P2", 1);
    header->AddPageReference("P1", 3);
    header->SetPageStatus(TVellPageStatus::psRed);
    Add<TVellMasterPage>(doc.MasterModule(), "M2", "Footer");
}

// The IDs differ between tree and trash on purpose: the reader drops a trash node whose ID the
// main tree already holds, and the second write would then lack it.
void BuildTrash(TIndexDocument& doc)
{
    Add<TVellPage>(doc.MainModule(), "P1", "Home");
    TVellModule* old = AddFolder(doc.TrashModule(), "F1", "Old");
    Add<TVellPage>(old, "P2", "Old page");
    Add<TVellPage>(doc.TrashModule(), "P3", "Draft");
}

// One key ends in a lower-case extension and the other in an upper-case one, so BuildImages takes
// both spellings through the round trip.
const QString KeyA = "0123456789ABCDEF0123456789ABCDEF.png";
const QString KeyB = "FEDCBA9876543210FEDCBA9876543210.JPG";

// P1 has two images, P2 none, and the master reuses KeyA, so the document list ends up with two
// entries for three uses.
void BuildImages(TIndexDocument& doc)
{
    TVellPage* home = Add<TVellPage>(doc.MainModule(), "P1", "Home");
    AddImage(doc, home, KeyB);
    AddImage(doc, home, KeyA);
    Add<TVellPage>(doc.MainModule(), "P2", "Plain");
    AddImage(doc, Add<TVellMasterPage>(doc.MasterModule(), "M1", "Logo bar"), KeyA);
}

void BuildTeam(TIndexDocument& doc)
{
    // The project type makes IsTeamProject true, which brings the enterprise part into the write
    // and the team attributes of nodes into the read.
    doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    doc.ProjectParam().Params.VellPlatform = TVellPlatform::MtWeb;
    // Differs from the web platform's fallback of 1100 by 6000, so a page size lost on the way
    // would be noticed.
    doc.ProjectParam().Params.FDefaultPageSize = QSize(1200, 3000);
    TVellPage* home = Add<TVellPage>(doc.MainModule(), "P1", "Home");
    home->SetAuthor(7);
    home->SetSyncVersion(4);
    home->SetLastEditor(9);
    home->SetIsDataModified(true);
    TVellPage* gone = Add<TVellPage>(doc.MainModule(), "P2", "Gone");
    // The page is flagged but stays in the tree. A personal project would leave it out on writing;
    // here the flag is part of what has to survive.
    gone->SetIsDeleted(true);
    TVellMasterPage* master = Add<TVellMasterPage>(doc.MasterModule(), "M1", "Bar");
    master->SetAuthor(7);
    master->SetSyncVersion(2);
    // Deleted records are plain data held in lists of the DeletedModule, apart from the node
    // trees. Their IDs, P9 and M9, belong to no node of the document.
    auto deletedPage = std::make_unique<TVellDeletedNodeData>();
    deletedPage->ID = "P9";
    deletedPage->Title = "Removed";
    deletedPage->IsDeleted = true;
    deletedPage->IsModified = true;
    deletedPage->Author = 7;
    deletedPage->SyncVersion = 3;
    deletedPage->LastEditor = 8;
    // FixCodesAndDates walks the three trees and does not reach deleted records, so their dates
    // must be fixed here or the written bytes would not be repeatable.
    deletedPage->CreatedateDate = Stamp;
    deletedPage->ModifiedDate = Stamp.addDays(2);
    doc.DeletedModule()->PageItems().push_back(std::move(deletedPage));
    auto deletedMaster = std::make_unique<TVellDeletedNodeData>();
    deletedMaster->ID = "M9";
    deletedMaster->Title = "Old bar";
    deletedMaster->CreatedateDate = Stamp;
    deletedMaster->ModifiedDate = Stamp;
    // Set for the master; the page record above keeps the default type. Author, versions and flags
    // are left alone on this record, so default values go through the round trip too.
    deletedMaster->NodeDataType = TNodeDataType::ndtMasterPageData;
    doc.DeletedModule()->MasterItems().push_back(std::move(deletedMaster));
    TVellEnterpriseParam& team = doc.EnterpriseParams();
    team.SetSyncID("S-42");
    team.SetAuthor(7);
    team.SetSyncVersion(12);
    team.SetIsModified(true);
    team.SetCreateTime(Stamp);
}

class IndexRoundTrip : public ::testing::TestWithParam<TIndexCase> {};

// Two checks in a row: the written bytes equal the fixture, then a second document filled from
// those bytes writes them again. Comparing writes and not objects means that a written value the
// reader loses shows up as a difference.
TEST_P(IndexRoundTrip, WritesTheFixtureAndReadsItBackUnchanged)
{
    TIndexDocument written;
    // The "empty.xml" case carries a null function, and calling that would throw
    // std::bad_function_call.
    if (GetParam().Build)
        GetParam().Build(written);
    // Has to follow the builder, since an edit made afterwards would draw new codes and dates.
    FixCodesAndDates(written);
    const QByteArray bytes = WriteIndex(written);
    EXPECT_EQ(bytes.toStdString(), ReadFixture(GetParam().Fixture).toStdString());

    TIndexDocument read;
    // Clears the settings the TIndexDocument constructor puts in. Without this, a parameter the
    // reader skipped would still match, because both documents start with the same values.
    read.ProjectParam() = TVellProjectParam();
    const auto xml = TVellAbstractPageDocument::ParseDocument(bytes, "index");
    ReadIndex(read, xml->document_element());
    EXPECT_EQ(WriteIndex(read).toStdString(), bytes.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Projects, IndexRoundTrip,
                         ::testing::Values(TIndexCase{"empty.xml", nullptr}, TIndexCase{"modules.xml", BuildModules},
                                           TIndexCase{"nested.xml", BuildNested},
                                           TIndexCase{"masters.xml", BuildMasters},
                                           TIndexCase{"trash.xml", BuildTrash}, TIndexCase{"images.xml", BuildImages},
                                           TIndexCase{"team.xml", BuildTeam}),
                         [](const auto& info) { return QString(info.param.Fixture).section('.', 0, 0).toStdString(); });

// ---- Reading the index: missing parts, versions and page sizes.

QString IndexWith(const QString& body, const QString& params = QString())
{
    // The name and ID are padded with blanks so that tests can check trimming: they expect "Shop"
    // and "X1". The params text goes inside the params element and the body beside it.
    return "<project name=' Shop ' ID=' X1 '><params>" + params + "</params>" + body + "</project>";
}

TEST(IndexReading, MissingElementsReadAsEmptyAndAreCreated)
{
    MessagesScope messages;
    TIndexDocument doc;
    // The root has no children at all, so what the checks below find under it was added by the
    // reading.
    const auto xml = ParseXml("<project name='Bare' ID='X1'/>");
    ReadIndex(doc, xml->document_element());

    EXPECT_EQ(doc.PageParam().Version, "1.0");
    EXPECT_EQ(doc.PageParam().MinAllowVersion, "5.0");
    EXPECT_EQ(doc.ProjectParam().Version, "1.0");
    EXPECT_EQ(doc.ProjectParam().Params.VellPlatform, TVellPlatform::MtMobile);
    // The constructor had set 375 by 667. With no size in the file, the read replaces it with the
    // mobile platform's 360 by 640 and does not keep the old value.
    EXPECT_EQ(doc.ProjectParam().Params.FDefaultPageSize, QSize(360, 640));
    EXPECT_EQ(doc.MainModule()->ChildCount(), 0);
    const pugi::xml_node root = xml->document_element();
    // Reading creates these elements in the XML document itself, which is why the root is looked
    // at again after ReadIndex. The enterprise element is not in the list because this project is
    // a personal one.
    for (const char* name : {"params", "pages", "trash", "masters", "deletes", "images"})
        EXPECT_TRUE(root.child(name)) << name;
    EXPECT_TRUE(root.child("params").child("pageParam"));
    EXPECT_TRUE(root.child("params").child("projectParam"));
}

// Element names which of the two parameter elements carries the versions. The other is absent from
// the text and takes its defaults, which are accepted, so the outcome rests on the named element
// alone.
struct TVersionCase {
    const char* Element;
    const char* Version;
    const char* MinAllow;
    bool Accepted;
};

class VersionAcceptance : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(VersionAcceptance, NewerFilesAreRefusedUnlessTheyAllowUs)
{
    MessagesScope messages;
    const TVersionCase& c = GetParam();
    const QString params =
        QStringLiteral("<%1 version='%2' minAllowVersion='%3'/>").arg(c.Element, c.Version, c.MinAllow);
    TIndexDocument doc;
    const auto xml = ParseXml(IndexWith(QString(), params));
    const pugi::xml_node root = xml->document_element();
    // Reads the two parameter parts and nothing else, as the version check sits there and the
    // trees have no say in it.
    const auto read = [&] {
        TVellPageParamWrapper(&doc.PageParam(), root).ReadParams();
        TVellProjectParamWrapper(&doc.ProjectParam(), root).ReadParams();
    };
    if (c.Accepted) {
        EXPECT_NO_THROW(read());
        return;
    }
    // Caught by hand and not with EXPECT_THROW because the message has to be checked too. FAIL
    // leaves the function by a return, so the handler below does not see it.
    try {
        read();
        FAIL() << "accepted";
    } catch (const EIngoreInfoError& error) {
        EXPECT_EQ(error.Message(), "higher version");
    }
}

// Versions compare as numbers: as texts "10.0" would sort below "2.9" and
// "5.10" below "5.9".
INSTANTIATE_TEST_SUITE_P(Versions, VersionAcceptance,
                         ::testing::Values(TVersionCase{"projectParam", "2.9", "2.9", true},
                                           TVersionCase{"projectParam", "3.0", "2.9", true},
                                           TVersionCase{"projectParam", "2.8", "3.0", true},
                                           TVersionCase{"projectParam", "3.0", "3.0", false},
                                           TVersionCase{"projectParam", "10.0", "10.0", false},
                                           TVersionCase{"projectParam", "2.10", "2.10", false},
                                           TVersionCase{"pageParam", "5.0", "5.0", true},
                                           TVersionCase{"pageParam", "6.0", "5.0", true},
                                           TVersionCase{"pageParam", "5.1", "5.1", false},
                                           TVersionCase{"pageParam", "5.10", "5.10", false}));

TEST(IndexReading, VersionTextsCompareNumericallyPartByPart)
{
    // The second parts are compared as 9 and 10, so 2.9 is the older version.
    EXPECT_LT(CompareVersionText("2.9", "2.10"), 0);
    // A missing part counts as zero.
    EXPECT_EQ(CompareVersionText("5", "5.0"), 0);
    // The leading zero carries no weight: 02 is 2, which is above 0.
    EXPECT_GT(CompareVersionText("1.02", "1.0"), 0);
    // Equality is not "above", which is why a file of exactly the supported version opens.
    EXPECT_FALSE(IsVersionAbove("2.9", "2.9"));
}

TEST(IndexReading, PageSizeComesFromThePlatformOrFailsTheOpen)
{
    MessagesScope messages;
    {
        TIndexDocument doc;
        // A size of (0,0) counts as no size, so the web platform's 1100 by 6000 takes its place.
        ReadIndexText(doc, IndexWith("", "<projectParam platform='MtWeb' pageSize='(0,0)'/>"));
        EXPECT_EQ(doc.ProjectParam().Params.FDefaultPageSize, QSize(1100, 6000));
        EXPECT_EQ(doc.ProjectParam().ID, "X1");
        EXPECT_EQ(doc.ProjectParam().Title, "Shop");
    }
    TIndexDocument doc;
    try {
        // A custom platform has no size of its own to fall back on, so a missing page size ends
        // the read with the configuration message.
        ReadIndexText(doc, IndexWith("", "<projectParam platform='MtCustom'/>"));
        FAIL() << "custom platform without page size opened";
    } catch (const EIngoreInfoError&) {
        FAIL() << "wrong kind of error";
    } catch (const EKarvexError& error) {
        EXPECT_EQ(error.Message(), "configuration");
    }
}

TEST(IndexReading, OtherPlatformsKeepTheMobileSettings)
{
    TIndexDocument doc;
    // Set to the opposite of the file's MoPortrait, so the check fails if the attribute is applied
    // to a web project.
    doc.ProjectParam().Params.ScreenOrientation = TVellScreenOrientation::MoLandscape;
    ReadIndexText(doc, IndexWith("", "<projectParam platform='MtWeb' orientation='MoPortrait' mobileScreenScale='3' "
                                     "mobileType='mmtAndroid' backgroundColor='4294967295'/>"));
    EXPECT_EQ(doc.ProjectParam().Params.ScreenOrientation, TVellScreenOrientation::MoLandscape);
    EXPECT_EQ(doc.ProjectParam().Params.PageRatio, 2.0f);
    EXPECT_EQ(doc.ProjectParam().Params.FMobileType, TVellMobileType::mmtIOS);
    // The background colour is not a mobile setting and is taken from the file. 4294967295 is
    // 0xFFFFFFFF, a value a signed 32-bit integer could not hold.
    EXPECT_EQ(doc.ProjectParam().Params.FBackgroundColor, 0xFFFFFFFFu);
}

// ---- Reading the node trees.

TEST(NodeTreeReading, UnknownElementsFailTheOpen)
{
    // An unknown name is tried directly under pages, inside a page next to its permitted images
    // element, and in the trash. The masters are more lenient:
    // ReferencesSkipBadEntriesAndRepeatedMastersAreDropped reads one from an element called
    // "anything".
    for (const QString& pages : {QString("<pages><folder ID='F1'/></pages>"),
                                 QString("<pages><page ID='P1'><images/><node ID='P2'/></page></pages>"),
                                 QString("<trash><item ID='P3'/></trash>")}) {
        TIndexDocument doc;
        try {
            ReadIndexText(doc, IndexWith(pages));
            // ADD_FAILURE records the failure and goes on, so the remaining texts are still tried.
            ADD_FAILURE() << pages.toStdString();
        } catch (const EPlainError& error) {
            EXPECT_EQ(error.Message(), "UnKnown Error.");
        }
    }
}

TEST(NodeTreeReading, RepeatedIDsAreReadOnce)
{
    // IDs are compared after trimming and across levels. B1 repeats its own folder's F1 and C
    // repeats P1 of the level above, so D alone remains in the folder. In the trash E repeats P4
    // from the tree, which is read first and therefore wins, and F remains.
    TIndexDocument doc;
    ReadIndexText(doc, IndexWith("<pages><page name='A' ID=' P1 '/><page name='B' ID='F1' isfolder='True'>"
                                 "<page name='B1' ID='F1'/><page name='C' ID='P1'/><page name='D' ID='P4'/></page>"
                                 "</pages><trash><page name='E' ID='P4'/><page name='F' ID='P5'/></trash>"));
    EXPECT_EQ(Titles(doc.MainModule()), QStringList({"A", "B"}));
    EXPECT_EQ(Titles(doc.MainModule()->AllNodeItems()[1]), QStringList({"D"}));
    // A page both in the tree and in the trash would share one stored entry.
    EXPECT_EQ(Titles(doc.TrashModule()), QStringList({"F"}));
    EXPECT_EQ(doc.MainModule()->AllNodeItems()[0]->ID(), "P1");
}

TEST(NodeTreeReading, DefaultsOfAPageElement)
{
    TIndexDocument doc;
    // Values the reader does not know fall back to defaults and do not fail the open: psPurple
    // becomes psWhite, "maybe" leaves the page shown, and "nonsense" makes no folder.
    ReadIndexText(doc, IndexWith("<pages><page name=' Home ' ID='P1' status='psPurple' isshownode='maybe'/>"
                                 "<page ID='P2' code='stored0001' thumbCode='thumbs0001' isfolder='nonsense'/>"
                                 "</pages>"));
    auto* home = static_cast<TVellPage*>(doc.MainModule()->AllNodeItems()[0]);
    EXPECT_EQ(home->Title(), "Home");
    EXPECT_FALSE(home->IsExpanded());
    EXPECT_EQ(home->PageStatus(), TVellPageStatus::psWhite);
    EXPECT_TRUE(home->IsShowNode());
    EXPECT_FALSE(home->IsLastOpen());
    // The first page has no codes in the file and is given new ones of ten characters. The second
    // keeps those it was stored with.
    EXPECT_EQ(home->RandomCode().size(), 10);
    EXPECT_EQ(home->ThumbCode().size(), 10);
    // The checked cast proves that the unreadable isfolder value gave a page and not a module.
    auto* second = dynamic_cast<TVellPage*>(doc.MainModule()->AllNodeItems()[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RandomCode(), "stored0001");
    EXPECT_EQ(second->ThumbCode(), "thumbs0001");
}

// With no projectType in the text the project is personal, so the deletion flag, author and sync
// version all stay at their defaults.
TEST(NodeTreeReading, TeamAttributesAreIgnoredInPersonalProjects)
{
    TIndexDocument doc;
    ReadIndexText(doc,
                  IndexWith("<pages><page name='A' ID='P1' isdeleted='True' author='7' syncversion='3'/></pages>"));
    TVellAbstractNode* page = doc.MainModule()->AllNodeItems()[0];
    EXPECT_FALSE(page->IsDeleted());
    EXPECT_EQ(page->Author(), 0);
    EXPECT_EQ(page->SyncVersion(), 0);
}

TEST(NodeTreeReading, ANodeWithoutIDFailsTheOpen)
{
    TIndexDocument doc;
    // The ID consists of blanks and is empty once trimmed, which counts the same as the missing
    // attribute in the master below.
    EXPECT_THROW(ReadIndexText(doc, IndexWith("<pages><page name='A' ID='  '/></pages>")), EKarvexError);
    TIndexDocument masters;
    EXPECT_THROW(ReadIndexText(masters, IndexWith("<masters><master name='M'/></masters>")), EKarvexError);
}

TEST(NodeTreeReading, ImageKeysOnlyForImagesTheDocumentKnows)
{
    TIndexDocument doc;
    // KeyA is the one key the document list takes in: the picture element and the empty key add
    // nothing. KeyB is therefore unknown, and P1 keeps KeyA alone while the master keeps no image.
    // The list stands last in the text but is read before the trees.
    ReadIndexText(doc, IndexWith("<pages><page ID='P1'><images><image key='" + KeyA + "'/><image key='" + KeyB +
                                 "'/></images></page></pages><masters><master ID='M1'><images><image key='" + KeyB +
                                 "'/></images></master></masters><images><image key='" + KeyA +
                                 "'/><picture key='" + KeyA + "'/><image key=''/></images>"));
    EXPECT_EQ(doc.Images.Keys(), QList<QString>({KeyA}));
    auto* page = static_cast<TVellPage*>(doc.MainModule()->AllNodeItems()[0]);
    EXPECT_EQ(page->ImageList().Keys(), QList<QString>({KeyA}));
    // The page must hold the document's entity itself, not a second one with an equal key.
    EXPECT_EQ(page->ImageList().GetItems(KeyA), doc.Images.GetItems(KeyA));
    EXPECT_EQ(doc.MasterModule()->ToArray()[0]->ImageList().Count(), 0);
}

TEST(NodeTreeReading, PersonalProjectsDropDeletedNodesOnWriting)
{
    TIndexDocument doc;
    Add<TVellPage>(doc.MainModule(), "P1", "Kept");
    TVellModule* folder = AddFolder(doc.MainModule(), "F1", "Deleted folder");
    Add<TVellPage>(folder, "P2", "Below it");
    // P2 carries no flag of its own; it vanishes because its folder is not written. The record
    // added to the DeletedModule is dropped as well, which leaves an empty deletes element.
    folder->SetIsDeleted(true);
    doc.DeletedModule()->PageItems().push_back(std::make_unique<TVellDeletedNodeData>());
    const QString text = QString::fromUtf8(WriteIndex(doc));
    EXPECT_FALSE(text.contains("isdeleted"));
    EXPECT_FALSE(text.contains("Below it"));
    EXPECT_TRUE(text.contains("<deletes />"));
    EXPECT_FALSE(text.contains("enterprise"));
}

TEST(MasterReading, ReferencesSkipBadEntriesAndRepeatedMastersAreDropped)
{
    TIndexDocument doc;
    // For a repeated reference the first count stands, so P1 keeps 2 and not 5. An empty ID and
    // counts of 0 and -1 are skipped, leaving one reference. The unreadable createDate is replaced
    // by a valid date, and the second M1 is dropped.
    ReadIndexText(doc, IndexWith("<masters><master name=' Bar ' ID='M1' status='psBlue' createDate='bad'><refPages>"
                                 "<page ID='P1' refCount='2'/><page ID='P1' refCount='5'/><page ID='' refCount='1'/>"
                                 "<page ID='P2' refCount='0'/><page ID='P3' refCount='-1'/></refPages></master>"
                                 "<anything ID='M2' code='mastercode'/><master name='Copy' ID='M1'/></masters>"));
    const QList<TVellMasterPage*> masters = doc.MasterModule()->ToArray();
    ASSERT_EQ(masters.size(), 2);
    EXPECT_EQ(masters[0]->Title(), "Bar");
    EXPECT_EQ(masters[0]->PageStatus(), TVellPageStatus::psBlue);
    EXPECT_EQ(masters[0]->PageReferences(), (QHash<QString, int>{{"P1", 2}}));
    EXPECT_TRUE(masters[0]->CreateDate().isValid());
    EXPECT_EQ(masters[1]->ID(), "M2");
    EXPECT_EQ(masters[1]->RandomCode(), "mastercode");
}

TEST(DeletedDataReading, TeamProjectsReadEachIDOnce)
{
    TIndexDocument doc;
    // The repeated P1 is dropped and the first record stays. Pages and masters are kept in
    // separate lists.
    ReadIndexText(doc, IndexWith("<deletes><pages><page name='A' ID='P1' createdate='2024-01-02 03:04:05' "
                                 "syncversion='3'/><page name='again' ID='P1'/></pages><masters><page name='M' "
                                 "ID='M1' isfolder='True'/></masters></deletes>",
                                 "<projectParam projectType='ptTeamProject'/>"));
    const TVellDeletedNodeItems& pages = doc.DeletedModule()->PageItems();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->Title, "A");
    EXPECT_EQ(pages[0]->SyncVersion, 3);
    EXPECT_EQ(pages[0]->CreatedateDate, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(doc.DeletedModule()->MasterItems().size(), 1u);

    // The same kind of element in a personal project is passed over, so nothing is listed as
    // deleted.
    TIndexDocument personal;
    ReadIndexText(personal, IndexWith("<deletes><pages><page ID='P1'/></pages></deletes>"));
    EXPECT_TRUE(personal.DeletedModule()->PageItems().empty());
}

// ---- Configuration entries.

QByteArray Bytes(const QString& text)
{
    return text.toUtf8();
}

TEST(PreviewEntry, MissingSettingsTakeTheirDefaultsThroughTheProperties)
{
    TVellPreviewParam param;
    param.SetIsDisplayLink(true);
    param.SetBackgroundColor(5);
    param.SetShellDrawMode(TShellDrawMode::SmNone);
    // The callback is set after the three setters above, so the count covers the read alone. A
    // property set to the value it already has does not notify: hover link, remark and comment
    // were false and stay false, which leaves five changes.
    int changes = 0;
    param.OnChange = [&changes](TVellPreviewParam*) { ++changes; };
    TVellPreviewParamWrapper(&param).ReadBytes(
        Bytes("<previews version='1.0'><shellDrawModel>SmOther</shellDrawModel></previews>"));
    EXPECT_EQ(param.Version, "1.0");
    EXPECT_FALSE(param.IsDisplayLink());
    EXPECT_FALSE(param.IsDisplayHoverLink());
    EXPECT_FALSE(param.IsDisplayRemark());
    EXPECT_FALSE(param.IsDisplayComment());
    EXPECT_EQ(param.BackgroundColor(), 0u);
    EXPECT_TRUE(param.IsShowControllerPanel());
    EXPECT_TRUE(param.IsShowPreviewTools());
    // The entry does name a shell mode, but an unknown one, and that is treated like a missing
    // setting.
    EXPECT_EQ(param.ShellDrawMode(), TShellDrawMode::SmNormal);
    EXPECT_EQ(changes, 5); // link, colour, shell mode and the two panels changed
}

TEST(PreviewEntry, WritesTheWholeEntryOverOldContent)
{
    TVellPreviewParam param;
    param.Version = "1.0";
    param.SetIsDisplayRemark(true);
    param.SetBackgroundColor(0xFF41C7D6);
    param.SetShellDrawMode(TShellDrawMode::SmWireframe);
    // Longer than the new entry, so bytes of the old content would trail behind it if the writer
    // did not cut the buffer down.
    QByteArray old(4096, 'x');
    QBuffer buffer(&old);
    buffer.open(QIODevice::ReadWrite);
    TVellPreviewParamWrapper(&param).WriteParams(buffer);
    EXPECT_EQ(buffer.data().toStdString(), "\xEF\xBB\xBF<previews version=\"1.0\">\n"
                                           "  <isDisplayLink>False</isDisplayLink>\n"
                                           "  <isDisplayHoverLink>False</isDisplayHoverLink>\n"
                                           "  <isDisplayRemark>True</isDisplayRemark>\n"
                                           "  <isDisplayComment>False</isDisplayComment>\n"
                                           "  <backgroundColor>4282501078</backgroundColor>\n"
                                           "  <isShowControllerPanel>False</isShowControllerPanel>\n"
                                           "  <isShowPreviewTools>False</isShowPreviewTools>\n"
                                           "  <shellDrawModel>SmWireframe</shellDrawModel>\n"
                                           "</previews>\n");
}

TEST(ConfigEntries, DamagedXmlFailsTheRead)
{
    TVellPreviewParam preview;
    EXPECT_THROW(TVellPreviewParamWrapper(&preview).ReadBytes(Bytes("<previews><isDisplayLink>")), EKarvexError);
    TVellColorParams colors;
    EXPECT_THROW(TVellColorParamWrapper(&colors).ReadBytes(Bytes("<colors")), EKarvexError);
    TIndexDocument doc;
    // The version is the current one, so this entry is not taken for an outdated one to be
    // rebuilt: broken XML is an error.
    EXPECT_THROW(TVellComLinkSourceWrapper(&doc).ReadBytes(Bytes("<LinkSources version='1.02'><page")), EKarvexError);
}

TEST(ColorsEntry, RoundTripAndLenientShapes)
{
    TVellColorParams written;
    auto gradient = std::make_unique<TColorValue>();
    gradient->Color = 0xFF41C7D6;
    gradient->FillKind = TColorFillKind::ftGradient;
    // Two colours, two fractional positions and an angle-like whole number, chosen so that a
    // dropped or swapped value would change the second write.
    gradient->Gradient = {0xFF000000, 0xFFFFFFFF, 0.25f, 0.75f, 90};
    written.FavoriteColors().push_back(std::move(gradient));
    const QByteArray bytes = TVellColorParamWrapper(&written).WriteBytes();
    EXPECT_TRUE(
        bytes.contains("<colors version=\"1.0\">\n  <favoriteColor color=\"4282501078\" fillKind=\"ftGradient\">"));

    TVellColorParams read;
    TVellColorParamWrapper(&read).ReadBytes(bytes);
    EXPECT_EQ(TVellColorParamWrapper(&read).WriteBytes(), bytes) << "what was read writes the same";

    // Every child counts, whatever its name; an entry without root is empty.
    TVellColorParamWrapper(&read).ReadBytes(Bytes("<colors version='1.0'><favoriteColor color='1'/><other/></colors>"));
    // The list is replaced and not added to: it held the gradient from the previous read and now
    // has the two new entries. The second has no colour attribute and gets 0.
    ASSERT_EQ(read.FavoriteColors().size(), 2u);
    EXPECT_EQ(read.FavoriteColors()[1]->Color, 0u);
    TVellColorParamWrapper(&read).ReadBytes(Bytes("\xEF\xBB\xBF  "));
    EXPECT_TRUE(read.FavoriteColors().empty());
}

// The first colour in the text is valid and the second is not, so the read fails half way through.
// The old list with 42 must still be there, which means the new one can't replace it until the
// whole entry is read.
TEST(ColorsEntry, AColourThatIsNoWholeNumberFailsAndKeepsTheList)
{
    TVellColorParams param;
    param.FavoriteColors().push_back(std::make_unique<TColorValue>());
    param.FavoriteColors()[0]->Color = 42;
    // 4294967296 is one more than an unsigned 32-bit colour can hold, and -1 must not wrap round
    // to a large one.
    for (const char* bad : {"blue", "1.5", "-1", "4294967296"}) {
        EXPECT_THROW(TVellColorParamWrapper(&param).ReadBytes(
                         Bytes(QStringLiteral("<colors><favoriteColor color='1'/><favoriteColor color='%1'/></colors>")
                                   .arg(bad))),
                     EKarvexError)
            << bad;
        ASSERT_EQ(param.FavoriteColors().size(), 1u);
        EXPECT_EQ(param.FavoriteColors()[0]->Color, 42u);
    }
}

// ---- Link records.

class LinkSourcesTest : public ::testing::Test {
protected:
    // Builds the links the tests count on: home points to list twice and to the master, while old
    // and master point to home. The contents are stored after the nodes exist because they go
    // under the page's path, and the codes are fixed last.
    void SetUp() override
    {
        home = Add<TVellPage>(doc.MainModule(), "P1", "Home");
        list = Add<TVellPage>(doc.MainModule(), "P2", "List");
        old = Add<TVellPage>(doc.TrashModule(), "P3", "Old");
        master = Add<TVellMasterPage>(doc.MasterModule(), "M1", "Bar");
        SetContent(home, "<control controlID='btn'><links><link targetPageID='P2'/><link targetPageID='M1'/>"
                         "<link targetPageID='P2'/></links></control>");
        SetContent(old, "<control controlID='back'><links><link targetPageID='P1'/></links></control>");
        SetContent(list, "");
        SetContent(master, "<control controlID='logo'><links><link targetPageID='P1'/></links></control>");
        FixCodesAndDates(doc);
    }

    // Stores the page's content in the document's store without touching the page object, so the
    // page stays unloaded until something needs its controls.
    void SetContent(TVellAbstractPage* page, const QString& controls)
    {
        doc.Store.AddResource(page->GetPath(), Bytes("<vellup><controls>" + controls + "</controls></vellup>"));
    }

    // Gives each record as source, control and numeric link type, such as "P1/btn/0". A page
    // without link sources gives an empty list.
    QStringList Records(TVellAbstractPage* page)
    {
        QStringList records;
        if (TVellComLinkSources* sources = doc.FindLinkSources(page)) {
            for (const auto& record : sources->ComLinkSources())
                records << record->SourcePageID() + "/" + record->ComID() + "/"
                        + QString::number(int(record->ComLinkType()));
        }
        return records;
    }

    TIndexDocument doc;
    TVellPage* home = nullptr;
    TVellPage* list = nullptr;
    TVellPage* old = nullptr;
    TVellMasterPage* master = nullptr;
};

// Both an absent entry and one without a version lead to a rebuild, and the stored record X/Y is
// discarded. Home's two links from btn to P2 make one record. Pages in the trash and masters count
// as sources, which gives home one record from each.
TEST_F(LinkSourcesTest, NoEntryOrAnOldOneRebuildsFromThePages)
{
    for (const QByteArray& entry : {QByteArray(), Bytes("<LinkSources><page ID='P2'><linkSource sourcePageID='X' "
                                                        "comID='Y'/></page></LinkSources>")}) {
        SCOPED_TRACE(entry.toStdString());
        // The second argument tells an entry that is there from one that is not; the null
        // QByteArray stands for the latter.
        TVellComLinkSourceWrapper(&doc).ReadBytes(entry, !entry.isNull());
        EXPECT_EQ(Records(list), QStringList({"P1/btn/0"}));
        EXPECT_EQ(Records(home), QStringList({"P3/back/0", "M1/logo/0"}));
        // Masters are not link targets of the rebuild.
        EXPECT_EQ(Records(master), QStringList());
        // Loading the pages for the rebuild does not count as an edit, so the code stays as it
        // was.
        EXPECT_EQ(home->RandomCode(), "code000001");
        // Cleared so that the second pass has to build the records again and can't succeed with
        // those left by the first.
        doc.FindLinkSources(list)->CleanAllLinkSource();
        doc.FindLinkSources(home)->CleanAllLinkSource();
    }
}

// The second P1/btn is a repeat although its link type differs, so the first one with type 1
// stays. The unknown and the missing type both become cltPageLink, 0, and are written out in full.
// NOPE is no node of the document, so its record is lost. A master, unlike in a rebuild, is
// accepted as a target here.
TEST_F(LinkSourcesTest, ReadsRecordsOfKnownTargetsAndWritesThemBack)
{
    const QByteArray entry = Bytes("<LinkSources version='1.02'>"
                                   "<page ID='P2'><linkSource sourcePageID='P1' comID='btn' comLinkType='cltComLink'/>"
                                   "<linkSource sourcePageID='P1' comID='btn' comLinkType='cltPageLink'/>"
                                   "<linkSource sourcePageID='P3' comID='x' comLinkType='bogus'/></page>"
                                   "<page ID='M1'><linkSource sourcePageID='P1' comID='btn'/></page>"
                                   "<page ID='NOPE'><linkSource sourcePageID='P1' comID='btn'/></page></LinkSources>");
    TVellComLinkSourceWrapper(&doc).ReadBytes(entry);
    EXPECT_EQ(Records(list), QStringList({"P1/btn/1", "P3/x/0"}));
    EXPECT_EQ(Records(master), QStringList({"P1/btn/0"}));
    EXPECT_FALSE(home->IsLoaded()); // a current entry spares loading the pages

    EXPECT_EQ(TVellComLinkSourceWrapper(&doc).WriteBytes().toStdString(),
              "\xEF\xBB\xBF<LinkSources version=\"1.02\">\n"
              "  <page ID=\"P2\">\n"
              "    <linkSource sourcePageID=\"P1\" comID=\"btn\" comLinkType=\"cltComLink\" />\n"
              "    <linkSource sourcePageID=\"P3\" comID=\"x\" comLinkType=\"cltPageLink\" />\n"
              "  </page>\n"
              "  <page ID=\"M1\">\n"
              "    <linkSource sourcePageID=\"P1\" comID=\"btn\" comLinkType=\"cltPageLink\" />\n"
              "  </page>\n"
              "</LinkSources>\n");
}

// The limit is on the document's total and not on one node: ten nodes times thirty allow 300
// records, and all of them may belong to a single page, as here. Nodes in the trash and masters
// count towards the ten.
TEST_F(LinkSourcesTest, MoreThanThirtyRecordsPerNodeAreRefused)
{
    // Four nodes here; six more make ten.
    for (int i = 0; i < 6; ++i)
        Add<TVellPage>(doc.MainModule(), QStringLiteral("Q%1").arg(i), "Filler");
    TVellComLinkSources& sources = doc.LinkSources(list);
    for (int i = 0; i < 300; ++i) {
        TVellComLinkSource* record = sources.CreateComLinkSource();
        record->SetSourcePageID("P1");
        record->SetComID(QStringLiteral("c%1").arg(i));
    }
    // Record c299 is the 300th and still within the limit.
    EXPECT_TRUE(TVellComLinkSourceWrapper(&doc).WriteBytes().contains("comID=\"c299\""));

    // The 301st record goes over the limit.
    sources.CreateComLinkSource()->SetSourcePageID("P9");
    QByteArray old("old entry");
    QBuffer buffer(&old);
    buffer.open(QIODevice::ReadWrite);
    try {
        TVellComLinkSourceWrapper(&doc).WriteParams(buffer);
        FAIL() << "written";
    } catch (const EIngoreInfoError& error) {
        EXPECT_EQ(error.Message(), "trigger raise exception not save com link source.");
    }
    // The refusal comes before the buffer is touched, so the previously saved entry is kept.
    EXPECT_EQ(buffer.data(), "old entry");
}

} // namespace
