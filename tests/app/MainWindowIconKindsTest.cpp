// The icon kinds on the canvas of a signed-in user's window: Return on a
// selected icon, and a double click or Return on the older icon button and
// alarm icon, bring up the icon library where the user picks the icon.
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/UMainLibraryButtonBar.h"
#include "platform/widgethost/TControlHost.h"

#include "MainWindowProbe.h"
#include "ProgramWindowFixture.h"

#include <QApplication>
#include <QTest>

namespace {

class MainWindowIconKindsTest : public TProgramWindowTest {
protected:
    MainWindowIconKindsTest() : TProgramWindowTest(QSize(1200, 800))
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
    }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    QPoint At(const TVellComponent& com) const { return Host().mapFrom(window.get(), FormPointOfCom(com)); }
    void ShowComponents()
    {
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtCom), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(TMainWindowProbe::LibsButtonBar(*window)->LibType(), TLibType::LtCom);
    }
};

TEST_F(MainWindowIconKindsTest, ReturnAndDoubleClickOnIconKindsShowTheIconLibrary)
{
    const struct {
        const char* Kind;
        bool ByDoubleClick;
    } cases[] = {{"Icon", false}, {"IconButton", true}, {"IconButton", false}, {"AlarmIcon", true}, {"AlarmIcon", false}};
    qreal y = 20;
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.Kind) + (each.ByDoubleClick ? " double click" : " Return"));
        ShowComponents();
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(each.Kind), QPointF(20, y));
        y += 70;
        ASSERT_NE(com, nullptr);
        QApplication::processEvents();
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, At(*com));
        QApplication::processEvents();
        ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{com});
        if (each.ByDoubleClick)
            QTest::mouseDClick(&Host(), Qt::LeftButton, {}, At(*com));
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Host(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(TMainWindowProbe::LibsButtonBar(*window)->LibType(), TLibType::LtIcon);
        EXPECT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{com}) << "still selected";
    }
}

} // namespace
