// Project files that are odd or partly damaged, opened, saved, saved as and
// exported through the project manager: whatever opened before a save opens
// after it, and one bad entry or a lost cache file costs no more than itself.
#include "TProjectManagerFixture.h"

#include "DocumentTestSupport.h"
#include "base/texts/UMessageFormat.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

using namespace ProjectManagerTest;

namespace {

QByteArray StoredEntryBytes(const QString& file, const QString& name)
{
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    const int at = zip.IndexOf(name);
    return at < 0 ? QByteArray() : zip.Read(at);
}

QStringList RescueEntryNames(const QByteArray& archive)
{
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    return zip.FileNames();
}

enum class TForeignKind { NamesNotUtf8, FolderEntry };

// The archive as another zip tool or an older version leaves it, holding
// `name` a second time after the first: the first copy is the one every
// open reads, the second is not a sound entry of its kind.
QByteArray RescueForeignWithSecondCopy(const QByteArray& archive, const QString& name, const QByteArray& second,
                                       TForeignKind kind)
{
    QByteArray in = archive;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    TZipFileEx from;
    from.Open(&source, TZipMode::zmRead);
    const auto fill = [&](TZipFileEx& to) {
        for (int i = 0; i < from.FileCount(); ++i)
            to.Add(from.Read(i), from.GetFileName(i));
        to.Add(second, name);
    };
    if (kind == TForeignKind::NamesNotUtf8)
        return ArchiveWithoutUtf8Names(fill);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    TZipFileEx to;
    to.Open(&out, TZipMode::zmWrite);
    to.Add(QByteArray(), QStringLiteral("VBX/"), zcStored);
    fill(to);
    to.Close();
    return out.data();
}

class ArchiveRescueTest : public TProjectManagerTest {
protected:
    // A saved project of the home page and the pages "Second" and "Third".
    QString MakeThreePageFile(const QString& name)
    {
        EXPECT_TRUE(Create());
        Doc().AddPage(Doc().MainModule(), QStringLiteral("Second"));
        Doc().AddPage(Doc().MainModule(), QStringLiteral("Third"));
        Dialogs.Answers.push_back(Path(name));
        EXPECT_TRUE(Manager->SaveAs());
        Manager->CloseProject();
        return Path(name);
    }

    TVellPage* PageTitled(const QString& title)
    {
        for (TVellPage* page : Doc().GetAllPages())
            if (page->Title() == title)
                return page;
        return nullptr;
    }

    bool SaveAsTo(const QString& name)
    {
        Dialogs.Answers.push_back(Path(name));
        return Manager->SaveAs();
    }

    // Opened by a manager of its own: the file as the user opens it next time.
    QStringList ReopenedTitles(const QString& file)
    {
        AlertLog().Alerts.clear();
        auto reader = NewManager();
        if (!reader->OpenProject(&Parent, &MasterParent, file, false) || !reader->VellDocument())
            return {QStringLiteral("not opened: ") + AlertLog().Alerts.join('|')};
        QStringList titles;
        for (TVellPage* page : reader->VellDocument()->GetAllPages())
            titles << page->Title();
        return titles;
    }
};

} // namespace

// A save writes every name once and checks that the file it wrote opens as
// the project: a second copy of the index or of a configuration entry,
// never read by an open, must not become the one read after the save.
TEST_F(ArchiveRescueTest, ASecondCopyOfAnEntryNeverBecomesTheOneReadAfterASave)
{
    struct TCase {
        const char* Entry;
        QByteArray Second;
        TForeignKind Kind;
    };
    const TCase cases[] = {
        {"Main.vdk", "<project version=\"2.9\"><pages><page", TForeignKind::NamesNotUtf8},
        {"Main.vdk", "not the project", TForeignKind::FolderEntry},
        {"Config/Colors.xml", "<colors><color value=", TForeignKind::NamesNotUtf8},
        {"Config/Colors.xml", "<colors", TForeignKind::FolderEntry},
    };
    const QByteArray sound = Bytes(MakeThreePageFile("Sound.vd"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Entry) + " / " + c.Second.toStdString());
        const QString file = Path("Twice.vd");
        TestSupport::WriteAll(file, RescueForeignWithSecondCopy(sound, c.Entry, c.Second, c.Kind));
        ASSERT_TRUE(Open(file)) << AlertLog().Alerts.join('|').toStdString();
        PageTitled(QStringLiteral("Second"))->SetTitle(QStringLiteral("Edited"));

        ASSERT_TRUE(Manager->Save()) << AlertLog().Alerts.join('|').toStdString();
        EXPECT_EQ(RescueEntryNames(Bytes(file)).count(c.Entry), 1);
        EXPECT_TRUE(ReopenedTitles(file).contains(QStringLiteral("Edited"))) << ReopenedTitles(file).join('|').toStdString();

        PageTitled(QStringLiteral("Third"))->SetTitle(QStringLiteral("Edited again"));
        ASSERT_TRUE(Manager->Save());
        EXPECT_TRUE(ReopenedTitles(file).contains(QStringLiteral("Edited again")));
        Manager->CloseProject();
    }
}

