// A component's drop shadow as the user meets it in the program's window: a
// stored shadow shows under its shape on the canvas, in run mode, in the
// exported picture of the page and in the copied image of the shape, and
// nowhere else, also when the shape is repeated in a repeater's cell; the
// shadow rows of the property panel turn one on for a selected shape with
// the mouse and keys.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "app/UMainRunMode.h"

#include "MainWindowProbe.h"
#include "PictureExportAnswer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

namespace {

// The page of tests/fixtures/editor/shadow_page.xml: SD is a red shape,
// 120 x 40, with a blue shadow 10 below it at opacity 0.8; SH is a plain
// shape, 120 x 40.
class MainWindowShadowTest : public TProgramWindowTest {
protected:
    MainWindowShadowTest() : TProgramWindowTest(QSize(1400, 900)) {}

    TVellPage* OpenShadowPage()
    {
        TVellPage* page = OpenFixturePage(QStringLiteral("Shadows"), QStringLiteral("editor/shadow_page.xml"));
        window->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(Worker().RootGroup()->Items().size(), 31);
        return page;
    }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellComponent* Com(const char* id) const
    {
        return Worker().RootGroup()->GetComByID(QString::fromLatin1(id), true);
    }
    QImage Shot() const
    {
        QApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A rectangle of a component (its local units) where the window shows it.
    QRect InWindow(const TVellComponent& com, const QRectF& local) const
    {
        const QPoint topLeft = window->mapFromGlobal(com.LocalToScreen(local.topLeft()).toPoint());
        const QPoint bottomRight = window->mapFromGlobal(com.LocalToScreen(local.bottomRight()).toPoint());
        return QRect(topLeft, bottomRight - QPoint(1, 1));
    }
    QRect Canvas() const
    {
        const QWidget& viewport = *window->WorkScrollArea()->viewport();
        return QRect(viewport.mapTo(window.get(), QPoint(0, 0)), viewport.size());
    }

    // The component clicked, then the canvas's context menu opened on it
    // and the command chosen, as a click on it would.
    void ClickAndChooseInMenu(TVellComponent& com, const QString& actionName)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, InWindow(com, QRectF(6, 6, 2, 2)).topLeft());
        QApplication::processEvents();
        window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
            for (QAction* action : menu.actions())
                if (action->objectName() == actionName && action->isEnabled())
                    action->trigger();
        });
        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QPoint at = viewport->mapFromGlobal(com.LocalToScreen(QPointF(8, 8)).toPoint());
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &click);
        QApplication::processEvents();
    }
    // Run mode started with F5, its start delay passed.
    void StartRunMode(Rtl::TManualClockScope& clock)
    {
        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_F5);
        clock.Advance(TMainRunMode::StartDelayMs);
        QApplication::processEvents();
    }
    void EndRunMode(Rtl::TManualClockScope& clock)
    {
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_Escape);
        clock.Advance(TMainRunMode::FreeDelayMs);
        QApplication::processEvents();
    }

    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    TPropLayout* Row(const QString& name) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(name); row && row->isVisibleTo(&Props()))
                return row;
        return nullptr;
    }
    // Click in the row's number field, select its text, type, Return.
    void Type(const QString& name, const QString& text)
    {
        TPropLayout* row = Row(name);
        ASSERT_NE(row, nullptr) << qPrintable(name);
        auto* box = dynamic_cast<TQxSpinBox*>(row->Editor());
        ASSERT_NE(box, nullptr) << qPrintable(name);
        QLineEdit* edit = box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
};

// How many pixels of the area fail the test.
int Failing(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int failing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!image.rect().contains(x, y) || !test(image.pixel(x, y)))
                ++failing;
    return failing;
}

bool BlueShadowOverWhite(QRgb c)
{
    return qBlue(c) > 220 && qRed(c) < 170 && qGreen(c) < 170;
}

bool White(QRgb c)
{
    return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250;
}

bool Red(QRgb c)
{
    return qRed(c) > 250 && qGreen(c) < 5 && qBlue(c) < 5;
}

// The shadow of SD under its bottom edge, the white past the shadow's reach,
// SD itself unshaded, and under the plain shape SH no shadow at all.
void ExpectShadowOfSDOnly(const QImage& shot, const std::function<QRect(const char*, QRectF)>& at)
{
    EXPECT_EQ(Failing(shot, at("SD", QRectF(20, 42, 80, 3)), BlueShadowOverWhite), 0) << "SD's shadow below it";
    EXPECT_EQ(Failing(shot, at("SD", QRectF(20, 60, 80, 6)), White), 0) << "no shadow past its reach";
    EXPECT_EQ(Failing(shot, at("SD", QRectF(10, 10, 100, 20)), Red), 0) << "SD is painted over its shadow";
    EXPECT_EQ(Failing(shot, at("SH", QRectF(10, 42, 40, 4)), White), 0) << "a shape without shadow casts none";
}

