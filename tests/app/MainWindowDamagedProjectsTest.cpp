// Projects that open only in part, opened and saved as the user does it,
// through the File menu: what could not be read is told once, shown as a
// stand-in, and written back exactly as it was stored
// (tests/fixtures/archives, made by tools/make_damaged_project_fixtures.py).
#include "RealWindowFixture.h"

#include "platform/rtl/TRecordingUrlOpener.h"
#include "MainWindowProbe.h"
#include "PictureExportAnswer.h"

#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UVellComLinkSources.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UZipFileEx.h"
#include "platform/widgethost/TControlHost.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UTableEditor.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellTextInputer.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/export/FormExportHtml.h"
#include "ui/export/FormExportImage.h"
#include "ui/export/UExportUtils.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/export/UHtmlExportFlow.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "model/document/UVellPageDocument.h"
#include "app/UMainEditingTools.h"
#include "app/UMainRunMode.h"
#include "platform/rtl/TScheduler.h"
#include "app/UPageErrorHint.h"
#include "ui/controls/UReportingApplication.h"

#include <pugixml.hpp>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <sstream>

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

// The table model's elements of the control of that ID, as stored.
std::string StoredTable(const QByteArray& page, const char* controlID)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(page.constData(), size_t(page.size())));
    const pugi::xml_node control =
        doc.document_element().child("controls").find_child_by_attribute("control", "controlID", controlID);
    EXPECT_TRUE(control) << controlID;
    std::ostringstream out;
    for (const char* name : {"rows", "cols", "cells"})
        control.child(name).print(out, "", pugi::format_raw);
    return out.str();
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
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        EXPECT_NE(window->ProjectManager(), nullptr) << AlertTexts().join("\n").toStdString();
        return file;
    }
    QString SaveAsThroughFileMenu(const QString& name)
    {
        saveDialog.Answer = folder + "/" + name;
        window->Action(QStringLiteral("Act_ProjectSaveAs"))->trigger();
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
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellTable& Table() const
    {
        return *dynamic_cast<TVellTable*>(Worker().RootGroup()->GetComByID(QStringLiteral("C-TABLE"), true));
    }
    void ClickTable(QPointF local, int clicks = 1)
    {
        const QPoint at = Table().LocalToScreen(local).toPoint() - Host().mapToGlobal(QPoint());
        if (clicks == 2) {
            QTest::mouseDClick(&Host(), Qt::LeftButton, {}, at);
            return;
        }
        QTest::mousePress(&Host(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&Host(), Qt::LeftButton, {}, at);
    }
    int Steps() const { return Worker().UndoManager()->CurrentPage()->CommandCount(); }

    static void LoadContent(TVellAbstractPage& page, const QString& xml)
    {
        QBuffer bytes;
        bytes.setData(xml.toUtf8());
        bytes.open(QIODevice::ReadOnly);
        page.AbstractPageDocument()->LoadFromStream(bytes);
    }

    enum class TDamagedPart { Content, Thumbnail, Master };
    enum class TWriter { Plotvane, ZipTool };
    // A new project of "Home", "Second" and "Third", saved, whose "Second"
    // then has its stored bytes (or those of its thumbnail) fail their
    // check, opened through File, Open: it opens lazily, so only what reads
    // that page meets the damage. A damaged thumbnail's page holds the
    // widget fixture page's components, and the thumbnail the tree drew of it.
    // A file another zip tool wrote holds a folder entry, as "zip -r" makes,
    // and its "Third" the widget fixture page's components.
    TZipRawEntry OpenWithDamagedSecondPage(QString& entry, TDamagedPart part = TDamagedPart::Content,
                                           TWriter writer = TWriter::Plotvane)
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& made = *window->ProjectManager()->VellDocument();

        TVellPage* second = made.AddPage(made.MainModule(), QStringLiteral("Second"));
        if (part == TDamagedPart::Thumbnail) {
            LoadFixturePage(*second, QStringLiteral("editor/widget_kinds_page.xml"));
            QImage drawn(160, 160, QImage::Format_ARGB32);
            drawn.fill(Qt::white);
            second->SetThumb(drawn);
        }
        entry = part == TDamagedPart::Content ? "VBX/" + second->ID() + ".vbx" : second->GetThumbPath();
        if (part == TDamagedPart::Master) {
            TVellMasterPage* footer = made.AddMaster(QStringLiteral("Footer"));
            LoadContent(*footer, QStringLiteral(R"(<master><controls><control controlID="F1" controlTypeID="Border" )"
                                                R"(x="0" y="0" w="100" h="40" zOrder="0"/></controls></master>)"));
            LoadContent(*second, QStringLiteral(R"(<vellup version="5.0" minAllowVersion="5.0"><controls>)"
                                                R"(<control controlID="MS" controlTypeID="Master" masterID="%1" )"
                                                R"(x="0" y="0" w="100" h="40" zOrder="0"/></controls></vellup>)")
                                     .arg(footer->ID()));
            entry = footer->GetPath();
        }
        TVellPage* third = made.AddPage(made.MainModule(), QStringLiteral("Third"));
        if (writer == TWriter::ZipTool)
            LoadFixturePage(*third, QStringLiteral("editor/widget_kinds_page.xml"));
        saveDialog.Answer = folder + QStringLiteral("/Lazy.vd");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        TZipRawEntry damaged = StoredEntry(saveDialog.Answer, entry);
        EXPECT_GT(damaged.Data.size(), 4);
        damaged.Data[damaged.Data.size() / 2] = char(damaged.Data[damaged.Data.size() / 2] ^ 0x5A);
        {
            TZipFileEx zip;
            zip.Open(saveDialog.Answer, TZipMode::zmReadWrite);
            zip.Delete(entry);
            zip.AddRaw(damaged, entry);
            if (writer == TWriter::ZipTool)
                zip.Add(QByteArray(), QStringLiteral("VBX/"), zcStored);
            zip.Close();
        }
        openDialog.Answer = saveDialog.Answer;
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        EXPECT_NE(window->ProjectManager(), nullptr) << AlertTexts().join("\n").toStdString();
        alerts.Messages.clear();
        return damaged;
    }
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
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified()) << AlertTexts().join("\n").toStdString();
    expectStored(opened);

    const QString saved = SaveAsThroughFileMenu(QStringLiteral("Saved.vd"));
    EXPECT_EQ(AlertTexts().size(), 1) << "a save tells nothing new";
    expectStored(saved);
    EXPECT_TRUE(EntryBytes(saved, "Main.vdk").contains(("<image key=\"" + key + "\"").toUtf8()));
    for (const QString& id : {Home, Detail})
        EXPECT_TRUE(EntryBytes(saved, "VBX/" + id + ".vbx").contains(("<URL>" + key + "</URL>").toUtf8()))
            << id.toStdString();

    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    openDialog.Answer = saved;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(AlertTexts(key).size(), 2) << "the file written opens as the one read";
}

