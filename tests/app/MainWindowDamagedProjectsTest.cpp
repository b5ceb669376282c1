// Projects that open only in part, opened and saved as the user does it,
// through the File menu: what could not be read is told once, shown as a
// stand-in, and written back exactly as it was stored
// (tests/fixtures/archives, made by tools/make_damaged_project_fixtures.py).
#include "RealWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UZipFileEx.h"

#include <QFile>

namespace {

const QString Home = QStringLiteral("11111111-1111-1111-1111-111111111111");
const QString Detail = QStringLiteral("22222222-2222-2222-2222-222222222222");

TZipRawEntry StoredEntry(const QString& file, const QString& name)
{
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    const int index = zip.IndexOf(name);
    EXPECT_GE(index, 0) << name.toStdString();
    TZipRawEntry entry = index < 0 ? TZipRawEntry{} : zip.ReadRaw(index);
    zip.Close();
    return entry;
}

QByteArray EntryBytes(const QString& file, const QString& name)
{
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    const QByteArray bytes = zip.Read(name);
    zip.Close();
    return bytes;
}

class MainWindowDamagedProjectsTest : public TRealWindowTest {
protected:
    MainWindowDamagedProjectsTest() : TRealWindowTest(QSize(1300, 1000))
    {
        // The program's own factory: what the project manager tells the user
        // on opening reaches the alerts.
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    }

    // A copy of the fixture, opened through File, Open.
    QString OpenThroughFileMenu(const QString& fixture)
    {
        const QString file = folder + "/" + fixture;
        EXPECT_TRUE(QFile::copy(TestSupport::FixturePath("archives/" + fixture), file));
        openDialog.Answer = file;
        window->Act_ProjectOpen->trigger();
        EXPECT_NE(window->ProjectManager(), nullptr) << AlertTexts().join("\n").toStdString();
        return file;
    }
    QString SaveAsThroughFileMenu(const QString& name)
    {
        saveDialog.Answer = folder + "/" + name;
        window->Act_ProjectSaveAs->trigger();
        EXPECT_EQ(window->ProjectManager()->FileName(), saveDialog.Answer) << AlertTexts().join("\n").toStdString();
        return saveDialog.Answer;
    }
    void ShowPage(const QString& id)
    {
        TVellPage* page = window->ProjectManager()->VellDocument()->FindPageByID(id);
        ASSERT_NE(page, nullptr);
        Tree()->OpenPage(page);
        ASSERT_EQ(window->PageWorker()->CurrentPage(), page);
    }
    QStringList AlertTexts(const QString& containing = {}) const
    {
        QStringList texts;
        for (const TAlertMessageRequest& message : alerts.Messages)
            if (message.Text.contains(containing))
                texts << message.Text;
        return texts;
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
};

// Both pages show the picture whose entry declares 100 bytes more than its
// intact data holds. The open says so once; Save and Save As write the
// entry with the bytes and header fields it was stored with, and the pages
// and the index still name it.
TEST_F(MainWindowDamagedProjectsTest, AnUnreadablePictureIsToldOnceAndSaveAsKeepsItAsStored)
{
    const QString key = QStringLiteral("7F149997E3B9151F5CEEBCB481069036.png");
    const QString entry = TVellDocument::ImageFolder + "/" + key;
    QFile::remove(TVellDocument::ImageCachePath(key)); // a copy left by another test would be read instead
    const QString opened = OpenThroughFileMenu(QStringLiteral("damaged-picture.vd"));
    ASSERT_EQ(AlertTexts().size(), 1) << AlertTexts().join("\n").toStdString();
    EXPECT_TRUE(AlertTexts().first().contains(key)) << AlertTexts().first().toStdString();
    const TZipRawEntry stored = StoredEntry(opened, entry);
    const auto expectStored = [&](const QString& file) {
        const TZipRawEntry written = StoredEntry(file, entry);
        EXPECT_EQ(written.Header.CompressionMethod, stored.Header.CompressionMethod);
        EXPECT_EQ(written.Header.CRC32, stored.Header.CRC32);
        EXPECT_EQ(written.Header.CompressedSize, stored.Header.CompressedSize);
        EXPECT_EQ(written.Header.UncompressedSize, stored.Header.UncompressedSize);
        EXPECT_EQ(written.Data, stored.Data);
    };
    ShowPage(Detail);
    ShowPage(Home);
    window->grab();

    // Saved in place after an edit: the file Python wrote is written anew
    // with names in UTF-8, the picture's entry as it was.
    TVellComponent* image = Worker().RootGroup()->GetComByID(QStringLiteral("C-HOME"), true);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(Worker().AssignComPropValue({image}, QStringLiteral("X"), QVariant(60.0f)));
    window->Act_ProjectSave->trigger();
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified()) << AlertTexts().join("\n").toStdString();
    expectStored(opened);

    const QString saved = SaveAsThroughFileMenu(QStringLiteral("Saved.vd"));
    EXPECT_EQ(AlertTexts().size(), 1) << "a save tells nothing new";
    expectStored(saved);
    EXPECT_TRUE(EntryBytes(saved, "Main.vdk").contains(("<image key=\"" + key + "\"").toUtf8()));
    for (const QString& id : {Home, Detail})
        EXPECT_TRUE(EntryBytes(saved, "VBX/" + id + ".vbx").contains(("<URL>" + key + "</URL>").toUtf8()))
            << id.toStdString();

    window->Act_ProjectClose->trigger();
    openDialog.Answer = saved;
    window->Act_ProjectOpen->trigger();
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(AlertTexts(key).size(), 2) << "the file written opens as the one read";
}

} // namespace
