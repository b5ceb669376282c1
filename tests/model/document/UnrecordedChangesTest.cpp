// The document's changes that no page history takes back, as a table: each
// changes the project and marks it until the next save, the save writes
// what it changed, and while run mode or an export holds the project each is
// refused before anything changes.
#include "base/options/UAppRuntimeOptions.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPageDocument.h"

#include "TProjectManagerFixture.h"

#include <functional>
#include <ostream>

using namespace ProjectManagerTest;

namespace {

// Declared ahead because the row's functions take the fixture, while the fixture takes the row as
// its test parameter.
class UnrecordedChangesTest;

// One row of the table. A null Prepare means the common project is enough; a null Tree skips the
// comparison of pages and trash, since the row leaves them alone.
struct TUnrecordedChange {
    const char* Name;
    // Made and saved before the change.
    std::function<void(UnrecordedChangesTest&)> Prepare;
    // Returns whether the change was accepted. The hold test calls it twice on one project, so it
    // looks its pages up by title on every call instead of keeping pointers.
    std::function<bool(UnrecordedChangesTest&)> Change;
    // The tree and the trash after the change, where the row moves pages.
    const char* Tree = nullptr;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const TUnrecordedChange& row, std::ostream* out)
{
    *out << row.Name;
}

class UnrecordedChangesTest : public TProjectManagerTest, public ::testing::WithParamInterface<TUnrecordedChange> {
public:
    using TProjectManagerTest::Doc;

    // The option is set through a static call and would outlast this object, so it is cleared here
    // too, even when a test ends before its own reset.
    ~UnrecordedChangesTest() override { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }

    // Pages "Home", "B" and "C" and the master "Bar", saved; then the row's
    // own preparation, saved too.
    void MakeProject()
    {
        // ASSERT_ macros return from the enclosing function without a value, which is why the
        // helpers using them are void.
        ASSERT_TRUE(Create());
        Doc().AddPage(Doc().MainModule(), QStringLiteral("B"));
        Doc().AddPage(Doc().MainModule(), QStringLiteral("C"));
        Doc().AddMaster(QStringLiteral("Bar"));
        File = Path(QStringLiteral("Unrecorded.vd"));
        // The answer is queued before SaveAs needs a path. The same path serves Open(File) later.
        Dialogs.Answers.push_back(File);
        ASSERT_TRUE(Manager->SaveAs());
        if (GetParam().Prepare) {
            GetParam().Prepare(*this);
            ASSERT_TRUE(Manager->Save());
        }
        // The starting point must be unmarked, or a mark seen after the row's change would prove
        // nothing.
        ASSERT_FALSE(Doc().IsModified());
    }

    // Gives the first page with the title, or null. State() dereferences the result for "Home", so
    // a row must leave that page in the project.
    TVellPage* Page(const QString& title)
    {
        for (TVellPage* page : Doc().GetAllPages())
            if (page->Title() == title)
                return page;
        return nullptr;
    }
    TVellAbstractNode* Trashed(const QString& title)
    {
        for (TVellAbstractNode* node : Doc().TrashModule()->AllNodeItems())
            if (node->Title() == title)
                return node;
        return nullptr;
    }
    // Takes the first master without checking the list, so it may be called only after MakeProject
    // has added "Bar".
    TVellMasterPage* Master() { return static_cast<TVellMasterPage*>(Doc().MasterModule()->AllNodeItems().first()); }

    // Everything the rows change, as text.
    QString State()
    {
        // The page order and the trash must stay the first two parts: the Tree column is compared
        // with exactly these. The untouched project starts "Home,B,C | trash:".
        QStringList parts;
        QStringList order;
        // Lists the top level only: once "C" is moved under "Home", the table expects "Home,B"
        // here.
        for (TVellAbstractNode* node : Doc().MainModule()->AllNodeItems())
            order << node->Title();
        parts << order.join(',');
        QStringList trash;
        for (TVellAbstractNode* node : Doc().TrashModule()->AllNodeItems())
            trash << node->Title();
        parts << "trash:" + trash.join(',');
        TVellPageDocument& home = *Page(QStringLiteral("Home"))->PageDocument();
        QStringList lines;
        // A page without a guide line list gives the same text as one with an empty list.
        for (const TGuideLineValue& line : home.GuideLineValueList().value_or(QList<TGuideLineValue>{}))
            lines << QString::number(line.Value);
        parts << "remark:" + home.Remark() << "lines:" + lines.join(',');
        const QRectF clip = home.ClipArea();
        parts << QStringLiteral("clip:%1,%2").arg(clip.top()).arg(clip.bottom());
        parts << QStringLiteral("size:%1").arg(home.PageSize().width());
        // pugixml returns an empty name or value for a missing node or attribute, so a page
        // without controls and a master without an ID still give text.
        parts << "controls:" + QString::fromUtf8(home.ControlsData().first_child().name());
        parts << "master:" + QString::fromUtf8(Master()->MasterDocument()->MasterCtrlData().attribute("controlID").value());
        return parts.join(" | ");
    }

    void TrashB()
    {
        ASSERT_TRUE(Doc().TrashPages({Page(QStringLiteral("B"))}));
    }