// The index lists "Detail" but the file holds no content for it: the project
// opens, the user is told which page, and the page shows empty and marked
// in the tree and the caption while the other pages show what they hold.
// A save writes the empty page, and the file then opens with nothing to tell.
TEST_F(MainWindowDamagedProjectsTest, APageWithoutStoredContentOpensEmptyMarkedAndNamed)
{
    const QString opened = OpenThroughFileMenu(QStringLiteral("missing-page.vd"));
    ASSERT_NE(window->ProjectManager(), nullptr);
    ASSERT_EQ(AlertTexts().size(), 1) << AlertTexts().join("\n").toStdString();
    EXPECT_TRUE(AlertTexts().first().contains(QStringLiteral("\"Detail\""))) << AlertTexts().first().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(window->isWindowModified());
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    const auto marked = [&](const QString& id) {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(document.FindPageByID(id));
        return item && item->IsModifiedMarkShown();
    };
    EXPECT_TRUE(marked(Detail));
    EXPECT_FALSE(marked(Home));
    ShowPage(Detail);
    EXPECT_TRUE(Worker().RootGroup()->Items().isEmpty());
    ShowPage(Home);
    EXPECT_FALSE(Worker().RootGroup()->Items().isEmpty());

    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->isWindowModified()) << AlertTexts().join("\n").toStdString();
    EXPECT_FALSE(marked(Detail));
    EXPECT_FALSE(EntryBytes(opened, "VBX/" + Detail + ".vbx").isEmpty());
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    openDialog.Answer = opened;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(AlertTexts().size(), 1) << "the saved file opens whole";
    EXPECT_FALSE(window->isWindowModified());
}