// The last check before the file is replaced: an image in which an open
// would not find a page of the project (no entry, or one it cannot take)
// would open with that page emptied, so it never replaces the file.
TEST_F(ArchiveRescueTest, AnImageLackingAPageOfTheProjectNeverReplacesTheFile)
{
    const QString file = MakeThreePageFile("Pages.vd");
    const QByteArray sound = Bytes(file);
    ASSERT_TRUE(Open(file));
    const QStringList entries = Doc().ContentEntryNames();
    const QString entry = "VBX/" + PageTitled(QStringLiteral("Third"))->ID() + ".vbx";
    ASSERT_TRUE(entries.contains(entry)) << entries.join('|').toStdString();
    TZipRawEntry unknownMethod = RawEntry(sound, entry);
    unknownMethod.Header.CompressionMethod = 99;
    const struct {
        const char* Name;
        QByteArray Image;
    } cases[] = {
        {"no entry", WithEntry(sound, entry, QByteArray())},
        {"an entry the open cannot take", WithEntry(sound, entry, {}, &unknownMethod)},
    };
    const QString target = Path("Target.vd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::WriteAll(target, sound);
        EXPECT_THROW(TProjectManager::WriteFileSafely(target, c.Image, {}, entries), std::exception);
        EXPECT_EQ(Bytes(target), sound);
    }
    EXPECT_NO_THROW(TProjectManager::WriteFileSafely(target, WithDamagedEntry(sound, entry), {}, entries))
        << "a page kept as stored, damaged as it was, is found by the open";
}

// Without a current record of the links (a save leaves it out when there are
// very many, older files carry an older one), the open reads the pages for
// their links. A page that cannot be read is named and the rest opens, and
// Save As keeps that page as it was stored.
TEST_F(ArchiveRescueTest, ADamagedPageWithoutTheLinkRecordIsNamedAndTheRestOpens)
{
    const QString file = MakeThreePageFile("Links.vd");
    const QByteArray sound = Bytes(file);
    ASSERT_TRUE(Open(file));
    const QString damagedID = PageTitled(QStringLiteral("Second"))->ID();
    const QString damagedEntry = "VBX/" + damagedID + ".vbx";
    Manager->CloseProject();
    // No record, and one of an older version.
    for (const QByteArray& record : {QByteArray(), QByteArray("<LinkSources version=\"1.0\"/>")}) {
        SCOPED_TRACE(record.toStdString());
        const QByteArray archive =
            WithEntry(WithDamagedEntry(sound, damagedEntry), QStringLiteral("Config/ComLinkSource.xml"), record);
        TestSupport::WriteAll(file, archive);
        AlertLog().Alerts.clear();

        ASSERT_TRUE(Open(file)) << AlertLog().Alerts.join('|').toStdString();
        ASSERT_EQ(AlertLog().Alerts.size(), 1);
        EXPECT_TRUE(AlertLog().Alerts.first().contains(damagedID)) << AlertLog().Alerts.first().toStdString();
        EXPECT_TRUE(AlertLog().Alerts.first().contains(QStringLiteral("Second")));
        EXPECT_NE(PageTitled(QStringLiteral("Third"))->AbstractPageDocument(), nullptr);
        EXPECT_FALSE(PageTitled(QStringLiteral("Third"))->IsModified());

        const QString rescued = record.isNull() ? QStringLiteral("Rescued.vd") : QStringLiteral("RescuedOld.vd");
        ASSERT_TRUE(SaveAsTo(rescued)) << AlertLog().Alerts.join('|').toStdString();
        EXPECT_EQ(RawEntry(Bytes(Path(rescued)), damagedEntry).Data, RawEntry(archive, damagedEntry).Data);
        EXPECT_EQ(ReopenedTitles(Path(rescued)).size(), 3);
        Manager->CloseProject();
    }
}

