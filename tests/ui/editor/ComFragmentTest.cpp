// Component fragment files: exported from one project with their pictures,
// imported into another; damaged and hostile fragments are refused with a
// message and change nothing.
#include "AutoFitTestSupport.h"
#include "UndoTestHarness.h"
#include "common/TeamPageLock.h"

#include "base/utils/UFileDialogService.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UVellDocument.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UComFragment.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <deque>

using namespace GroupTest;
using namespace UndoTest;
using TestSupport::TTeamPageLock;

namespace {

// Stands in for the file dialogs: it registers itself as the service for its lifetime and answers
// from a queue the test fills beforehand. Open and save dialogs share that queue, so answers must
// be queued in the order the dialogs will appear.
class TFragmentDialogs : public IFileDialogService {
public:
    TFragmentDialogs() { SetFileDialogService(this); }
    ~TFragmentDialogs() override { SetFileDialogService(nullptr); }
    std::deque<QString> Answers;
    // The names offered to save dialogs, one entry per dialog, so its size also tells how often
    // the export asked.
    QStringList Proposed;
    QString GetOpenFileName(const QString&) override { return Next(); }
    QString GetSaveFileName(const QString& proposedName, const QString&) override
    {
        Proposed << proposedName;
        return Next();
    }

private:
    QString Next()
    {
        // An unplanned dialog gets a null string, which is what Qt's own file dialogs return on
        // cancel.
        if (Answers.empty())
            return {};
        QString answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// The URL goes in last, so percent signs in it are not taken for placeholders. It is not escaped,
// so it must not hold characters that are special in XML.
QString ImageCtl(const QString& id, const QString& url, int z)
{
    return QStringLiteral("<control controlID=\"%1\" controlTypeID=\"Image\" x=\"10\" y=\"20\" w=\"40\" h=\"40\" "
                          "zOrder=\"%2\"><URL>%3</URL></control>")
        .arg(id)
        .arg(z)
        .arg(url);
}

// Every file below the temporary folder.
QStringList TempFiles()
{
    QStringList files;
    QDirIterator it(GetTempFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order; sorting lets two listings be compared directly.
    files.sort();
    return files;
}

QStringList UrlTexts(const QString& xml)
{
    pugi::xml_document doc;
    LoadXmlText(doc, xml);
    QStringList texts;
    // Finds the elements at any depth, so it serves page and fragment XML alike.
    for (const pugi::xpath_node& node : doc.select_nodes("//URL"))
        texts << QString::fromUtf8(node.node().text().get());
    return texts;
}

// A file that cannot be opened reads as empty bytes.
QByteArray FragmentFileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Two projects side by side: H exports through Fragment, Other imports through Importer. Each test
// has its own folder with one picture in it, and both commands get their file names from Dialogs.
class ComFragmentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LanguageManager().LoadDefaultLanguage(); }
    void SetUp() override
    {
        // The random part keeps test runs going on at the same time out of each other's folders.
        Folder = QDir::tempPath() + "/plv_fragments_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(Folder);
        Picture = Folder + "/photo.png";
        AutoFitTest::WriteFile(Picture, AutoFitTest::Png(0xFF336699));
        Fragment.SetPageWorker(&H.W);
        // The target page starts with this one button, so a single successful import leaves two
        // items and a refused one leaves one.
        Other.Load(Controls(Ctl("Button", "B", 0, 0, 10, 10, 0)));
        Importer.SetPageWorker(&Other.W);
    }
    void TearDown() override { QDir(Folder).removeRecursively(); }

    // Replaces the selection of the given project: empties it, collects the components by ID, then
    // makes the collected items the current selection.
    void Select(TRealHarness& h, const QStringList& ids)
    {
        h.Active()->SelNone(false);
        for (const QString& id : ids)
            h.Active()->AddComToSelItems(h.Com(id));
        h.Active()->SelCurrentItems();
    }
    // Read by the tests as the number of undo steps: 0 after a refused import, 1 after the first
    // that succeeds, 2 after the second.
    int Steps(TRealHarness& h) { return h.Manager().CurrentPage()->Header(); }
    // Imports through the command as the window runs it: dialog, errors told.
    void ImportWithDialog(const QString& file)
    {
        Dialogs.Answers.push_back(file);
        // The command takes a screen position, so the page point (100, 100) is converted first.
        Importer.ImportFragment(Other.W.Content()->LocalToScreen(QPointF(100, 100)));
    }

    TFragmentDialogs Dialogs;
    QString Folder;
    QString Picture;
    TRealHarness H;
    TRealHarness Other;
    TComFragment Fragment;
    TComFragment Importer;
};

} // namespace

// One picture component exported and imported twice into another project:
// two independent copies with fresh IDs, showing the picture kept once in
// the image cache; each import is one undo step.
TEST_F(ComFragmentTest, ExportAndImportBetweenProjectsCarriesPictures)
{
    // Only P is selected, so X must not show up in the fragment, which gives a single component on
    // import.
    H.Load(Controls(ImageCtl("P", Picture, 0) + Ctl("Button", "X", 100, 0, 10, 10, 1)));
    Select(H, {"P"});
    const QString file = Folder + "/out/picture.cx";
    Dialogs.Answers.push_back(file);
    Fragment.ExportFragment();
    // Messages are read from Other's alert service here, although the export runs in H.
    ASSERT_TRUE(Other.AlertService.Messages.isEmpty()) << Other.AlertService.Messages.first().Text.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << "the folder is made when missing";
    ASSERT_EQ(Dialogs.Proposed.size(), 1);
    const QString name = TComFragment::SafeFileName(H.Com("P")->DisplayName());
    // A display name with nothing left after cleaning proposes an empty name, not a bare
    // extension.
    EXPECT_EQ(Dialogs.Proposed.first(), name.isEmpty() ? QString() : name + ".cx")
        << "one component proposes its display name";
    EXPECT_EQ(H.Selected(), "P") << "the selection survives the preview picture";

    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    QStringList pictures, previews;
    // Everything outside the picture folder lands in previews, index.xml included, so the preview
    // check below filters by folder once more.
    for (const QString& name : zip.FileNames())
        (name.startsWith(TComFragment::PictureFolder + "/") ? pictures : previews) << name;
    ASSERT_EQ(pictures.size(), 1);
    // The entry has a generated name of 36 characters; the original name, photo, is not carried
    // over.
    EXPECT_TRUE(QRegularExpression("/[0-9a-f-]{36}\\.png$").match(pictures.first()).hasMatch()) << pictures.first().toStdString();
    EXPECT_EQ(zip.Read(pictures.first()), FragmentFileBytes(Picture));
    const QString index = QString::fromUtf8(zip.Read("index.xml"));
    // The index refers to the picture by its bare entry name, without the folder and the slash.
    EXPECT_EQ(UrlTexts(index), QStringList{pictures.first().mid(TComFragment::PictureFolder.size() + 1)});
    EXPECT_EQ(previews.filter(TComFragment::PreviewFolder + "/").size(), 1);
    // Closed before the importer opens the same file.
    zip.Close();

    QStringList urls;
    QStringList ids;
    // The counter doubles as the expected number of undo steps after each import.
    for (int i = 1; i <= 2; ++i) {
        const QList<TVellComponent*> imported = Importer.ImportFromFile(file, QPointF(100, 100));
        ASSERT_EQ(imported.size(), 1);
        EXPECT_EQ(Steps(Other), i);
        ids << imported.first()->ID();
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_child("control");
        // Writes the component out as XML to see the picture path it would be saved with.
        imported.first()->ComPropertyToXML(element);
        const QString url = QString::fromUtf8(element.child("URL").text().get());
        EXPECT_TRUE(url.startsWith(TVellDocument::ImageCacheFolder() + "/")) << "a save stores it: " << url.toStdString();
        EXPECT_EQ(FragmentFileBytes(url), FragmentFileBytes(Picture));
        urls << url;
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[0], "P");
    EXPECT_EQ(urls[0], urls[1]) << "one picture kept once";
    EXPECT_TRUE(Other.Page->IsModified());
    Other.Manager().Undo();
    // Undo took back the second import only: the button and the first copy remain.
    EXPECT_EQ(Other.Root()->Items().size(), 2);
}

// Components without pictures give the index and the preview only; the
// export asks no name for a selection of several.
TEST_F(ComFragmentTest, ComponentsWithoutPicturesGiveIndexAndPreview)
{
    H.Load(Controls(Ctl("Button", "A", 0, 0, 50, 20, 0) + Ctl("Shape", "S", 0, 40, 50, 20, 1)));
    Select(H, {"A", "S"});
    // Given without an extension; the export adds .cx, as the name opened below shows.
    const QString file = Folder + "/two";
    Dialogs.Answers.push_back(file);
    Fragment.ExportFragment();
    // One dialog was shown, and its proposed name was empty.
    EXPECT_EQ(Dialogs.Proposed, QStringList{QString()});
    TZipFileEx zip;
    zip.Open(file + ".cx", TZipMode::zmRead);
    ASSERT_EQ(zip.FileCount(), 2);
    EXPECT_EQ(zip.GetFileName(0), "index.xml");
    EXPECT_TRUE(zip.GetFileName(1).startsWith(TComFragment::PreviewFolder + "/"));
    zip.Close();
    EXPECT_EQ(Importer.ImportFromFile(file + ".cx", QPointF(0, 0)).size(), 2);
}

// A picture that is gone fails the export; the file that was there stays.
TEST_F(ComFragmentTest, AMissingPictureFailsTheExportAndKeepsTheOldFile)
{
    // This picture is never written, so the export finds no file to pack.
    H.Load(Controls(ImageCtl("P", Folder + "/gone.png", 0)));
    Select(H, {"P"});
    const QString file = Folder + "/kept.cx";
    AutoFitTest::WriteFile(file, "the old fragment");
    Dialogs.Answers.push_back(file);
    // Queued in advance, because the export asks and goes on within a single call.
    Other.AlertService.MessageAnswers.push_back(mrYes); // replace it
    Fragment.ExportFragment();
    // The question about replacing the file comes first, the failure second.
    ASSERT_EQ(Other.AlertService.Messages.size(), 2);
    EXPECT_EQ(Other.AlertService.Messages.last().Text, MessageText(TVellMessageID::msgFragmentExportFailure));
    // Agreeing to replace the file does not cost the user the old one when the export fails later.
    EXPECT_EQ(FragmentFileBytes(file), "the old fragment");
}

// Pictures stored with a backslash after the folder name, and pictures named
// by their content key, are found.
TEST_F(ComFragmentTest, OlderPictureEntryFormsImport)
{
    const QByteArray png = AutoFitTest::Png(0xFFAA0000);
    // The key form of a name is the MD5 of the picture's bytes in hex, 32 digits, plus the
    // extension.
    const QString key = QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex()) + ".png";
    // The extension says jpg while the bytes are a PNG; the import is expected to take it all the
    // same.
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg";
    const QString sheet = "<" + ComsSheetElementName + " version=\"5.0\">" + ImageCtl("P", guid, 0) +
                          ImageCtl("Q", key, 1) + "</" + ComsSheetElementName + ">";
    const QString file = Folder + "/old.cx";
    AutoFitTest::WriteFile(file, AutoFitTest::Zip({{"index.xml", sheet.toUtf8()},
                                                   {TComFragment::PictureFolder + "\\" + guid, png},
                                                   {TComFragment::PictureFolder + "/" + key, png}}));
    const QList<TVellComponent*> imported = Importer.ImportFromFile(file, QPointF(0, 0));
    ASSERT_EQ(imported.size(), 2);
}