// A table of 1,001 columns is refused at reading and shows the empty
// stand-in. No edit starts from the stand-in: inserting is refused with a
// word, typing does not open, and property changes with their undo leave
// the stored table, which Save As writes back as it was stored.
TEST_F(MainWindowDamagedProjectsTest, ARefusedTableRefusesEditsAndSaveAsKeepsTheStoredTable)
{
    const QString opened = OpenThroughFileMenu(QStringLiteral("refused-table.vd"));
    ShowPage(Home);
    EXPECT_FALSE(Table().TableLoadProblem().isEmpty());
    ASSERT_EQ(AlertTexts(QStringLiteral("could not be read")).size(), 1) << AlertTexts().join("\n").toStdString();
    const int steps = Steps();

    ClickTable({300, 20});
    TTableEditor* overlay = Worker().SelectionFrame() ? Worker().SelectionFrame()->TableEditor() : nullptr;
    ASSERT_TRUE(overlay && overlay->Visible());
    const int rows = Table().RowHeights().size();
    ClickTable(overlay->AppendRowBtnRect().center());
    EXPECT_EQ(Table().RowHeights().size(), rows) << "nothing is inserted into the stand-in";
    EXPECT_EQ(Steps(), steps) << "and nothing recorded";
    EXPECT_EQ(AlertTexts(QStringLiteral("insert a new table to replace it")).size(), 1) << "and the user hears why";

    ClickTable({300, 20}, 2);
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    EXPECT_FALSE(editor && editor->IsOpen()) << "typing into the stand-in would be lost";

    ASSERT_TRUE(Worker().AssignComPropValue({&Table()}, QStringLiteral("BorderVisible"), QVariant(false)));
    ASSERT_TRUE(Worker().AssignComPropValue({&Table()}, QStringLiteral("Width"), QVariant(640.0f)));
    ASSERT_EQ(Steps(), steps + 2);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(Table().TableLoadProblem().isEmpty()) << "undo gives back the stored table, not the stand-in";

    const QString saved = SaveAsThroughFileMenu(QStringLiteral("Saved.vd"));
    const QString page = "VBX/" + Home + ".vbx";
    const std::string stored = StoredTable(EntryBytes(opened, page), "C-TABLE");
    ASSERT_NE(stored.find("Kept+B"), std::string::npos);
    EXPECT_EQ(StoredTable(EntryBytes(saved, page), "C-TABLE"), stored);
}

} // namespace

// One page whose stored bytes fail their check, or that shows a master
// whose stored bytes do, in a project that opens lazily: the HTML export
// from the Export menu packs the rest and names the page it left out, and
// File, Save As writes the whole project with that entry as it was stored.
TEST_F(MainWindowDamagedProjectsTest, ADamagedPageIsNamedByTheHtmlExportAndKeptBySaveAs)
{
    // The export keeps the choices made in its dialog for the next one:
    // they go back as they were, for the tests after this one.
    TExportData& options = *AppOption()->ExportData();
    struct TKeptChoices {
        TExportData& Options;
        bool ControlPanel, OpenFolder, ScopeAll;
        QString TargetDir, Icon;
        ~TKeptChoices()
        {
            Options.IsHtmlShowControllerPanel = ControlPanel;
            Options.IsHtmlAfterOpenFolder = OpenFolder;
            Options.IsHtmlScopeAll = ScopeAll;
            Options.HtmlTargetDir = TargetDir;
            Options.HtmlBrowserIcon = Icon;
        }
    } keptChoices{options, options.IsHtmlShowControllerPanel, options.IsHtmlAfterOpenFolder, options.IsHtmlScopeAll,
                  options.HtmlTargetDir, options.HtmlBrowserIcon};
    const auto chooser = TFrm_ExportHtml::FolderChooser();
    const auto chooserAgain = qScopeGuard([&] { TFrm_ExportHtml::FolderChooser() = chooser; });
    for (const TDamagedPart part : {TDamagedPart::Content, TDamagedPart::Master}) {
        SCOPED_TRACE(part == TDamagedPart::Master ? "a damaged master" : "a damaged page");
        if (window->ProjectManager())
            window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        folder = TestSupport::NewTempFolder();
        QString entry;
        const TZipRawEntry damaged = OpenWithDamagedSecondPage(entry, part);
        ASSERT_NE(window->ProjectManager(), nullptr);

        const QString target = folder + QStringLiteral("/html");
        QDir().mkpath(target);
        TFrm_ExportHtml::FolderChooser() = [&](QWidget*, const QString&, const QString&) { return target; };
        TestSupport::TRecordingUrlOpener opener;
        QxComsTest::AnswerModal<TFrm_ExportHtml>([&](TFrm_ExportHtml& form) {
            QTest::mouseClick(form.Btn_OpenFloder, Qt::LeftButton);
            QTest::mouseClick(form.RadioButton_AllProject, Qt::LeftButton);
            if (!form.Chk_OpenFolderAfterExport->isChecked())
                QTest::mouseClick(form.Chk_OpenFolderAfterExport, Qt::LeftButton);
            QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
        });
        window->Action(QStringLiteral("Act_ExportHtml"))->trigger();

        EXPECT_EQ(opener.Opened.size(), 1) << "the package's folder is shown" << AlertTexts().join("\n").toStdString();
        ASSERT_EQ(AlertTexts().size(), 1) << AlertTexts().join("\n").toStdString();
        EXPECT_TRUE(AlertTexts().first().contains(QStringLiteral("\"Second\""))) << AlertTexts().first().toStdString();

        const QString saved = SaveAsThroughFileMenu(QStringLiteral("Rescued.vd"));
        EXPECT_EQ(StoredEntry(saved, entry).Data, damaged.Data);
        EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
        alerts.Messages.clear();
    }
}

