// Ctrl+S on a large project: the status bar says the project is being saved
// while the save runs (painted at once, as the save holds the event loop),
// and names the page again when it is done. A small project keeps the
// page's status throughout.
#include "RealWindowFixture.h"

#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "ui/panels/UVellProjectTree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace {

// The texts the label showed each time it was painted.
class TPaintedTexts : public QObject {
public:
    explicit TPaintedTexts(QLabel& label) : FLabel(label) { label.installEventFilter(this); }
    ~TPaintedTexts() override { FLabel.removeEventFilter(this); }
    QStringList Texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Texts << FLabel.text();
        return false;
    }

private:
    QLabel& FLabel;
};

class MainWindowSavingStatusTest : public TRealWindowTest {
protected:
    MainWindowSavingStatusTest() : TRealWindowTest(QSize(1100, 700)) {}

    // A saved project of the platform with that many pages.
    void SavedProject(TVellPlatform platform, int pages)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = QSize(375, 667);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        while (document.GetAllPageCount() < pages)
            document.AddPage(document.MainModule(), QStringLiteral("Page %1").arg(document.GetAllPageCount() + 1));
        Tree()->LoadProject(true);
        QApplication::processEvents();
        window->ActionListUpdate();
        ASSERT_TRUE(window->Action(QStringLiteral("Act_ProjectSave"))->isEnabled());
        // Each project in a folder of its own: the name stays the same.
        const QString own = folder + QStringLiteral("/%1").arg(++FProjects);
        ASSERT_TRUE(QDir().mkpath(own));
        saveDialog.Answer = own + QStringLiteral("/Large.vd");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_EQ(window->ProjectManager()->FileName(), saveDialog.Answer);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QLabel& Status() const { return *window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus")); }

private:
    int FProjects = 0;
};

TEST_F(MainWindowSavingStatusTest, ALargeProjectSaysItIsSavingWhileCtrlSSavesIt)
{
    const struct {
        TVellPlatform Platform;
        int Pages;
        bool Says;
    } cases[] = {
            {TVellPlatform::MtMobile, 100, true},
            {TVellPlatform::MtMobile, 99, false},
            {TVellPlatform::MtWeb, 60, true},
            {TVellPlatform::MtBlank, 60, true},
            {TVellPlatform::MtDesktop, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "platform " << int(c.Platform) << ", " << c.Pages << " pages");
        SavedProject(c.Platform, c.Pages);
        const QString pageStatus = Status().text();
        ASSERT_TRUE(pageStatus.startsWith(QStringLiteral("Large - "))) << pageStatus.toStdString();
        TPaintedTexts painted(Status());
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        const QStringList expected = c.Says ? QStringList{QStringLiteral("Saving Large ...")} : QStringList{};
        EXPECT_EQ(painted.Texts, expected) << "painted while the save ran";
        EXPECT_EQ(Status().text(), pageStatus) << "the page's status once saved";
    }
}

} // namespace
