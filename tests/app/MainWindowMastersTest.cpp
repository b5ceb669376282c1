// A master placed from the masters list, and the selection saved as a
// picture the user names.
#include "RealWindowFixture.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

class MainWindowMastersTest : public TRealWindowTest {
protected:
    MainWindowMastersTest() : TRealWindowTest(QSize(1000, 620)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }

    // A page with the borders B1, B2 and the group G1.
    void OpenBordersPage()
    {
        ASSERT_NE(OpenFixturePage("Borders"), nullptr);
    }
    void SelectOnly(const QString& id)
    {
        Root().SelNone(false);
        Root().AddComToSelItems(Root().GetComByID(id, false));
        Root().SelCurrentItems();
        window->ActionListUpdate();
    }
    // B1 made into a master: its master page.
    TVellMasterPage* MakeMaster()
    {
        SelectOnly("B1");
        window->Action(QStringLiteral("Act_Master"))->trigger();
        TVellAbstractDocument& document = *window->ProjectManager()->Document();
        const QList<TVellMasterPage*> masters = document.MasterModule()->ToArray();
        return masters.size() == 1 ? masters.first() : nullptr;
    }
};

// The masters list's double click reaches the window as the project's
// event: one instance of that master, selected alone, taken back by one undo.
TEST_F(MainWindowMastersTest, AMasterFromTheListIsPlacedAsOneStep)
{
    OpenBordersPage();
    TVellMasterPage* master = MakeMaster();
    ASSERT_NE(master, nullptr);
    Root().SelNone(false);
    const qsizetype before = Root().Items().size();

    window->ProjectManager()->Events()->DoProjectCreateMasterEvent(master);
    ASSERT_EQ(Root().Items().size(), before + 1);
    auto* instance = dynamic_cast<TVellMaster*>(Root().Items().last());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->MasterID(), master->ID());
    EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>({instance}));

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Root().Items().size(), before);
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(Root().Items().size(), before + 1);
}

// Masters go onto the page itself: not into a group being edited, and not
// for an id the project does not know, nor for the kind without a master.
TEST_F(MainWindowMastersTest, AMasterIsRefusedInsideAnEditedGroupOrWhenUnknown)
{
    OpenBordersPage();
    TVellMasterPage* master = MakeMaster();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(window->InsertMasterAt(QStringLiteral("no-such-master"), QPointF(10, 10)), nullptr);
    // The kind's name is no master: the library places nothing for it, so no
    // page names a master the project lacks.
    const qsizetype placed = Root().Items().size();
    EXPECT_EQ(window->AddComponentFromLibrary(QStringLiteral("Master"), true), nullptr);
    EXPECT_EQ(window->DropLibraryItem(QStringLiteral("Master"), QPointF(300, 300)), nullptr);
    EXPECT_EQ(Root().Items().size(), placed);
    EXPECT_EQ(window->AddComponentFromLibrary(master->ID(), true)->TypeID(), "Master") << "a master's row still does";

    SelectOnly("G1");
    window->Action(QStringLiteral("Act_EditGroup"))->trigger();
    ASSERT_NE(Worker().ActiveGroup(), static_cast<TVellGroup*>(&Root()));
    const qsizetype inGroup = Worker().ActiveGroup()->Items().size();
    const qsizetype onPage = Root().Items().size();
    EXPECT_EQ(window->InsertMasterAt(master->ID(), QPointF(10, 10)), nullptr);
    EXPECT_EQ(Worker().ActiveGroup()->Items().size(), inGroup);
    EXPECT_EQ(Root().Items().size(), onPage);
}

// The picture has the selection's size, is written to the name the user
// gave (with the extension added), and an existing file the user keeps is
// left as it was.
TEST_F(MainWindowMastersTest, TheSelectionIsSavedAsAPictureOfItsSize)
{
    OpenBordersPage();
    SelectOnly("B2");
    QAction* save = window->Action(QStringLiteral("Act_SaveAsComsToImage"));
    ASSERT_TRUE(save->isEnabled());
    saveDialog.Answer = folder + "/selection";
    save->trigger();
    EXPECT_EQ(saveDialog.Shown, 1);
    const QImage picture(folder + "/selection.png");
    ASSERT_FALSE(picture.isNull());
    const QRectF bound = Root().GetComByID(QStringLiteral("B2"), false)->GetValidBound();
    EXPECT_EQ(picture.size(), QSize(int(std::lround(bound.width())), int(std::lround(bound.height()))));
    EXPECT_GE(picture.width(), 280);
    EXPECT_NE(picture.pixelColor(picture.width() / 2, 2).alpha(), 0) << "the border drew";
    EXPECT_EQ(Root().SelItems().size(), 1) << "the selection stays";

    TestSupport::WriteAll(folder + "/kept.png", "mine");
    saveDialog.Answer = folder + "/kept.png";
    alerts.MessageAnswers = {mrNo};
    save->trigger();
    EXPECT_EQ(TestSupport::ReadAll(folder + "/kept.png"), "mine");

    Root().SelNone(false);
    window->ActionListUpdate();
    EXPECT_FALSE(save->isEnabled());
}

// An instance's link, remark, comment and size lock are the master's own
// components' business, so their rows are off while it is selected.
TEST_F(MainWindowMastersTest, AnInstanceLeavesItsComponentsRowsOff)
{
    OpenBordersPage();
    ASSERT_NE(MakeMaster(), nullptr);
    // Made from the selection, the instance is selected.
    ASSERT_EQ(Root().SelItems().size(), 1);
    ASSERT_NE(dynamic_cast<TVellMaster*>(Root().SelItems().first()), nullptr);
    QApplication::processEvents();
    int off = 0;
    for (const char* name : {"SizeLocked", "ExternalURL", "IsCommentCom", "RemarkText"}) {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels()) {
            if (TPropLayout* row = panel->FindRow(QString::fromLatin1(name)); row && row->isVisible()) {
                EXPECT_FALSE(row->isEnabled()) << name;
                ++off;
            }
        }
    }
    EXPECT_GT(off, 0) << "the instance shows at least one of the rows";
    // A plain group keeps them.
    SelectOnly(QStringLiteral("G1"));
    QApplication::processEvents();
    for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
        if (TPropLayout* row = panel->FindRow(QStringLiteral("ExternalURL")); row && row->isVisible())
            EXPECT_TRUE(row->isEnabled());
}

} // namespace