// The same damaged page, or master, in the picture export of the whole
// project from the Export menu: the pages before and after it are written,
// and the user is told which page was left out instead of the export
// stopping at it.
TEST_F(MainWindowDamagedProjectsTest, ThePictureExportNamesADamagedPageAndWritesTheRest)
{
    // The dialog keeps its choices for the next export: they go back as they
    // were, for the tests after this one.
    TExportPictureSetting before;
    before.LoadFromHistory();
    const auto restore = qScopeGuard([&] { before.SaveToHistory(); });
    for (const TDamagedPart part : {TDamagedPart::Content, TDamagedPart::Master}) {
        SCOPED_TRACE(part == TDamagedPart::Master ? "a damaged master" : "a damaged page");
        if (window->ProjectManager())
            window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        folder = TestSupport::NewTempFolder();
        QString entry;
        OpenWithDamagedSecondPage(entry, part);
        ASSERT_NE(window->ProjectManager(), nullptr);
        const QString target = folder + QStringLiteral("/pictures");
        QDir().mkpath(target);
        AnswerPictureExportOfAllPages(target);
        window->Action(QStringLiteral("Act_ExportImages"))->trigger();

        QStringList files;
        QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QFileInfo(it.next()).completeBaseName();
        files.sort();
        ASSERT_EQ(files.size(), 2) << files.join('|').toStdString() << AlertTexts().join("\n").toStdString();
        EXPECT_TRUE(files[0].endsWith(QStringLiteral("Home")) && files[1].endsWith(QStringLiteral("Third")))
            << files.join('|').toStdString();
        ASSERT_EQ(AlertTexts(QStringLiteral("left out")).size(), 1) << AlertTexts().join("\n").toStdString();
        EXPECT_TRUE(AlertTexts(QStringLiteral("left out")).first().contains(QStringLiteral("\"Second\"")));
        EXPECT_EQ(AlertTexts(QStringLiteral("Image exporting is done.")).size(), 1)
            << AlertTexts().join("\n").toStdString();
        alerts.Messages.clear();
    }
}