// The page exported as pictures with File's command: the picture of the
// page shows SD's shadow below the red shape, at the picture's own scale.
void ExpectShadowInExportedPicture(TFrm_Main& window, const QString& folder, const char* review)
{
    const QString target = folder + QStringLiteral("/pictures");
    QDir().mkpath(target);
    AnswerPictureExportOfAllPages(target);
    QAction* exportImages = window.Action(QStringLiteral("Act_ExportImages"));
    ASSERT_NE(exportImages, nullptr);
    window.ActionListUpdate();
    ASSERT_TRUE(exportImages->isEnabled());
    exportImages->trigger();
    QApplication::processEvents();

    const QString project = window.ProjectManager()->VellDocument()->MainModule()->Title();
    const QImage picture = QImage(target + u'/' + project + QStringLiteral("/02-Shadows.png"))
                                   .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    TestSupport::SaveImageForReview(picture, review);
    // SD is the page's only pure red: its extent gives where and how large
    // the picture shows it.
    QRect red;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (Red(picture.pixel(x, y)))
                red |= QRect(x, y, 1, 1);
    ASSERT_FALSE(red.isEmpty());
    const double scale = red.width() / 120.0;
    EXPECT_NEAR(red.height() / 40.0, scale, 0.05);
    const auto at = [&](QRectF local) {
        return QRectF(red.topLeft() + local.topLeft() * scale, local.size() * scale).toAlignedRect();
    };
    EXPECT_EQ(Failing(picture, at(QRectF(20, 42, 80, 3)), BlueShadowOverWhite), 0);
    EXPECT_EQ(Failing(picture, at(QRectF(20, 60, 80, 6)), White), 0);
}

} // namespace

TEST_F(MainWindowShadowTest, AStoredShadowShowsOnTheCanvasAndInRunMode)
{
    Rtl::TManualClockScope clock;
    OpenShadowPage();
    ASSERT_NE(Com("SD"), nullptr);
    EXPECT_TRUE(Com("SD")->UseShadowEffect());
    const auto at = [this](const char* id, QRectF local) { return InWindow(*Com(id), local); };
    const QImage shot = Shot();
    TestSupport::SaveImageForReview(shot.copy(Canvas()), "shadow_page_canvas");
    ExpectShadowOfSDOnly(shot, at);

    // Run mode paints the page's components as the canvas does.
    StartRunMode(clock);
    ASSERT_TRUE(Worker().GetIsPreview());
    ASSERT_NE(Com("SD"), nullptr);
    const QImage run = Shot();
    TestSupport::SaveImageForReview(run, "shadow_page_run");
    ExpectShadowOfSDOnly(run, at);
    EndRunMode(clock);
}

// SD turned into a repeater from its context menu: the copy of SD in the
// cell casts the same shadow below the cell, outside the cell and the
// repeater, on the canvas, in run mode and in the exported picture.
TEST_F(MainWindowShadowTest, AShapeRepeatedInARepeaterKeepsItsShadow)
{
    Rtl::TManualClockScope clock;
    OpenShadowPage();
    ASSERT_NE(Com("SD"), nullptr);
    ClickAndChooseInMenu(*Com("SD"), QStringLiteral("Act_TranstoRepeater"));
    auto* repeater = dynamic_cast<TVellRepeater*>(Worker().RootGroup()->GetSelOneItem());
    ASSERT_NE(repeater, nullptr) << "SD became a repeater";
    ASSERT_EQ(repeater->Cells().size(), 1);
    ASSERT_EQ(repeater->Cells().first()->Items().size(), 1);
    TVellComponent* copy = repeater->Cells().first()->Items().first();
    ASSERT_TRUE(copy->UseShadowEffect());
    ASSERT_EQ(repeater->Size(), QSizeF(120, 40)) << "the repeater is as large as its shape";
    const QString repeaterID = repeater->ID();
    // Nothing selected, so that no selection frame lies over the shadow.
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(Worker().RootGroup()->SelItems().isEmpty());

    // SH is the same as on the plain page; the repeated SD stands where SD did.
    const auto at = [&](const char* id, QRectF local) {
        return qstrcmp(id, "SD") == 0 ? InWindow(*copy, local) : InWindow(*Com(id), local);
    };
    const QImage shot = Shot();
    TestSupport::SaveImageForReview(shot.copy(Canvas()), "shadow_repeater_canvas");
    ExpectShadowOfSDOnly(shot, at);

    StartRunMode(clock);
    ASSERT_TRUE(Worker().GetIsPreview());
    repeater = dynamic_cast<TVellRepeater*>(Worker().RootGroup()->GetComByID(repeaterID, true));
    ASSERT_NE(repeater, nullptr);
    copy = repeater->Cells().first()->Items().first();
    const QImage run = Shot();
    TestSupport::SaveImageForReview(run, "shadow_repeater_run");
    ExpectShadowOfSDOnly(run, at);
    EndRunMode(clock);

    ExpectShadowInExportedPicture(*window, folder, "shadow_repeater_exported");
}

