/*
 * Checks how a page root aligns, spaces, resizes and restacks its selected children. Each test
 * loads buttons into a fake worker, sets up a selection, runs arrange calls on the root, then
 * reads positions, sizes or order back from the components. The worker also gathers undo commands
 * and change notices, which tests use to prove that a call recorded the right old values or
 * nothing at all. Alignment and stacking are table driven; limits, proportional kinds and the
 * child that stays on top have tests of their own.
 */
#include "GroupTestWorker.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

using namespace GroupTest;

namespace {

using TKind = TGroupUndoCommand::TKind;

struct Box {
    QString id;
    float x, y, w, h;
};

// Puts the boxes in the root, in stacking order, and selects those named.
void Page(TFakeGroupWorker& w, const std::vector<Box>& boxes, const QStringList& selected)
{
    QString body;
    int z = 0;
    // The stacking index follows list order, so the first box lies lowest. Coordinates are cut to
    // whole numbers here, so a fraction given in a Box would be lost.
    for (const Box& b : boxes)
        body += Ctl("Button", b.id, int(b.x), int(b.y), int(b.w), int(b.h), z++);
    w.Load(Controls(body));
    for (const QString& id : selected)
        w.Root->AddComToSelItems(w.Com(id));
    w.Root->SelCurrentItems();
}

// expected[i] belongs to boxes[i] in the order written, not in order of position. Both lists need
// the same length, as the test indexes expected by the box count.
struct AlignCase {
    const char* name;
    TComsAlignment mode;
    std::vector<Box> boxes;
    std::vector<float> expected; // X or Y of each box afterwards
};

class Align : public ::testing::TestWithParam<AlignCase> {};

} // namespace

TEST_P(Align, MovesEverySelectedChildToTheReference)
{
    const AlignCase& c = GetParam();
    TFakeGroupWorker w;
    QStringList ids;
    for (const Box& b : c.boxes)
        ids << b.id;
    Page(w, c.boxes, ids);
    w.Root->ChangeComsAlignment(c.mode);
    // A mode moves children along one axis, so this picks the coordinate that expected describes.
    // A new vertical mode must be added here, or its X would be compared instead.
    const bool vertical = c.mode == TComsAlignment::CaTop || c.mode == TComsAlignment::CaMiddle ||
                          c.mode == TComsAlignment::CaBottom || c.mode == TComsAlignment::CaEqualSpaceVert;
    for (size_t i = 0; i < c.boxes.size(); ++i) {
        TVellComponent* com = w.Com(c.boxes[i].id);
        EXPECT_EQ(vertical ? com->Y() : com->X(), c.expected[i]) << c.boxes[i].id.toStdString();
    }
    EXPECT_EQ(w.Changes.back(), TPageContentChangedType::CcComProperyChanged);
}