// The thumbnail of "Second" fails its check. After an edit of that page
// (a click and arrow keys), File, Save succeeds and writes a thumbnail that
// reads and pictures the page, drawn from the canvas without the project
// tree drawing it first: while the page is still shown, and once another
// page was shown before the save.
TEST_F(MainWindowDamagedProjectsTest, SaveDrawsAgainAThumbnailThatCannotBeRead)
{
    for (const bool leftBeforeSaving : {false, true}) {
        SCOPED_TRACE(leftBeforeSaving ? "another page shown before the save" : "the page still shown");
        if (window->ProjectManager())
            window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        folder = TestSupport::NewTempFolder();
        QString entry;
        OpenWithDamagedSecondPage(entry, TDamagedPart::Thumbnail);
        ASSERT_NE(window->ProjectManager(), nullptr);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        const auto pageTitled = [&](const QString& title) {
            for (TVellAbstractNode* node : document.MainModule()->NodeItems())
                if (node->Title() == title)
                    return node->ID();
            return QString();
        };
        ShowPage(pageTitled(QStringLiteral("Second")));
        TVellComponent* bar = Worker().RootGroup()->GetComByID(QStringLiteral("PB"), true);
        ASSERT_NE(bar, nullptr);
        const QPoint at = bar->LocalToScreen(bar->LocalRect().center()).toPoint() - Host().mapToGlobal(QPoint());
        QMouseEvent hover(QEvent::MouseMove, at, Host().mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&Host(), &hover);
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, at);
        ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{bar});
        const QPointF before = bar->Position();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&Host(), Qt::Key_Right);
        ASSERT_NE(bar->Position(), before);
        if (leftBeforeSaving)
            ShowPage(pageTitled(QStringLiteral("Third")));

        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        EXPECT_TRUE(AlertTexts().isEmpty()) << AlertTexts().join("\n").toStdString();
        EXPECT_FALSE(document.IsModified());
        const QString saved = window->ProjectManager()->FileName();
        TZipFileEx zip;
        zip.Open(saved, TZipMode::zmRead);
        ASSERT_GE(zip.IndexOf(entry), 0) << "the saved file has a thumbnail of the page";
        QImage thumb;
        EXPECT_NO_THROW(thumb = QImage::fromData(zip.Read(entry)));
        zip.Close();
        ASSERT_FALSE(thumb.isNull());
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), 160);
        int drawn = 0;
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x)
                drawn += thumb.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(drawn, 0) << "the thumbnail shows the page's components, not the blank one stored";
    }
}

// The same damaged page in a file another zip tool wrote: after "Third" is
// edited with a click and arrow keys, File, Save writes the edit and keeps
// "Second" as it was stored, as Save As does, instead of failing on every
// save; the file then opens again with the edit.
TEST_F(MainWindowDamagedProjectsTest, SaveOfAFileWrittenElsewhereKeepsADamagedPageAndTheEdit)
{
    QString entry;
    const TZipRawEntry damaged = OpenWithDamagedSecondPage(entry, TDamagedPart::Content, TWriter::ZipTool);
    ASSERT_NE(window->ProjectManager(), nullptr);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    const QString edited = document.MainModule()->NodeItems().at(2)->ID();
    ShowPage(edited);
    TVellComponent* bar = Worker().RootGroup()->GetComByID(QStringLiteral("PB"), true);
    ASSERT_NE(bar, nullptr);
    const QPoint at = bar->LocalToScreen(bar->LocalRect().center()).toPoint() - Host().mapToGlobal(QPoint());
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, at);
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{bar});
    const float x = bar->Position().x();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&Host(), Qt::Key_Right);
    const float moved = bar->Position().x();
    ASSERT_GT(moved, x);

    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    EXPECT_TRUE(AlertTexts().isEmpty()) << AlertTexts().join("\n").toStdString();
    EXPECT_FALSE(document.IsModified());
    const QString saved = window->ProjectManager()->FileName();
    EXPECT_EQ(StoredEntry(saved, entry).Data, damaged.Data) << "the damaged page is kept as it was stored";

    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    openDialog.Answer = saved;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(window->ProjectManager(), nullptr) << AlertTexts().join("\n").toStdString();
    ShowPage(edited);
    TVellComponent* reopened = Worker().RootGroup()->GetComByID(QStringLiteral("PB"), true);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Position().x(), moved) << "the edit was written";
}

