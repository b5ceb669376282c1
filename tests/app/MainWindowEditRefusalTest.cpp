// A page that may not be edited now (run mode holds the project, an export is
// drawing it, the page is locked) refuses every way of editing it before
// anything changes: the page's components stay as they were, its history
// gains no step and the project stays saved.
#include "base/options/UAppRuntimeOptions.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UCanvasClipboard.h"
#include "model/document/UVellPageDocument.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "model/components/core/UVellGroup.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"

#include "RealWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>
#include <ostream>

using namespace TestSupport;

namespace {

class MainWindowEditRefusalTest;

struct TEditWay {
    const char* Name;
    std::function<void(MainWindowEditRefusalTest&)> Edit;
};

struct TRefusal {
    const char* Name;
    std::function<void(MainWindowEditRefusalTest&)> Begin;
    std::function<void(MainWindowEditRefusalTest&)> End;
};

struct TRefusedEdit {
    TRefusal Refusal;
    TEditWay Way;
};

void PrintTo(const TRefusedEdit& row, std::ostream* out)
{
    *out << row.Refusal.Name << "/" << row.Way.Name;
}

class MainWindowEditRefusalTest : public TRealWindowTest, public ::testing::WithParamInterface<TRefusedEdit> {
public:
    using TRealWindowTest::FormPointOfCom;
    using TRealWindowTest::window;

    MainWindowEditRefusalTest() : TRealWindowTest(QSize(1200, 800)) {}
    ~MainWindowEditRefusalTest() override { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }

    // A saved page of many kinds, one button selected and copied.
    void MakePage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        QApplication::processEvents();
        const QList<TVellComponent*> made = FillMixedPage(20);
        ASSERT_EQ(made.size(), 20);
        Selected = made.first();
        saveDialog.Answer = folder + QStringLiteral("/Refusals");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_FALSE(window->ProjectManager()->Document()->IsModified());
        Select(*Selected);
        ASSERT_TRUE(Worker().Clipboard().CopyComToClipboard());
    }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Canvas() const { return *window->WorkScrollArea()->Host(); }
    void Select(TVellComponent& com)
    {
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        group->AddToSelection(&com);
        Worker().UpdateSelection();
        QApplication::processEvents();
    }
    QString PageXml() const
    {
        Worker().Session().SavePageComsData(false);
        return RawText(Worker().CurrentPage()->PageDocument()->ControlsData());
    }
    int Steps() const
    {
        const TUndoPage* history = Worker().UndoManager()->CurrentPage();
        return history ? history->CommandCount() : -1;
    }

    TVellComponent* Selected = nullptr;
};

TEST_P(MainWindowEditRefusalTest, ChangesNothingAndRecordsNothing)
{
    MakePage();
    const QString before = PageXml();
    const int steps = Steps();
    GetParam().Refusal.Begin(*this);
    ASSERT_TRUE(Worker().IsEditLocked());

    GetParam().Way.Edit(*this);
    QApplication::processEvents();

    EXPECT_EQ(Steps(), steps) << "no step recorded";
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
    GetParam().Refusal.End(*this);
    EXPECT_FALSE(Worker().IsEditLocked());
    EXPECT_TRUE(PageXml() == before) << "the page is as it was";
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
}

// F5 starts run mode and Esc ends it, typed on the page area as a user does.
void TypeOnPageArea(MainWindowEditRefusalTest& t, Qt::Key key)
{
    t.window->activateWindow();
    QTest::keyClick(t.window->WorkScrollArea()->viewport(), key);
    QApplication::processEvents();
}

const TRefusal runMode{"RunMode", [](MainWindowEditRefusalTest& t) { TypeOnPageArea(t, Qt::Key_F5); },
                       [](MainWindowEditRefusalTest& t) { TypeOnPageArea(t, Qt::Key_Escape); }};
const TRefusal exporting{
    "ExportRunning",
    [](MainWindowEditRefusalTest&) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true); },
    [](MainWindowEditRefusalTest&) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }};
const TRefusal locked{"PageLocked", [](MainWindowEditRefusalTest& t) { t.Worker().SetIsEditLocked(true); },
                      [](MainWindowEditRefusalTest& t) { t.Worker().SetIsEditLocked(false); }};

const TEditWay arrowKey{"ArrowKey", [](MainWindowEditRefusalTest& t) { QTest::keyClick(&t.Canvas(), Qt::Key_Right); }};
const TEditWay deleteCommand{"Delete", [](MainWindowEditRefusalTest& t) {
                                 t.window->Action(QStringLiteral("Act_DeleteCom"))->trigger();
                             }};
const TEditWay propertyValue{"PropertyX", [](MainWindowEditRefusalTest& t) {
                                 t.Worker().AssignComPropValue({t.Selected}, QStringLiteral("X"), 333.0, nullptr, true);
                             }};
const TEditWay paste{"Paste", [](MainWindowEditRefusalTest& t) { t.window->Action(QStringLiteral("Act_PasteCom"))->trigger(); }};
// A command handed to the page's gate, as a panel or tool does.
const TEditWay handedCommand{"HandedCommand", [](MainWindowEditRefusalTest& t) {
                                 auto command = std::make_unique<TPropertyCmd>();
                                 command->AddPropValue(t.Selected, QStringLiteral("X"), float(t.Selected->X()), 333.0f,
                                                       false, true);
                                 t.Worker().ApplyEdit(std::move(command), TPageContentChangedType::CcContentPropChanged);
                             }};
const TEditWay mouseDrag{"MouseDrag", [](MainWindowEditRefusalTest& t) {
                             const QPoint from = t.Canvas().mapFrom(t.window.get(), t.FormPointOfCom(*t.Selected));
                             QTest::mousePress(&t.Canvas(), Qt::LeftButton, {}, from);
                             QTest::mouseMove(&t.Canvas(), from + QPoint(40, 30));
                             QTest::mouseRelease(&t.Canvas(), Qt::LeftButton, {}, from + QPoint(40, 30));
                         }};

std::vector<TRefusedEdit> Rows()
{
    std::vector<TRefusedEdit> rows;
    for (const TRefusal& refusal : {runMode, exporting, locked})
        for (const TEditWay& way : {arrowKey, deleteCommand, propertyValue, paste, mouseDrag, handedCommand})
            rows.push_back({refusal, way});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MainWindowEditRefusalTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TRefusedEdit>& info) {
                             return std::string(info.param.Refusal.Name) + "_" + info.param.Way.Name;
                         });

} // namespace