// With the link record current, a damaged page opens lazily and only the
// editor would meet it; Save As must still write the whole project, keeping
// that page as stored, and leave the project unmodified.
TEST_F(ArchiveRescueTest, SaveAsKeepsADamagedPageAsStoredAndSucceeds)
{
    const QString file = MakeThreePageFile("Damaged.vd");
    ASSERT_TRUE(Open(file));
    const QString damagedEntry = "VBX/" + PageTitled(QStringLiteral("Third"))->ID() + ".vbx";
    Manager->CloseProject();
    const QByteArray archive = WithDamagedEntry(Bytes(file), damagedEntry);
    TestSupport::WriteAll(file, archive);
    ASSERT_TRUE(Open(file));
    AlertLog().Alerts.clear();

    ASSERT_TRUE(SaveAsTo(QStringLiteral("Copy.vd"))) << AlertLog().Alerts.join('|').toStdString();

    EXPECT_TRUE(AlertLog().Alerts.isEmpty());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(RawEntry(Bytes(Path("Copy.vd")), damagedEntry).Data, RawEntry(archive, damagedEntry).Data);
    EXPECT_EQ(ReopenedTitles(Path("Copy.vd")).size(), 3);
}

// An export must not stop at one damaged page: the fragment it packs leaves
// that page out (its subpage stays, under its parent) and names it, while
// copying pages to the clipboard still refuses rather than drop one.
TEST_F(ArchiveRescueTest, AnExportLeavesADamagedPageOutAndNamesIt)
{
    ASSERT_TRUE(Create());
    TVellPage* second = Doc().AddPage(Doc().MainModule(), QStringLiteral("Second"));
    Doc().AddPage(second, QStringLiteral("Below second"));
    Doc().AddPage(Doc().MainModule(), QStringLiteral("Third"));
    const QString damagedEntry = "VBX/" + second->ID() + ".vbx";
    ASSERT_TRUE(SaveAsTo(QStringLiteral("Export.vd")));
    Manager->CloseProject();
    TestSupport::WriteAll(Path("Export.vd"), WithDamagedEntry(Bytes(Path("Export.vd")), damagedEntry));
    ASSERT_TRUE(Open(Path("Export.vd")));

    QStringList leftOut;
    const QByteArray fragment = Manager->Fragment().ExportReadableNodes({Doc().MainModule()}, leftOut);

    EXPECT_EQ(leftOut, QStringList{QStringLiteral("\"Second\"")});
    TestSupport::WriteAll(Path("Export.vx"), fragment);
    auto reader = NewManager();
    ASSERT_TRUE(reader->OpenProject(&Parent, &MasterParent, Path("Export.vx"), false));
    QStringList titles;
    for (TVellPage* page : reader->VellDocument()->GetAllPages())
        titles << page->Title();
    titles.sort();
    EXPECT_EQ(titles.join('|'), QStringLiteral("Below second|Home|Third")) << titles.join('|').toStdString();
    EXPECT_THROW(Manager->Fragment().ExportNodes({Doc().MainModule()}, true), std::exception);
}

