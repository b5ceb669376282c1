// A project holding every kind and two instances of a master, opened with
// File > Open in the main window, every page shown on the canvas, and saved
// under a new name without an edit: each page and master of the archive is
// stored byte for byte as it was, ids of the instances' members included,
// and so it is after a second save in a row.
#include "KindPageWindowTest.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/document/UZipFileEx.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractionsRegistry.h"

#include "model/components/ImageKindSamples.h"
#include "model/components/KindSamples.h"
#include "model/components/KindTestSupport.h"
#include "model/components/LayoutKindSamples.h"
#include "model/components/MarkKindSamples.h"
#include "model/components/MobileKindSamples.h"
#include "common/InteractionsRegistration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using TEntries = std::map<QString, QByteArray>;

constexpr int PageHeight = 900;

// The stored pages and masters of a project archive, by entry name.
TEntries PageEntries(const QString& file)
{
    TEntries entries;
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i)
        if (const QString name = zip.GetFileName(i); name.endsWith(QLatin1String(".vbx")))
            entries[name] = zip.Read(i);
    zip.Close();
    return entries;
}

// Where two stored texts part, with a little of each from there on.
std::string FirstDifference(const QByteArray& before, const QByteArray& after)
{
    qsizetype at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 60);
    return "at byte " + std::to_string(at) + "\n  was: ..." + before.mid(from, 160).toStdString() +
           "\n  now: ..." + after.mid(from, 160).toStdString();
}

// A page as the program writes it, holding the "control" elements of a
// "controls" element.
void SetWrittenContent(TVellPage& page, const QString& controls)
{
    const int open = controls.indexOf('>') + 1;
    const int close = controls.lastIndexOf(QStringLiteral("</controls>"));
    QByteArray xml = QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\" ID=\"%1\" defaultW=\"1200\" "
                                    "defaultH=\"%2\" measureW=\"400\" measureH=\"300\" mobileScreenScale=\"0\">"
                                    "<controls controlCount=\"%3\">%4</controls><param/></vellup>")
                         .arg(page.ID())
                         .arg(PageHeight)
                         .arg(controls.count(QStringLiteral("<control ")))
                         .arg(controls.mid(open, close - open))
                         .toUtf8();
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    page.PageDocument()->LoadFromStream(buffer);
}

struct TKindFamily {
    const char* Title;
    std::function<QList<TVellComponent*>(KindTest::TKindPage&)> Build;
};

const TKindFamily KindFamilies[] = {
    {"Basic kinds", KindTest::BuildAllKinds},
    {"Layout kinds", KindTest::BuildLayoutKinds},
    {"Marks and connectors", KindTest::BuildMarkKinds},
    {"Mobile, chart and tree kinds", KindTest::BuildMobileKinds},
    {"Picture kinds", KindTest::BuildImageKinds},
};

class MainWindowRoundTripTest : public TKindPageWindowTest {
protected:
    MainWindowRoundTripTest() : TKindPageWindowTest(QSize(1200, 800), QSize(1200, PageHeight)) {}
    ~MainWindowRoundTripTest() override
    {
        window.reset();
        UnregisterInteractions();
    }

    TVellDocument& Document() const { return *window->ProjectManager()->VellDocument(); }