// "Links" links to "Detail", and the file's link index is then damaged: cut
// off in the middle of its XML, or with bytes that fail their check. The
// project opens through File, Open, the user is told once that the index
// was rebuilt, "Detail" still lists the component that links to it, and
// File, Save writes the index whole again.
TEST_F(MainWindowDamagedProjectsTest, ADamagedLinkIndexIsRebuiltAndTold)
{
    const QString indexEntry = QStringLiteral("Config/ComLinkSource.xml");
    const QString rebuilt = MessageText(TVellMessageID::msgLinkIndexRebuilt);
    for (const bool failsCheck : {false, true}) {
        SCOPED_TRACE(failsCheck ? "the entry fails its check" : "the entry is cut off");
        if (window->ProjectManager())
            window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& made = *window->ProjectManager()->VellDocument();
        // Not the page the canvas shows, whose components the save writes.
        TVellPage* linking = made.AddPage(made.MainModule(), QStringLiteral("Links"));
        const QString detailID = made.AddPage(made.MainModule(), QStringLiteral("Detail"))->ID();
        QBuffer page;
        page.setData(QStringLiteral(R"(<vellup version="5.0" minAllowVersion="5.0" measureW="400" measureH="300">
  <controls controlCount="1">
    <control controlID="B1" controlTypeID="Border" x="20" y="20" w="160" h="90" zOrder="1">
      <links><link targetPageID="%1"/></links>
    </control>
  </controls>
</vellup>)").arg(detailID).toUtf8());
        page.open(QIODevice::ReadOnly);
        linking->PageDocument()->LoadFromStream(page);
        saveDialog.Answer = folder + (failsCheck ? QStringLiteral("/Crc.vd") : QStringLiteral("/Cut.vd"));
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        const QByteArray stored = EntryBytes(saveDialog.Answer, indexEntry);
        ASSERT_FALSE(stored.isEmpty());
        {
            TZipFileEx zip;
            zip.Open(saveDialog.Answer, TZipMode::zmReadWrite);
            TZipRawEntry entry = zip.ReadRaw(zip.IndexOf(indexEntry));
            zip.Delete(indexEntry);
            if (failsCheck) {
                entry.Data[entry.Data.size() / 2] = char(entry.Data[entry.Data.size() / 2] ^ 0x5A);
                zip.AddRaw(entry, indexEntry);
            } else {
                zip.Add(stored.left(stored.size() / 2), indexEntry);
            }
            zip.Close();
        }
        alerts.Messages.clear();
        openDialog.Answer = saveDialog.Answer;
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        ASSERT_NE(window->ProjectManager(), nullptr) << AlertTexts().join("\n").toStdString();
        EXPECT_EQ(AlertTexts(), QStringList{rebuilt});
        EXPECT_TRUE(window->ProjectManager()->Document()->IsModified()) << "the file still holds the damage";
        TVellDocument& opened = *window->ProjectManager()->VellDocument();
        const TVellComLinkSources* sources = opened.FindLinkSources(opened.FindPageByID(detailID));
        ASSERT_TRUE(sources && sources->Count() == 1);
        EXPECT_EQ(sources->Item(0)->ComID(), QStringLiteral("B1"));

        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        EXPECT_EQ(AlertTexts(), QStringList{rebuilt}) << "the save tells nothing new";
        EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
        const QByteArray written = EntryBytes(saveDialog.Answer, indexEntry);
        EXPECT_TRUE(written.contains(R"(comID="B1")")) << written.toStdString();
    }
}

// A click on "Second", whose stored bytes fail their check, in the page
// tree while "Home" is shown: the user gets the page-error hint and nothing
// escapes to the error report; the tree marks "Second" open and the canvas
// no longer shows "Home", which opens again with another click.
TEST_F(MainWindowDamagedProjectsTest, ClickingADamagedPageInTheTreeGivesThePageErrorHint)
{
    QString entry;
    OpenWithDamagedSecondPage(entry);
    ASSERT_NE(window->ProjectManager(), nullptr);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    auto* home = static_cast<TVellPage*>(document.MainModule()->NodeItems().at(0));
    auto* second = static_cast<TVellPage*>(document.MainModule()->NodeItems().at(1));
    ASSERT_EQ(second->Title(), QStringLiteral("Second"));
    ShowPage(home->ID());
    QStringList reported;
    TReportingApplication::SetUnhandledErrorHandler([&reported](const QString& message) { reported << message; });
    const auto unhandled = qScopeGuard([] { TReportingApplication::SetUnhandledErrorHandler(nullptr); });
    alerts.Links.clear();

    TVellTreeViewItem* item = Tree()->FindTreeViewItem(second);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
    QApplication::processEvents();

    EXPECT_TRUE(reported.isEmpty()) << reported.join("\n").toStdString();
    ASSERT_EQ(alerts.Links.size(), 1) << "the page-error hint";
    EXPECT_EQ(alerts.Links.first().Text, PageErrorHintRequest().Text);
    EXPECT_EQ(Worker().CurrentPage(), nullptr) << "the canvas no longer shows Home";
    EXPECT_EQ(Tree()->OpenItem(), item);

    ShowPage(home->ID());
}

// "Home" clicked in the tree, then "Second", whose stored bytes fail their
// check: the property area and the status line no longer name Home, and
// text typed after a click where Home's remark was shown reaches no page.
TEST_F(MainWindowDamagedProjectsTest, ADamagedPageClickedInTheTreeLeavesNothingOfThePageBefore)
{
    QString entry;
    OpenWithDamagedSecondPage(entry);
    ASSERT_NE(window->ProjectManager(), nullptr);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    auto* home = static_cast<TVellPage*>(document.MainModule()->NodeItems().at(0));
    auto* second = static_cast<TVellPage*>(document.MainModule()->NodeItems().at(1));
    ASSERT_EQ(home->Title(), QStringLiteral("Home"));
    ASSERT_EQ(second->Title(), QStringLiteral("Second"));
    const auto clickInTree = [this](TVellPage* page) {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(page);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
        QApplication::processEvents();
    };
    auto& status = *window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"));
    auto& selection = *window->findChild<QLabel*>(QStringLiteral("Tx_SelComName"));
    TVellPropPanelContainer& props = *TMainWindowProbe::PropWindow(*window);
    QPlainTextEdit& remark = *props.PagePropertyFrame()->RemarkEdit();

    clickInTree(home);
    ASSERT_EQ(Worker().CurrentPage(), home);
    ASSERT_TRUE(remark.isVisibleTo(window.get())) << "Home's properties are shown";
    ASSERT_FALSE(remark.visibleRegion().isEmpty());
    const QPoint remarkAt = remark.mapTo(window.get(), remark.rect().center());
    ASSERT_TRUE(status.text().contains(QStringLiteral("Home"))) << status.text().toStdString();
    ASSERT_EQ(selection.text(), QStringLiteral("Home"));
    const QString homeRemark = home->PageDocument()->Remark();

    clickInTree(second);
    ASSERT_EQ(Worker().CurrentPage(), nullptr) << "the canvas is empty";
    EXPECT_FALSE(props.PagePropertyFrame()->isVisibleTo(window.get())) << "no page's properties";
    EXPECT_FALSE(status.text().contains(QStringLiteral("Home"))) << status.text().toStdString();
    EXPECT_FALSE(selection.text().contains(QStringLiteral("Home"))) << selection.text().toStdString();

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, remarkAt);
    QApplication::processEvents();
    QWidget* typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClicks(typedInto, QStringLiteral("not for Home"));
    // The focus leaves with a click on the tree below its rows.
    const QRect last = Tree()->visualItemRect(Tree()->FindTreeViewItem(document.MainModule()->NodeItems().last()));
    ASSERT_LT(last.bottom() + 30, Tree()->viewport()->height());
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
    QApplication::processEvents();
    EXPECT_EQ(home->PageDocument()->Remark(), homeRemark);
}