    QString File;
};

TGuideLineValue Line(float value)
{
    TGuideLineValue line;
    line.IsHori = true;
    line.Value = value;
    return line;
}

// The third argument of MovePages is the page to insert before; null goes with a move under
// another page. Rows with a Tree text spell out the result for the project "Home,B,C".
const TUnrecordedChange Changes[] = {
    {"MoveAPageUp", nullptr,
     [](UnrecordedChangesTest& t) {
         TVellAbstractNode* main = t.Doc().MainModule();
         return t.Doc().MovePages({t.Page("C")}, main, t.Page("B"));
     }, "Home,C,B | trash:"},
    {"MoveAPageDownPastItsNeighbour", nullptr,
     [](UnrecordedChangesTest& t) {
         // With "Home" taken out, "B,C" remain; inserting before "C" gives "B,Home,C".
         return t.Doc().MovePages({t.Page("Home")}, t.Doc().MainModule(), t.Page("C"));
     }, "B,Home,C | trash:"},
    {"MoveABlockToTheTop", nullptr,
     [](UnrecordedChangesTest& t) {
         // The two pages land before "Home" as a block and keep their own order.
         return t.Doc().MovePages({t.Page("B"), t.Page("C")}, t.Doc().MainModule(), t.Page("Home"));
     }, "B,C,Home | trash:"},
    {"MoveAPageUnderAnother", nullptr,
     [](UnrecordedChangesTest& t) { return t.Doc().MovePages({t.Page("C")}, t.Page("Home"), nullptr); }, "Home,B | trash:"},
    {"TrashPages", nullptr, [](UnrecordedChangesTest& t) { return t.Doc().TrashPages({t.Page("B")}); }, "Home,C | trash:B"},
    {"RestoreFromTrash", [](UnrecordedChangesTest& t) { t.TrashB(); },
     [](UnrecordedChangesTest& t) { return t.Doc().RestoreFromTrash(t.Trashed("B"), t.Page("C")); }, "Home,C | trash:"},
    {"DeleteFromTrash", [](UnrecordedChangesTest& t) { t.TrashB(); },
     [](UnrecordedChangesTest& t) { return t.Doc().DeleteFromTrash(t.Trashed("B")); }, "Home,C | trash:"},
    {"EmptyTrash", [](UnrecordedChangesTest& t) { t.TrashB(); },
     [](UnrecordedChangesTest& t) { return t.Doc().EmptyTrash(); }, "Home,C | trash:"},
    {"PageRemark", nullptr,
     [](UnrecordedChangesTest& t) { return TVellAbstractDocument::SetPageRemark(t.Page("Home"), "Checkout"); }},
    {"GuideLines", nullptr,
     [](UnrecordedChangesTest& t) {
         return TVellAbstractDocument::SetGuideLines(t.Page("Home"), {Line(40), Line(120)});
     }},
    {"ClipArea", nullptr,
     [](UnrecordedChangesTest& t) {
         // State() prints top and bottom, so this rectangle reads "clip:60,560": 60 plus the
         // height of 500.
         return TVellAbstractDocument::SetClipArea(t.Page("Home"), QRectF(0, 60, 375, 500));
     }},
    {"PageSettings", nullptr,
     [](UnrecordedChangesTest& t) {
         return TVellAbstractDocument::ApplyPageSettings(
             *t.Page("Home"), [](TVellPageDocument& content) { content.SetPageSize(QSize(777, 600)); });
     }},
    {"ReplaceTextInClosedPage", nullptr,
     [](UnrecordedChangesTest& t) {
         // The number returned by the callback comes back as the result, so comparing with 1 turns
         // a refused call into false like the other rows.
         return TVellAbstractDocument::ReplaceTextInClosedPage(*t.Page("Home"), [](pugi::xml_node controls) {
                    controls.append_child("control");
                    return 1;
                }) == 1;
     }},
    {"MasterContent", nullptr,
     [](UnrecordedChangesTest& t) {
         return t.Doc().StoreMasterContent(
             t.Master(), QStringLiteral("<control controlID=\"Made\" controlTypeID=\"__group__\"/>"), true);
     }},
};

TEST_P(UnrecordedChangesTest, MarksUntilSavedAndTheFileHoldsIt)
{
    MakeProject();
    const QString before = State();

    ASSERT_TRUE(GetParam().Change(*this));
    // Kept as text because Open below replaces what the document holds; the reopened project is
    // compared with this copy.
    const QString changed = State();
    EXPECT_NE(changed.toStdString(), before.toStdString()) << "the change took";
    EXPECT_TRUE(Doc().IsModified()) << "and marks the project";
    if (GetParam().Tree)
        EXPECT_EQ(changed.section(QStringLiteral(" | "), 0, 1).toStdString(), GetParam().Tree);

    ASSERT_TRUE(Manager->Save());
    EXPECT_FALSE(Doc().IsModified());
    // Reading the file back shows that the save wrote the change, and that opening alone sets no
    // mark.
    ASSERT_TRUE(Open(File));
    EXPECT_EQ(State().toStdString(), changed.toStdString()) << "the file holds it";
    EXPECT_FALSE(Doc().IsModified());
}

TEST_P(UnrecordedChangesTest, RefusedWhileTheProjectIsHeld)
{
    MakeProject();
    const QString before = State();
    // Held only after MakeProject, whose own page changes and saves need a free project.
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);

    EXPECT_FALSE(GetParam().Change(*this));
    EXPECT_EQ(State().toStdString(), before.toStdString()) << "nothing changed";
    EXPECT_FALSE(Doc().IsModified()) << "nothing marked";

    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
    // Shows that the hold caused the refusal, not arguments that would fail anyway.
    EXPECT_TRUE(GetParam().Change(*this)) << "the same change passes once the project is free";
}

// Runs both tests for every row. GoogleTest wants the generated names unique and made of letters,
// digits or underscores, so the Name column must keep to that.
INSTANTIATE_TEST_SUITE_P(EveryChange, UnrecordedChangesTest, ::testing::ValuesIn(Changes),
                         [](const ::testing::TestParamInfo<TUnrecordedChange>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
