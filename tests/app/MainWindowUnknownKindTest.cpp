// A page from a newer version, with components of kinds this program does
// not know among thirty ordinary ones, opened in the main window: the page
// shows with all of them, the unknown ones stand in where they lie and can
// be picked and moved like any other, and saving the project writes them
// back as they were but for the move.
#include "RealWindowFixture.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellUnknownCom.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "model/components/GroupTestWorker.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>

namespace {

class MainWindowUnknownKindTest : public TRealWindowTest {
protected:
    MainWindowUnknownKindTest() : TRealWindowTest(QSize(1200, 900)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellComponent* Com(const QString& id) const { return Worker().RootGroup()->GetComByID(id, true); }
    // A component's rectangle in the canvas host's pixels.
    QRect OnHost(const QString& id) const
    {
        TVellComponent* com = Com(id);
        return com->LocalToAbsolute(com->LocalRect()).toAlignedRect();
    }
    static QString ElementOf(TVellPage& page, const char* id)
    {
        for (pugi::xml_node control : page.AbstractPageDocument()->ControlsData().children("control"))
            if (QLatin1String(control.attribute("controlID").value()) == QLatin1String(id))
                return GroupTest::TFakeGroupWorker::Text(control);
        return QStringLiteral("<missing>");
    }
};

int InkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 200)
                ++ink;
    return ink;
}

} // namespace

TEST_F(MainWindowUnknownKindTest, APageWithUnknownKindsOpensAndSavesThemBackAsStored)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("From a newer version"));
    LoadFixturePage(*page, QStringLiteral("editor/unknown_kinds_page.xml"));
    const QString storedU1 = ElementOf(*page, "U1");
    const QString storedU2 = ElementOf(*page, "U2");
    Tree()->LoadProject(true);
    Tree()->OpenPage(page);
    ASSERT_EQ(Worker().CurrentPage(), page) << "the page opened";
    EXPECT_TRUE(alerts.Links.isEmpty()) << "no page error";
    EXPECT_EQ(Worker().RootGroup()->Items().size(), 32);
    ASSERT_NE(dynamic_cast<TVellUnknownCom*>(Com("U1")), nullptr);
    ASSERT_NE(dynamic_cast<TVellUnknownCom*>(Com("U2")), nullptr);

    QCoreApplication::processEvents();
    const QImage shown = Host().grab().toImage();
    EXPECT_GT(InkIn(shown, OnHost("BU0")), 50) << "an ordinary component is drawn";
    EXPECT_GT(InkIn(shown, OnHost("U1")), 50) << "the stand-in shows where it lies";

    // Picked with the mouse and moved one step with the arrow key.
    Host().setFocus();
    const QPoint middle = OnHost("U1").center();
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, middle);
    ASSERT_EQ(Worker().ActiveGroup()->SelItems().size(), 1);
    EXPECT_EQ(Worker().ActiveGroup()->SelItems().first()->ID(), "U1");
    QTest::keyClick(&Host(), Qt::Key_Right);
    EXPECT_EQ(Com("U1")->X(), 621);

    saveDialog.Answer = folder + "/Newer";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(folder + "/Newer.vd"));
    QString moved = storedU1;
    moved.replace(R"(x="620")", R"(x="621")");
    EXPECT_EQ(ElementOf(*page, "U1"), moved);
    EXPECT_EQ(ElementOf(*page, "U2"), storedU2);
}