// With "Home" shown, the page panel's text size set to 22 and applied to
// all pages, with real clicks and keys: "Second", whose stored bytes fail
// their check, stays exactly as stored and is named; "Home" and "Third"
// change, and nothing escapes to the error report.
TEST_F(MainWindowDamagedProjectsTest, AStyleForAllPagesChangesTheReadablePagesAndNamesTheDamagedOne)
{
    QString entry;
    const TZipRawEntry damaged = OpenWithDamagedSecondPage(entry);
    ASSERT_NE(window->ProjectManager(), nullptr);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    const TVellNodeList pages = document.MainModule()->NodeItems();
    ShowPage(pages.at(0)->ID());
    QStringList reported;
    TReportingApplication::SetUnhandledErrorHandler([&reported](const QString& message) { reported << message; });
    const auto unhandled = qScopeGuard([] { TReportingApplication::SetUnhandledErrorHandler(nullptr); });

    TFrame_PageProperty* frame = TMainWindowProbe::PropWindow(*window)->PagePropertyFrame();
    ASSERT_TRUE(frame && frame->isVisible());
    QSpinBox* size = frame->FontSizeBox();
    QTest::mouseClick(size, Qt::LeftButton);
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("22"));
    QTest::keyClick(size, Qt::Key_Return);
    QTest::mouseClick(frame->AllPagesRadio(), Qt::LeftButton);
    alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(frame->ApplyButton(), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_TRUE(reported.isEmpty()) << reported.join("\n").toStdString();
    const QStringList told = AlertTexts(QStringLiteral("left exactly as stored"));
    ASSERT_EQ(told.size(), 1) << AlertTexts().join("\n").toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("\"Second\""))) << told.first().toStdString();
    EXPECT_EQ(static_cast<TVellPage*>(pages.at(0))->PageDocument()->FontSize(), 22);
    EXPECT_EQ(static_cast<TVellPage*>(pages.at(2))->PageDocument()->FontSize(), 22);

    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(StoredEntry(window->ProjectManager()->FileName(), entry).Data, damaged.Data);
}