// A page's thumbnail that cannot be read is only a picture of the page: a
// save after an edit of that page leaves it out (the tree makes it again)
// instead of failing.
TEST_F(ArchiveRescueTest, ADamagedThumbnailIsLeftOutAndTheSaveGoesOn)
{
    ASSERT_TRUE(Create());
    TVellPage* page = Doc().AddPage(Doc().MainModule(), QStringLiteral("Pictured"));
    QImage thumb(160, 160, QImage::Format_ARGB32);
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            thumb.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
    page->SetThumb(thumb);
    const QString thumbEntry = page->GetThumbPath();
    ASSERT_TRUE(SaveAsTo(QStringLiteral("Thumbs.vd")));
    Manager->CloseProject();
    const QString file = Path("Thumbs.vd");
    const QByteArray damaged = WithDamagedEntry(Bytes(file), thumbEntry);

    for (bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "Save" : "Save As");
        TestSupport::WriteAll(file, damaged);
        ASSERT_TRUE(Open(file));
        PageTitled(QStringLiteral("Pictured"))->SetTitle(inPlace ? QStringLiteral("Saved") : QStringLiteral("Saved as"));
        AlertLog().Alerts.clear();

        const bool saved = inPlace ? Manager->Save() : SaveAsTo(QStringLiteral("ThumbsCopy.vd"));

        ASSERT_TRUE(saved) << AlertLog().Alerts.join('|').toStdString();
        const QString written = inPlace ? file : Path("ThumbsCopy.vd");
        EXPECT_FALSE(RescueEntryNames(Bytes(written)).contains(thumbEntry));
        EXPECT_TRUE(ReopenedTitles(written).contains(inPlace ? QStringLiteral("Saved") : QStringLiteral("Saved as")));
        EXPECT_TRUE(PageTitled(inPlace ? QStringLiteral("Saved") : QStringLiteral("Saved as"))->IsNeedMakeThumb());
        Manager->CloseProject();
    }
}

// The picture cache is a temporary folder; a picture's file may go while the
// project is open. Save As, a backup's full write and a fragment (which the
// HTML export packs) take such a picture from the project's archive, so that
// the index and the pages never name a picture the file lacks.
TEST_F(ArchiveRescueTest, APictureWhoseCacheFileWentAwayReachesEveryFullWrite)
{
    const QByteArray bytes("a picture whose cache file the system cleans away");
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()) + ".png";
    const QString entry = TVellDocument::ImageFolder + "/" + key;
    ASSERT_TRUE(Create());
    TVellPage* page = Doc().AddPage(Doc().MainModule(), QStringLiteral("Pictured"));
    const QString source = TVellDocument::ImageCacheFolder() + "/imported.png";
    TestSupport::WriteAll(source, bytes);
    SetContent(page, QStringLiteral("<control controlID=\"A\" controlTypeID=\"image\" x=\"1\" y=\"2\" w=\"3\" h=\"4\">"
                                    "<URL>%1</URL></control>").arg(source));
    ASSERT_TRUE(SaveAsTo(QStringLiteral("Pictures.vd")));
    Manager->CloseProject();

    ASSERT_TRUE(Open(Path("Pictures.vd")));
    ASSERT_NE(PageTitled(QStringLiteral("Pictured"))->AbstractPageDocument(), nullptr);
    ASSERT_TRUE(QFile::remove(TVellDocument::ImageCachePath(key)));

    ASSERT_TRUE(SaveAsTo(QStringLiteral("Moved.vd")));
    EXPECT_EQ(StoredEntryBytes(Path("Moved.vd"), entry), bytes);
    const QByteArray fragment = Manager->Fragment().ExportNodes({Doc().MainModule()}, true);
    EXPECT_TRUE(RescueEntryNames(fragment).contains(entry)) << RescueEntryNames(fragment).join('|').toStdString();
    QByteArray backup;
    {
        QBuffer buffer(&backup);
        buffer.open(QIODevice::ReadWrite);
        Doc().Write(buffer, true, false);
    }
    EXPECT_TRUE(RescueEntryNames(backup).contains(entry));
    Manager->CloseProject();

    // Opened and saved again, the picture stays listed and stored.
    ASSERT_TRUE(Open(Path("Moved.vd")));
    EXPECT_TRUE(Doc().ImageList().Contain(key));
    PageTitled(QStringLiteral("Pictured"))->SetTitle(QStringLiteral("Again"));
    ASSERT_TRUE(Manager->Save());
    EXPECT_EQ(StoredEntryBytes(Path("Moved.vd"), entry), bytes);
}