// EqualSpaceHori: the boxes span 0 to 110 and fill 40 of it, leaving 70, or 35 per gap, so b lands
// at 10 + 35 = 45 while the outer two stay. The vertical case gives the same 45 with the boxes
// listed out of order. In the centre case the middle is 50.5; 34 and 30 fit rounding it to 50,
// then 34.5 to 34 and 29.5 to 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, Align,
    ::testing::Values(
        AlignCase{"Left", TComsAlignment::CaLeft, {{"a", 10, 0, 5, 5}, {"b", 40, 0, 5, 5}, {"c", 25, 0, 5, 5}},
                  {10, 10, 10}},
        AlignCase{"CentreRoundsHalvesToEven", TComsAlignment::CaCenter,
                  {{"a", 0, 0, 31, 5}, {"b", 60, 0, 41, 5}}, {34, 30}},
        AlignCase{"Right", TComsAlignment::CaRight, {{"a", 0, 0, 30, 5}, {"b", 60, 0, 40, 5}}, {70, 60}},
        AlignCase{"Top", TComsAlignment::CaTop, {{"a", 0, -20, 5, 5}, {"b", 0, 30, 5, 5}}, {-20, -20}},
        AlignCase{"Middle", TComsAlignment::CaMiddle, {{"a", 0, 0, 5, 10}, {"b", 0, 90, 5, 10}}, {45, 45}},
        AlignCase{"Bottom", TComsAlignment::CaBottom, {{"a", 0, 0, 5, 10}, {"b", 0, 90, 5, 20}}, {100, 90}},
        AlignCase{"EqualSpaceHori", TComsAlignment::CaEqualSpaceHori,
                  {{"a", 0, 0, 10, 5}, {"b", 50, 0, 20, 5}, {"c", 100, 0, 10, 5}}, {0, 45, 100}},
        AlignCase{"EqualSpaceVertUnsorted", TComsAlignment::CaEqualSpaceVert,
                  {{"a", 0, 100, 5, 10}, {"b", 0, 0, 5, 10}, {"c", 0, 20, 5, 20}}, {100, 0, 45}},
        AlignCase{"EqualSpaceOfTwoChangesNothing", TComsAlignment::CaEqualSpaceHori,
                  {{"a", 0, 0, 10, 5}, {"b", 50, 0, 20, 5}}, {0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Arrange, AlignmentRecordsOldAndNewValuesOnce)
{
    TFakeGroupWorker w;
    Page(w, {{"a", 10, 0, 5, 5}, {"b", 40, 0, 5, 5}, {"c", 25, 0, 5, 5}}, {"a", "b", "c"});
    int boundsMessages = 0;
    // Attached after the load, so only bounds changes caused by the alignment are counted.
    w.Com("b")->AddEventListener<TVellComBoundsChangeMessage>(
        TVellCustomMessageEvent(std::function<void(TVellCustomMessage&)>([&](TVellCustomMessage&) { ++boundsMessages; })));
    w.Root->ChangeComsAlignment(TComsAlignment::CaLeft);
    ASSERT_EQ(w.Undo.size(), 1u);
    const QList<TUndoPropValue>& props = w.Undo[0].Props;
    // Three values are recorded although a already stands at the reference, X = 10.
    ASSERT_EQ(props.size(), 3);
    EXPECT_EQ(props[1].ComID, "b");
    EXPECT_EQ(props[1].PropName, "X");
    EXPECT_EQ(props[1].OldValue.toFloat(), 40);
    EXPECT_EQ(props[2].OldValue.toFloat(), 25);
    EXPECT_EQ(boundsMessages, 1);
}

TEST(Arrange, AlignmentNeedsTwoSelectedAndSpacingNeedsItsModes)
{
    TFakeGroupWorker w;
    Page(w, {{"a", 10, 0, 5, 5}, {"b", 40, 0, 5, 5}, {"c", 25, 0, 5, 5}}, {"a"});
    w.Root->ChangeComsAlignment(TComsAlignment::CaLeft);
    EXPECT_TRUE(w.Undo.empty());
    EXPECT_TRUE(w.Changes.size() == 1u); // the load only
    // With all three selected, the exception below comes from the mode and not from too small a
    // selection.
    w.Root->SelAll();
    EXPECT_THROW(w.Root->SetComsEqualSpace(TComsAlignment::CaLeft), EPlainError);
}

TEST(Arrange, SizeByValueIsLimitedByTheAvailableArea)
{
    TFakeGroupWorker w;
    Page(w, {{"a", 0, 0, 50, 50}, {"b", 400, 0, 30, 30}}, {"a", "b"});
    // 500 is asked for, but a at X = 0 gets the same 400 as b at X = 400: the limit is shared by
    // the selection, not worked out from each child's own position.
    w.Root->ChangeComsSize(TComsSizeMode::CsByValueHori, 500);
    EXPECT_EQ(w.Com("a")->Width(), 400);
    EXPECT_EQ(w.Com("b")->Width(), 400);
    // Cleared so that the check below sees only the second call, where a value of 0 must neither
    // resize nor record anything.
    w.Undo.clear();
    w.Root->ChangeComsSize(TComsSizeMode::CsByValueVert, 0);
    EXPECT_TRUE(w.Undo.empty());
    EXPECT_EQ(w.Com("a")->Height(), 50);
}

TEST(Arrange, SmallestAndLargestSizes)
{
    struct Case {
        TComsSizeMode mode;
        QSizeF a, b;
    };
    // Only the named dimension changes: shrinking horizontally makes a 30 wide but leaves it 50
    // high. The value argument is 0 in each case, yet the size comes from the selection.
    for (const Case& c : {Case{TComsSizeMode::CsShrikToSmallestHori, {30, 50}, {30, 30}},
                          Case{TComsSizeMode::CsGrowToLargestHori, {50, 50}, {50, 30}},
                          Case{TComsSizeMode::CsShrikToSmallestVert, {50, 30}, {30, 30}},
                          Case{TComsSizeMode::CsGrowToLargestVert, {50, 50}, {30, 50}}}) {
        TFakeGroupWorker w;
        Page(w, {{"a", 0, 0, 50, 50}, {"b", 100, 0, 30, 30}}, {"a", "b"});
        w.Root->ChangeComsSize(c.mode, 0);
        EXPECT_EQ(w.Com("a")->Size(), c.a);
        EXPECT_EQ(w.Com("b")->Size(), c.b);
    }
}

namespace {

// Sets the proportion flag in its constructor, so a resize of one dimension has to carry the other
// along.
class ProportionalKind : public TVellComponent {
public:
    ProportionalKind(IVellGroup* g, const QString& id, IPageWorkerLayer* l, int z) : TVellComponent(g, id, l, z)
    {
        FIsProportionAlways = true;
    }
};

} // namespace

TEST(Arrange, ProportionalKindsKeepTheirShape)
{
    TFakeGroupWorker w;
    Page(w, {{"a", 0, 0, 30, 30}}, {});
    auto* circle = TestSupport::CreateCom<ProportionalKind>(w.Root, "Circle", &w, -1);
    circle->SetSize(QSizeF(60, 60));
    w.Root->AddComToSelItems(w.Com("a"));
    w.Root->AddComToSelItems(circle);
    w.Root->SelCurrentItems();
    w.Root->ChangeComsSize(TComsSizeMode::CsShrikToSmallestHori, 0);
    EXPECT_EQ(circle->Size(), QSizeF(30, 30));
    const QList<TUndoPropValue>& props = w.Undo.at(0).Props;
    // One width for each component plus the circle's height, which changed only as a consequence.
    // Without that third record, undo could not bring back the 60 x 60 shape.
    ASSERT_EQ(props.size(), 3);
    EXPECT_EQ(props[2].PropName, "Height");
    EXPECT_EQ(props[2].OldValue.toFloat(), 60);
}

namespace {

// order lists the ids from lowest to topmost, joined by commas. recorded tells whether an undo
// command is expected, which is false where the order stays as it was.
struct OrderCase {
    const char* name;
    TComsZOrderMode mode;
    std::vector<Box> boxes;
    QStringList selected;
    const char* order; // afterwards
    bool recorded;
};

class ZOrder : public ::testing::TestWithParam<OrderCase> {};

} // namespace

TEST_P(ZOrder, MovesTheSelectionPastTheNearestOverlappingChild)
{
    const OrderCase& c = GetParam();
    TFakeGroupWorker w;
    Page(w, c.boxes, c.selected);
    w.Root->ChangeComsZOrder(c.mode);
    EXPECT_EQ(TFakeGroupWorker::Ids(w.Root), c.order);
    // Each stored index must match the child's place in the list after a move, without gaps or
    // duplicates.
    for (int i = 0; i < w.Root->Items().size(); ++i)
        EXPECT_EQ(w.Root->Items()[i]->ZOrder(), i);
    EXPECT_EQ(!w.Undo.empty(), c.recorded);
}

// "a" overlaps nothing; "c" overlaps "a".
const std::vector<Box> Stack = {
    {"a", 0, 0, 10, 10}, {"b", 100, 100, 10, 10}, {"c", 5, 5, 10, 10}, {"d", 200, 200, 10, 10}};

// Bringing a forward lifts it over b and c, because c is the nearest one above that overlaps it,
// and stops below d. b overlaps nothing, so one step forward takes it right to the front.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZOrder,
    ::testing::Values(OrderCase{"ForwardPastTheOverlap", TComsZOrderMode::CzBringForward, Stack, {"a"}, "b,c,a,d", true},
                      OrderCase{"ForwardWithoutOverlapGoesToFront", TComsZOrderMode::CzBringForward, Stack, {"b"},
                                "a,c,d,b", true},
                      OrderCase{"BackwardPastTheOverlap", TComsZOrderMode::CzBringBackward, Stack, {"c"},
                                "c,a,b,d", true},
                      OrderCase{"ToFrontKeepsRelativeOrder", TComsZOrderMode::CzBringToFront, Stack, {"a", "c"},
                                "b,d,a,c", true},
                      OrderCase{"ToBack", TComsZOrderMode::CzSendToBack, Stack, {"b", "d"}, "b,d,a,c", true},
                      OrderCase{"FrontMostToFrontChangesNothing", TComsZOrderMode::CzBringToFront, Stack,
                                {"c", "d"}, "a,b,c,d", false},
                      OrderCase{"BackMostToBackChangesNothing", TComsZOrderMode::CzSendToBack, Stack, {"a"},
                                "a,b,c,d", false},
                      OrderCase{"NothingSelected", TComsZOrderMode::CzBringForward, Stack, {}, "a,b,c,d", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Arrange, InvisibleInteractiveChildStaysOnTop)
{
    TFakeGroupWorker w;
    Page(w, {{"a", 0, 0, 10, 10}, {"b", 0, 0, 10, 10}}, {});
    TVellComponent* timer = w.Root->CreateNewCom("Timer", QPointF(), false, "");
    w.Root->SelOneItem(w.Com("a"));
    w.Root->ChangeComsZOrder(TComsZOrderMode::CzBringToFront);
    EXPECT_EQ(w.Root->Items().last(), timer);
    // The order is now b, a, timer, so index 2 is the timer's own place; b must stop below it.
    w.Root->MoveComToZOrder(w.Com("b"), 2);
    EXPECT_EQ(w.Root->Items().last(), timer);
    // Only the move to front left a command: a went from 0 to 1, not to 2, as the timer keeps the
    // last place.
    ASSERT_EQ(w.Undo.size(), 1u);
    EXPECT_EQ(w.Undo[0].Orders.at(0).OldZOrder, 0);
    EXPECT_EQ(w.Undo[0].Orders.at(0).NewZOrder, 1);
}
