// The main window keeps the colour store: it reads it at start, writes it at
// close, keeps Undo and Redo off while a colour drop-down is open, and a
// change of selection on the canvas closes that drop-down.
#include "RealWindowFixture.h"

#include "base/core/FileUtils.h"
#include "ui/controls/TQxComboColorBox.h"
#include "base/options/UVellColorsManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QTest>

namespace {

// Checks that the window loads the colour store when it is built and saves it when it is
// destroyed, and that an open colour drop-down blocks Undo until a selection change closes it. The
// first test goes through the store's file twice, destroying the window to write it and building
// another to read it, so it has to remove the file afterwards.
class MainWindowColorsTest : public TRealWindowTest {
protected:
    MainWindowColorsTest() : TRealWindowTest(QSize(900, 600)) {}
};

TEST_F(MainWindowColorsTest, StoreIsReadAtStartAndWrittenAtClose)
{
    auto recent = std::make_unique<TColorValue>();
    recent->Color = 0xFF123456;
    GetColorsManager()->RecentColors().push_back(std::move(recent));
    window.reset();
    const QByteArray written = TestSupport::ReadAll(TVellColorsManager::FileName());
    // The file holds a colour as the unsigned decimal of its ARGB value: 0xFF123456 is 4279383126.
    EXPECT_TRUE(written.contains("color=\"4279383126\"")) << written.toStdString();

    // Written while no window exists, so the next one has to take its colours from the file: the
    // recent list comes back empty and 4278190335 as 0xFF0000FF.
    TestSupport::WriteAll(TVellColorsManager::FileName(),
                          "<Plotvane><recentColors/><favoriteColors><c color=\"4278190335\"/></favoriteColors>"
                          "<expandModes><expandMode>emAdvance</expandMode></expandModes></Plotvane>");
    window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
    AnswerDialogsWithOk(*window);
    TVellColorsManager* colors = GetColorsManager();
    EXPECT_TRUE(colors->RecentColors().empty());
    ASSERT_EQ(colors->FavoriteColors().size(), 1u);
    EXPECT_EQ(colors->FavoriteColors()[0]->Color, 0xFF0000FFu);
    EXPECT_TRUE(colors->ExpandModes().Contains(TQxColorBoxExpandMode::emAdvance));
    window.reset();
    // Removed after the window is gone, because closing it writes the file again.
    QFile::remove(TVellColorsManager::FileName());
}

TEST_F(MainWindowColorsTest, OpenDropDownHoldsBackUndoAndSelectionChangesCloseIt)
{
    TVellPage* page = OpenFixturePage("Colours");
    ASSERT_NE(page, nullptr);
    TVellPageWorker& worker = *window->PageWorker();
    TVellComponent* com = worker.RootGroup()->Items().at(0);
    // Gives Undo something to undo; without an enabled action here, finding it disabled later
    // would prove nothing.
    ASSERT_TRUE(worker.AssignComPropValue({com}, QStringLiteral("X"), 77.0));
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());

    auto* picker = new TQxComboColorBox(window.get());
    picker->move(300, 100);
    picker->show();
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(picker->IsDropDownVisible());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    worker.RootGroup()->SelNone(true);
    EXPECT_FALSE(picker->IsDropDownVisible());
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
}

} // namespace
