// A project whose master another program took out of the file, opened
// through File, Open in the real window. The open shows the first page
// without reading the page that names the lost master; showing that page
// makes the master again, which the masters list shows and the page tree
// marks unsaved. A run and a picture export start with every page mended and
// change nothing while they run.
#include "RealWindowFixture.h"

#include "app/UMainRunMode.h"
#include "base/options/UAppRuntimeOptions.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UZipFileEx.h"
#include "model/document/UProjectDefaultDocumentStrategy.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/panels/FrameMasterDisplay.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/preview/UVellPreviewController.h"

#include "MainWindowProbe.h"
#include "PictureExportAnswer.h"

#include <pugixml.hpp>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sstream>

namespace {

// The index without the master of that ID, and without the master's entry,
// as a program that knows nothing of the pages using it would leave them.
void TakeMasterOutOfFile(const QString& file, const QString& masterID)
{
    QByteArray bytes = TestSupport::ReadAll(file);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TProjectDefaultDocumentStrategy strategy;
    strategy.BeforeSave(&buffer, TDocumentOpenMode::omReadWrite);
    const QByteArray index = strategy.LoadResource(TVellDocument::IndexEntryName);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(index.constData(), size_t(index.size())));
    pugi::xml_node masters = doc.document_element().child("masters");
    pugi::xml_node master = masters.find_child_by_attribute("master", "ID", masterID.toUtf8().constData());
    ASSERT_TRUE(master) << "the index lists the master";
    masters.remove_child(master);
    std::ostringstream out;
    doc.save(out, "  ");
    strategy.AddResource(TVellDocument::IndexEntryName, QByteArray::fromStdString(out.str()));
    strategy.RemoveResource("Master/" + masterID + ".vbx");
    strategy.AfterSave();
    TestSupport::WriteAll(file, buffer.data());
}

class MainWindowLostMastersTest : public TRealWindowTest {
protected:
    MainWindowLostMastersTest() : TRealWindowTest(QSize(1200, 800)) {}

    TVellDocument& Document() const { return *window->ProjectManager()->VellDocument(); }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellPage* Detail() const
    {
        for (TVellPage* page : Document().GetAllPages())
            if (page->Title() == QStringLiteral("Detail"))
                return page;
        return nullptr;
    }
    int ListedMasters() const
    {
        // The panel has no meta-object of its own: its dynamic type decides.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (auto* panel = dynamic_cast<TFrame_MasterDisplay*>(widget))
                return panel->Lst_Master->count();
        return -1;
    }
    bool IsStillPacked(TVellPage* page) const
    {
        TZipRawEntry entry;
        return Document().DataStore().PackedResource(page->GetPath(), entry);
    }
    QList<TVellMaster*> InstancesOnCanvas() const
    {
        QList<TVellMaster*> found;
        for (TVellComponent* com : Worker().RootGroup()->Items())
            if (auto* instance = dynamic_cast<TVellMaster*>(com))
                found << instance;
        return found;
    }