    // File > Open, Save and Save As, by their keys.
    void Press(Qt::Key key)
    {
        window->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    void Open(const QString& file)
    {
        openDialog.Answer = file;
        Press(Qt::Key_O);
    }
    void Save() { Press(Qt::Key_S); }
    // File > Save As: File > Save writes only a project that holds edits.
    QString SaveAs(const QString& name)
    {
        saveDialog.Answer = folder + QLatin1Char('/') + name;
        window->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        const QString file = saveDialog.Answer + QStringLiteral(".vd");
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
        EXPECT_EQ(window->ProjectManager()->FileName(), file);
        return file;
    }

    // The pages of every kind family as the kinds write themselves, and a
    // page where two of the fixture's components become a master that is
    // then placed a second time; saved as a file of the folder.
    QString Generate()
    {
        QStringList families;
        for (const TKindFamily& family : KindFamilies) {
            KindTest::TKindPage samples;
            families << KindTest::ControlsInColumns(family.Build(samples), PageHeight);
        }
        // The samples' page leaves no links behind; the program has its own.
        RegisterInteractions();
        for (int i = 0; i < families.size(); ++i) {
            TVellPage* page = Document().AddPage(Document().MainModule(), QString::fromUtf8(KindFamilies[i].Title));
            SetWrittenContent(*page, families.at(i));
            PageIds << page->ID();
        }
        TVellPage* masters = Document().AddPage(Document().MainModule(), QStringLiteral("Masters"));
        LoadFixturePage(*masters);
        // The program's pages carry their id; the fixture's file has none.
        masters->PageDocument()->SetID(masters->ID());
        PageIds << masters->ID();
        Tree()->LoadProject(true);
        Tree()->OpenPage(masters);
        Root().SelNone(false);
        for (const char* id : {"B1", "B2"})
            Root().AddComToSelItems(Root().GetComByID(QString::fromLatin1(id), false));
        Root().SelCurrentItems();
        window->ActionListUpdate();
        window->Action(QStringLiteral("Act_Master"))->trigger();
        const QList<TVellMasterPage*> made = Document().MasterModule()->ToArray();
        EXPECT_EQ(made.size(), 1);
        if (made.size() == 1)
            EXPECT_NE(window->InsertMasterAt(made.first()->ID(), QPointF(20, 400)), nullptr);

        saveDialog.Answer = folder + QStringLiteral("/Every kind");
        Save();
        const QString file = folder + QStringLiteral("/Every kind.vd");
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(window->CloseProject(false));
        return file;
    }

    // Every page on the canvas in turn, as a user looks through them.
    void ShowEveryPage()
    {
        for (const QString& id : PageIds) {
            TVellPage* page = Document().FindPageByID(id);
            ASSERT_NE(page, nullptr) << qPrintable(id);
            Tree()->OpenPage(page);
            ASSERT_EQ(Worker().CurrentPage(), page) << qPrintable(page->Title());
            EXPECT_GT(Root().Items().size(), 2) << qPrintable(page->Title());
            // Drawn: text kinds measure themselves when drawn.
            QApplication::processEvents();
            EXPECT_FALSE(window->grab().isNull());
        }
    }

    void ExpectStoredAsBefore(const TEntries& before, const QString& file, const char* when)
    {
        const TEntries after = PageEntries(file);
        ASSERT_EQ(after.size(), before.size()) << when;
        for (const auto& [name, bytes] : before) {
            const auto it = after.find(name);
            ASSERT_NE(it, after.end()) << when << ": " << qPrintable(name) << " is gone";
            EXPECT_TRUE(it->second == bytes) << when << ": " << qPrintable(name) << " changed "
                                             << FirstDifference(bytes, it->second);
        }
    }

    QStringList PageIds;
};

// Every kind, its fonts and sizes, and the members of master instances
// reach the canvas; what goes back to the file is what came from it.
TEST_F(MainWindowRoundTripTest, OpeningShowingAndSavingWithoutEditsKeepsEveryStoredPage)
{
    const QString file = Generate();
    const TEntries generated = PageEntries(file);
    for (const QString& id : PageIds)
        ASSERT_EQ(generated.count(QStringLiteral("VBX/%1.vbx").arg(id)), 1u) << qPrintable(id);
    ASSERT_EQ(std::count_if(generated.cbegin(), generated.cend(),
                            [](const auto& entry) { return entry.first.startsWith(QLatin1String("Master/")); }),
              1);

    Open(file);
    ASSERT_NE(window->ProjectManager(), nullptr);
    ASSERT_EQ(window->ProjectManager()->FileName(), file);
    ShowEveryPage();
    ExpectStoredAsBefore(generated, SaveAs(QStringLiteral("First")), "first save");

    ShowEveryPage();
    ExpectStoredAsBefore(generated, SaveAs(QStringLiteral("Second")), "second save");
    EXPECT_EQ(alerts.Messages.size(), 0);
}

} // namespace