TEST_F(MainWindowShadowTest, TheExportedPictureOfThePageShowsTheShadow)
{
    OpenShadowPage();
    ExpectShadowInExportedPicture(*window, folder, "shadow_page_exported");
}

// The red shape SD selected with a click and copied with Edit > Copy image:
// the clipboard's picture holds the whole of its shadow below it, the shape
// itself unshaded at the picture's top.
TEST_F(MainWindowShadowTest, CopyImageOfAShapeTakesInItsShadow)
{
    OpenShadowPage();
    TVellComponent* shape = Com("SD");
    ASSERT_NE(shape, nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, InWindow(*shape, QRectF(6, 6, 2, 2)).topLeft());
    QApplication::processEvents();
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{shape});
    QApplication::clipboard()->clear();

    QMenuBar* bar = window->menuBar();
    auto* edit = window->findChild<QMenu*>(QStringLiteral("Mu_Edit"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    QAction* copyImage = window->Action(QStringLiteral("Act_CopyComToBitmap"));
    ASSERT_TRUE(edit->isVisible() && copyImage->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(copyImage).center());
    QApplication::processEvents();

    const QImage picture = QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    TestSupport::SaveImageForReview(picture, "shadow_copied_image");
    // SD is the picture's only pure red: where the shape lies in it.
    QRect red;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (Red(picture.pixel(x, y)) && qAlpha(picture.pixel(x, y)) == 255)
                red |= QRect(x, y, 1, 1);
    ASSERT_EQ(red.size(), QSize(120, 40)) << "the shape whole and unshaded";
    EXPECT_EQ(red.top(), 0) << "nothing above the shape: the shadow falls straight down";
    // The shadow's core under the shape: blue at the shadow's opacity over
    // nothing, 2 to 6 below its bottom edge, across all but its soft ends.
    const QRect core = QRect(red.left() + 10, red.bottom() + 3, 100, 5);
    int shadowed = 0;
    for (int y = core.top(); y <= core.bottom(); ++y)
        for (int x = core.left(); x <= core.right(); ++x) {
            const QRgb c = picture.rect().contains(x, y) ? picture.pixel(x, y) : 0;
            shadowed += qAlpha(c) > 150 && qBlue(c) > 220 && qRed(c) < 30 && qGreen(c) < 30 ? 1 : 0;
        }
    EXPECT_EQ(shadowed, core.width() * core.height()) << "the shadow below the shape";
}

// The shape SH selected with a click; its shadow switched on and set 8 to
// the right in the panel's shadow rows: the canvas shows it there, and
// nothing else on the canvas changes.
TEST_F(MainWindowShadowTest, TheShadowRowsGiveTheSelectedShapeAShadow)
{
    // Held, so that no timed notice comes over the canvas between the two
    // pictures on a slow machine.
    Rtl::TManualClockScope clock;
    OpenShadowPage();
    TVellComponent* plain = Com("SH");
    ASSERT_NE(plain, nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, InWindow(*plain, QRectF(6, 6, 2, 2)).topLeft());
    QApplication::processEvents();
    ASSERT_EQ(Worker().RootGroup()->SelItems().size(), 1);
    ASSERT_EQ(Worker().RootGroup()->SelItems().first(), plain);
    const QImage before = Shot();

    TPropLayout* row = Row(QStringLiteral("UseShadowEffect"));
    ASSERT_NE(row, nullptr) << "the shape offers the shadow rows";
    auto* box = qobject_cast<QCheckBox*>(row->Editor());
    if (!box)
        box = row->Editor()->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(plain->UseShadowEffect());
    Type(QStringLiteral("ShadowOffset"), QStringLiteral("8"));
    Type(QStringLiteral("ShadowAngle"), QStringLiteral("0"));
    const QImage after = Shot();
    TestSupport::SaveImageForReview(after.copy(Canvas()), "shadow_set_in_panel");

    // Black at half opacity over white, just right of the shape, above and
    // below the selection frame's middle grip.
    for (const QRectF& local : {QRectF(121, 6, 5, 8), QRectF(121, 27, 5, 8)}) {
        const QRect right = InWindow(*plain, local);
        EXPECT_EQ(Failing(before, right, White), 0);
        EXPECT_EQ(Failing(after, right, [](QRgb c) { return qRed(c) < 200 && qRed(c) == qBlue(c); }), 0);
    }
    // Elsewhere on the canvas the pixels stay as they were: the shadow's
    // reach is the shape moved 8 right and widened by its soft edge.
    const QRect reach = InWindow(*plain, QRectF(-8, -8, 120 + 24, 40 + 16));
    int changed = 0;
    const QRect canvas = Canvas();
    for (int y = canvas.top(); y <= canvas.bottom(); ++y)
        for (int x = canvas.left(); x <= canvas.right(); ++x)
            if (!reach.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    EXPECT_EQ(changed, 0);
}