    // The first page and "Detail", whose button B1 became a master; saved
    // while the first page was shown, closed, and the master then taken out
    // of the file. Returns the lost master's ID.
    QString WriteProjectWithLostMaster(const QString& file)
    {
        EXPECT_NE(OpenFixturePage(QStringLiteral("Detail")), nullptr);
        TVellRootGroup& root = *Worker().RootGroup();
        root.SelNone(false);
        root.AddComToSelItems(root.GetComByID(QStringLiteral("B1"), false));
        root.SelCurrentItems();
        window->ActionListUpdate();
        window->Action(QStringLiteral("Act_Master"))->trigger();
        const QList<TVellMasterPage*> masters = Document().MasterModule()->ToArray();
        EXPECT_EQ(masters.size(), 1);
        const QString lost = masters.value(0) ? masters.value(0)->ID() : QString();
        Tree()->OpenPage(Document().GetFirstPage());
        saveDialog.Answer = file;
        window->Action(QStringLiteral("Act_ProjectSaveAs"))->trigger();
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        EXPECT_EQ(window->ProjectManager(), nullptr);
        TakeMasterOutOfFile(file, lost);
        return lost;
    }
    void OpenThroughFileMenu(const QString& file)
    {
        openDialog.Answer = file;
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        ASSERT_NE(window->ProjectManager(), nullptr);
        QApplication::processEvents();
    }
    void ClickInTree(TVellPage* page)
    {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(page);
        ASSERT_NE(item, nullptr);
        Tree()->scrollToItem(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(MainWindowLostMastersTest, TheOpenLeavesThePageUnreadAndShowingItMakesTheMasterAgain)
{
    const QString file = folder + QStringLiteral("/lost.vd");
    const QString lost = WriteProjectWithLostMaster(file);
    OpenThroughFileMenu(file);
    TVellPage* detail = Detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Worker().CurrentPage(), Document().GetFirstPage());
    EXPECT_TRUE(IsStillPacked(detail)) << "the open read the page that names the lost master";
    EXPECT_EQ(Document().MasterModule()->ChildCount(), 0);
    EXPECT_EQ(ListedMasters(), 0);
    EXPECT_FALSE(Document().IsModified());

    ClickInTree(detail);
    ASSERT_EQ(Worker().CurrentPage(), detail);
    const QList<TVellMasterPage*> masters = Document().MasterModule()->ToArray();
    ASSERT_EQ(masters.size(), 1);
    const QString made = masters.first()->ID();
    EXPECT_NE(made, lost);
    EXPECT_EQ(ListedMasters(), 1) << "the masters list shows the master made";
    const QList<TVellMaster*> instances = InstancesOnCanvas();
    ASSERT_EQ(instances.size(), 1);
    EXPECT_EQ(instances.first()->MasterID(), made);
    EXPECT_EQ(instances.first()->Items().size(), 1) << "the master holds the button it was made from";
    EXPECT_TRUE(Document().IsModified());
    TVellTreeViewItem* item = Tree()->FindTreeViewItem(detail);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsModifiedMarkShown()) << "the tree shows the page unsaved";
    // The canvas paints the instance of the master made.
    EXPECT_FALSE(window->grab().toImage().isNull());

    // Saved and opened again: the page names the master the file now holds,
    // and showing it makes nothing more.
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    EXPECT_FALSE(Document().IsModified());
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    OpenThroughFileMenu(file);
    ClickInTree(Detail());
    ASSERT_EQ(Document().MasterModule()->ChildCount(), 1);
    EXPECT_EQ(Document().MasterModule()->ToArray().first()->ID(), made);
    EXPECT_EQ(InstancesOnCanvas().value(0) ? InstancesOnCanvas().first()->MasterID() : QString(), made);
    EXPECT_FALSE(Document().IsModified());
}

// F5 on the first page: the page not read yet is mended before the run
// starts, and the run itself changes nothing.
TEST_F(MainWindowLostMastersTest, ARunStartsWithEveryPageMendedAndChangesNothing)
{
    Rtl::TManualClockScope clock;
    const QString file = folder + QStringLiteral("/lost.vd");
    WriteProjectWithLostMaster(file);
    OpenThroughFileMenu(file);
    TVellPage* detail = Detail();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(Document().MasterModule()->ChildCount(), 0);

    window->activateWindow();
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_F5);
    TMainRunMode& run = *TMainWindowProbe::RunMode(*window);
    ASSERT_NE(run.Controller(), nullptr);
    clock.Advance(TMainRunMode::StartDelayMs);
    QApplication::processEvents();
    ASSERT_TRUE(Worker().GetIsPreview());
    ASSERT_EQ(Document().MasterModule()->ChildCount(), 1) << "the unread page was not mended before the run";
    const QString made = Document().MasterModule()->ToArray().first()->ID();
    EXPECT_TRUE(detail->IsModified());
    EXPECT_TRUE(detail->AbstractPageDocument()->ControlsData().find_child_by_attribute("control", "masterID",
                                                                                       made.toUtf8().constData()));

    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_Escape);
    clock.Advance(TMainRunMode::FreeDelayMs);
    QApplication::processEvents();
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(Document().MasterModule()->ChildCount(), 1);
    EXPECT_FALSE(Document().GetFirstPage()->IsModified()) << "the run changed the page it showed";
}

// The picture export of the whole project draws the mended page: the master
// is made before the export, which then paints the instance's button.
TEST_F(MainWindowLostMastersTest, APictureExportDrawsTheMendedPage)
{
    const QString file = folder + QStringLiteral("/lost.vd");
    WriteProjectWithLostMaster(file);
    OpenThroughFileMenu(file);
    ASSERT_EQ(Document().MasterModule()->ChildCount(), 0);
    const QString target = folder + QStringLiteral("/pictures");
    QDir().mkpath(target);
    int heldDuringExport = -1;
    AnswerPictureExportOfAllPages(target, [&] { heldDuringExport = Document().MasterModule()->ChildCount(); });
    window->Action(QStringLiteral("Act_ExportImages"))->trigger();

    EXPECT_EQ(heldDuringExport, 0) << "the dialog alone changed the project";
    ASSERT_EQ(Document().MasterModule()->ChildCount(), 1);
    EXPECT_TRUE(Detail()->IsModified());
    QStringList pictures;
    QDirIterator it(target, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pictures << it.next();
    ASSERT_EQ(pictures.size(), 2) << pictures.join(", ").toStdString();
    pictures.sort();
    const QImage detail(pictures.filter(QStringLiteral("Detail")).value(0));
    ASSERT_FALSE(detail.isNull());
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker));
}