// Hostile and damaged fragments: each is refused with a message before the
// page, the history or the temporary folder change.
TEST_F(ComFragmentTest, DamagedAndHostileFragmentsChangeNothing)
{
    const QByteArray png = AutoFitTest::Png(0xFF00AA00);
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png";
    // A null version leaves the attribute out altogether; an empty one would still be written.
    const auto sheet = [](const QString& version, const QString& url) {
        const QString attr = version.isNull() ? QString() : " version=\"" + version + "\"";
        return ("<" + ComsSheetElementName + attr + ">" + ImageCtl("P", url, 0) + "</" + ComsSheetElementName + ">")
            .toUtf8();
    };
    // The name in the index and the name of the zip entry are given separately, so that a case can
    // make them disagree.
    const auto fragment = [&](const QString& version, const QString& url, const QString& entry) {
        return AutoFitTest::Zip({{"index.xml", sheet(version, url)}, {TComFragment::PictureFolder + "/" + entry, png}});
    };
    const QString importFailure = MessageText(TVellMessageID::msgFragmentImportFailure);
    const QString upgrade = MessageText(TVellMessageID::msgProjectOpenErrorByHighVersion);
    // Each case has one thing wrong. Version 10.0 is there because it sorts before 5.0 as text but
    // is higher as a number. The name of 32 letters a has the form of a content key but is not the
    // MD5 of the picture. The broken zip is a good one cut off after 60 bytes.
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Message;
    } cases[] = {
        {"path escape", fragment("5.0", "../../escaped.png", "../../escaped.png"), importFailure},
        {"absolute path", fragment("5.0", "/tmp/absolute.png", "/tmp/absolute.png"), importFailure},
        {"nested name", fragment("5.0", "sub/" + guid, "sub/" + guid), importFailure},
        {"missing picture", fragment("5.0", guid, "other.png"), importFailure},
        {"picture not matching its key", fragment("5.0", QString(32, 'a') + ".png", QString(32, 'a') + ".png"),
         importFailure},
        {"higher version", fragment("6.0", guid, guid), upgrade},
        {"higher version by number, lower as text", fragment("10.0", guid, guid), upgrade},
        {"version no number", fragment("5.0abc", guid, guid), importFailure},
        {"no version", fragment(QString(), guid, guid), importFailure},
        {"no index", AutoFitTest::Zip({{TComFragment::PictureFolder + "/" + guid, png}}), importFailure},
        {"index no component data", AutoFitTest::Zip({{"index.xml", "<vellup version=\"5.0\"/>"}}), importFailure},
        {"broken zip", fragment("5.0", guid, guid).left(60), importFailure},
        {"no zip", QByteArray("plain text"), importFailure},
    };
    const QString file = Folder + "/hostile.cx";
    const QString page = Other.PageXml();
    // Taken once before the loop: every case is compared with the same untouched state, so a
    // leftover from one case also fails those after it.
    const QStringList temp = TempFiles();
    for (const auto& c : cases) {
        AutoFitTest::WriteFile(file, c.Bytes);
        // Messages pile up in the service; cleared so that each case must produce exactly one of
        // its own.
        Other.AlertService.Messages.clear();
        ImportWithDialog(file);
        // Has to be fatal, since the next line reads the first message.
        ASSERT_EQ(Other.AlertService.Messages.size(), 1) << c.Name;
        EXPECT_EQ(Other.AlertService.Messages.first().Text, c.Message) << c.Name;
        EXPECT_EQ(Other.PageXml(), page) << c.Name;
        EXPECT_EQ(Steps(Other), 0) << c.Name;
        EXPECT_EQ(TempFiles(), temp) << c.Name;
        // This is where the name with the two parent steps could end up outside the fragment's own
        // folder.
        EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/escaped.png")) << c.Name;
    }
    // If both texts were equal, the table could not tell a version refusal from a plain failure.
    EXPECT_NE(importFailure, upgrade);

    // The same fragment with a sound version and name is taken.
    AutoFitTest::WriteFile(file, fragment("5.0", guid, guid));
    Other.AlertService.Messages.clear();
    ImportWithDialog(file);
    EXPECT_TRUE(Other.AlertService.Messages.isEmpty());
    // The button and the imported picture. This shows that the refusals above come from the damage
    // and not from how the test builds its fragments.
    EXPECT_EQ(Other.Root()->Items().size(), 2);
}

// A page the user may not edit takes nothing, and is not even asked for a file.
TEST_F(ComFragmentTest, LockedPagesImportNothing)
{
    // Holds the lock on the target page until the end of the test.
    TTeamPageLock team(*Other.Page);
    Dialogs.Answers.push_back(Folder + "/any.cx");
    Importer.ImportFragment(QPointF());
    // The queued answer is still there, so no file dialog was opened.
    EXPECT_EQ(Dialogs.Answers.size(), 1u);
    EXPECT_EQ(Other.Root()->Items().size(), 1);
}

TEST(ComFragmentNames, DefaultFileNamesAreSafe)
{
    EXPECT_EQ(TComFragment::SafeFileName("Login button"), "Login button");
    // The slashes and the colon become underscores and the leading dots go, so the result can no
    // longer lead into another folder.
    EXPECT_EQ(TComFragment::SafeFileName("../a/b:c"), "_a_b_c");
    // Blanks at both ends and the leading dot are dropped, while the blank inside "Login button"
    // above stays.
    EXPECT_EQ(TComFragment::SafeFileName("  .hidden "), "hidden");
}