// "Second" shows a red picture and is not read yet when the image cache
// folder goes away (it is a temporary folder). The picture export, then
// the canvas and then run mode, each after the folder went away again,
// draw the picture from the project's file, not the broken-image stand-in.
TEST_F(MainWindowDamagedProjectsTest, PicturesWhoseCacheFolderWentAwayAreDrawnFromTheProject)
{
    const QString picture = folder + QStringLiteral("/red.png");
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    const QString cached = TVellDocument::ImageCachePath(TVellDocument::ImageKeyOfFile(picture));
    QFile::remove(cached);
    ASSERT_TRUE(QFile::copy(picture, cached));
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& made = *window->ProjectManager()->VellDocument();
    TVellPage* second = made.AddPage(made.MainModule(), QStringLiteral("Second"));
    const QString secondID = second->ID();
    LoadContent(*second, QStringLiteral(R"(<vellup version="5.0" minAllowVersion="5.0"><controls>)"
                                        R"(<control controlID="IMG" controlTypeID="Image" x="20" y="20" w="120" )"
                                        R"(h="90" zOrder="0"><URL>%1</URL></control></controls></vellup>)")
                             .arg(cached));
    saveDialog.Answer = folder + QStringLiteral("/Pictures.vd");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    openDialog.Answer = saveDialog.Answer;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(window->ProjectManager(), nullptr) << AlertTexts().join("\n").toStdString();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    ASSERT_FALSE(document.FindPageByID(secondID)->IsLoaded());
    const auto cacheGoesAway = [] { ASSERT_TRUE(QDir(TVellDocument::ImageCacheFolder()).removeRecursively()); };
    const auto redShare = [](const QImage& image, const QRect& area) {
        int reds = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                reds += image.valid(x, y) && image.pixel(x, y) == qRgb(255, 0, 0);
        return double(reds) / double(area.width() * area.height());
    };

    cacheGoesAway();
    const QString target = folder + QStringLiteral("/pictures");
    QDir().mkpath(target);
    TExportPictureSetting before;
    before.LoadFromHistory();
    const auto restore = qScopeGuard([&] { before.SaveToHistory(); });
    AnswerPictureExportOfAllPages(target);
    window->Action(QStringLiteral("Act_ExportImages"))->trigger();
    QString exported;
    for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString file = it.next(); QFileInfo(file).completeBaseName().endsWith(QStringLiteral("Second")))
            exported = file;
    const QImage page(exported);
    ASSERT_FALSE(page.isNull()) << AlertTexts().join("\n").toStdString();
    EXPECT_NEAR(redShare(page, page.rect()) * page.width() * page.height(), 120.0 * 90.0, 120.0 * 90.0 * 0.03)
        << "the exported page shows the picture, its area red";

    const auto shownShare = [&] {
        TVellComponent* image = Worker().RootGroup()->GetComByID(QStringLiteral("IMG"), true);
        if (!image)
            return 0.0;
        const QRect area = QRectF(image->LocalToScreen(QPointF(2, 2)) - Host().mapToGlobal(QPoint()),
                                  image->LocalToScreen(QPointF(118, 88)) - Host().mapToGlobal(QPoint()))
                               .toRect();
        return redShare(Host().grab().toImage(), area);
    };
    cacheGoesAway();
    ShowPage(secondID);
    EXPECT_GT(shownShare(), 0.97) << "the canvas shows the picture";

    cacheGoesAway();
    Rtl::TManualClockScope clock;
    window->ActionListUpdate();
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Preview"))->isEnabled());
    auto* run = window->findChild<QWidget*>(QStringLiteral("Btn_Run"));
    ASSERT_NE(run, nullptr);
    QTest::mouseClick(run, Qt::LeftButton);
    clock.Advance(TMainRunMode::StartDelayMs);
    QApplication::processEvents();
    ASSERT_TRUE(Worker().GetIsPreview());
    EXPECT_GT(shownShare(), 0.97) << "run mode shows the picture";
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_Escape);
    clock.Advance(TMainRunMode::FreeDelayMs);
    QApplication::processEvents();
}
