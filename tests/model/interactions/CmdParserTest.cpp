// What each command's parser makes of its parameters on a real component:
// the animations or the direct step of a normal run, and the way back that
// the following recovery run plays.
#include "RunTimePage.h"
#include "common/ComPlacement.h"

#include "model/components/core/UVellRunTimeTargetsIntf.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellCmdParserFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <limits>

using namespace RunTimeTest;

namespace {

// Keeps the parser alive beside the animations it filled in, because the tests call DirectProc,
// AniBeginProc and AniEndProc on it after Parse has returned. The parser holds a plain pointer to
// the command, so the command has to outlive this struct.
struct TParse {
    std::unique_ptr<TVellInteractiveCmdParser> Parser;
    TVellFloatAniList Anis;
};

// Creates a new parser for each run, so what a recovery run goes back to cannot be remembered in
// the parser itself. A test therefore passes the same command and component to both runs, the
// normal one first. Command, target and direction are set before ParseCommand, which works from
// them. Errors are not caught here but reach the caller.
TParse Parse(TInteractiveCommand& command, TVellComponent* com, bool recovery)
{
    TParse result;
    result.Parser = TVellCmdParserFactory::CreateForCommand(command.CmdName);
    result.Parser->Command = &command;
    result.Parser->SetTargetCom(com);
    result.Parser->IsDoRecovery = recovery;
    result.Parser->ParseCommand(result.Anis);
    return result;
}

QString Geometry(const TVellComponent* com)
{
    // The numbers appear without trailing zeros, so the expected texts read like "10,20 100x50".
    return QStringLiteral("%1,%2 %3x%4").arg(com->X()).arg(com->Y()).arg(com->Width()).arg(com->Height());
}

// The animations as "path:start>stop" ("cur" for the current value), or the
// geometry after the direct step. Either way the component ends where the
// run would leave it, ready for the next run.
QStringList Play(TParse& parse, TVellComponent* com)
{
    QStringList out;
    for (const auto& ani : parse.Anis) {
        const QString start = ani->StartFromCurrent() ? QStringLiteral("cur") : QString::number(ani->StartValue());
        out << QStringLiteral("%1:%2>%3").arg(ani->PropertyName(), start, QString::number(ani->StopValue()));
        // Jumps straight to the stop value, so no clock is needed. For the default move from x =
        // 10 the text is "Position.X:cur>210" and x is 210 afterwards. A given start value shows
        // up in the text but is not applied, and AniBeginProc and AniEndProc are not called.
        ani->Setter(ani->StopValue());
    }
    // The direct step counts only when the parser made no animations. With neither, the list stays
    // empty, which is what a resize without change expects in both directions.
    if (parse.Anis.empty() && parse.Parser->DirectProc) {
        parse.Parser->DirectProc();
        out << QStringLiteral("direct:") + Geometry(com);
    }
    return out;
}

// One row of the table below. Title becomes part of the test's name, so it must be unique and made
// of letters and digits. Params replace the command's default values, and an empty list runs the
// defaults. Back is what the same command gives in a recovery run once Forward has been played.
struct TMotionCase {
    const char* Title;
    QString Command;
    TParams Params;
    QRectF Bounds;
    QStringList Forward;
    QStringList Back;
};

// GoogleTest builds a new fixture for each case, so every row starts on a page of its own and
// nothing recorded by one command reaches the next.
class MotionParserTest : public ::testing::TestWithParam<TMotionCase> {
protected:
    TRunTimePage page;
};

} // namespace

TEST_P(MotionParserTest, NormalRunThenRecoveryRun)
{
    const TMotionCase& c = GetParam();
    TVellComponent* com = page.Rect1;
    // The bounds must be in place before the first parse: they are the state that the recovery run
    // is expected to return to.
    com->SetBounds(c.Bounds.x(), c.Bounds.y(), c.Bounds.width(), c.Bounds.height());
    auto command = MakeCommand(c.Command, c.Params);
    TParse forward = Parse(*command, com, false);
    EXPECT_EQ(Play(forward, com), c.Forward);
    // Parsed only after the forward result has been played, so the way back starts from the
    // changed component.
    TParse back = Parse(*command, com, true);
    EXPECT_EQ(Play(back, com), c.Back);
}

// Worked rows: beside the left edge, x = 300 less the width 100 gives 200; below, y = 20 plus the
// height 50 gives 70. Growing 100x50 by 60x20 around the centre moves the corner by half the
// growth, from 100,100 to 70,90, whereas direction 3 moves it by the whole growth, 20 and 10, to
// 80,90. Doubling the horizontal scale of a width of 100 moves x to -50. Sizes are held between 4
// and 100000. Resize and Scale leave out properties that do not change, while Move lists both
// coordinates even when one stays.
INSTANTIATE_TEST_SUITE_P(
    Commands, MotionParserTest,
    ::testing::Values(
        TMotionCase{"MoveByDefault", "Move", {}, {10, 20, 100, 50},
                    {"Position.X:cur>210", "Position.Y:cur>20"}, {"Position.X:cur>10", "Position.Y:cur>20"}},
        TMotionCase{"MoveBesideLeft", "Move", {{"MoveMode", 2}, {"MovePlaceHori", 0}}, {300, 20, 100, 50},
                    {"Position.X:cur>200", "Position.Y:cur>20"}, {"Position.X:cur>300", "Position.Y:cur>20"}},
        TMotionCase{"MoveBelow", "Move", {{"MoveMode", 3}}, {0, 20, 100, 50},
                    {"Position.X:cur>0", "Position.Y:cur>70"}, {"Position.X:cur>0", "Position.Y:cur>20"}},
        TMotionCase{"MoveFromGivenStart", "Move",
                    {{"ValueFromCurrent", false}, {"FromX", 50}, {"FromY", 60}, {"MoveMode", 1}, {"ToX", 5}, {"ToY", 6}},
                    {0, 0, 100, 50}, {"Position.X:50>5", "Position.Y:60>6"}, {"Position.X:5>50", "Position.Y:6>60"}},
        TMotionCase{"MoveDirect", "Move", {{"AniInterpolation", 0}, {"ByX", 30}, {"ByY", 40}}, {10, 20, 100, 50},
                    {"direct:40,60 100x50"}, {"direct:10,20 100x50"}},
        TMotionCase{"ResizeAroundCentre", "Resize", {{"ResizeDirection", 4}, {"ToWidth", 60}, {"ToHeight", 20}},
                    {100, 100, 100, 50},
                    {"Position.X:cur>70", "Position.Y:cur>90", "Width:cur>160", "Height:cur>70"},
                    {"Position.X:cur>100", "Position.Y:cur>100", "Width:cur>100", "Height:cur>50"}},
        TMotionCase{"ResizeBelowMinimum", "Resize", {{"ValueMode", 1}, {"ToWidth", 1}, {"ToHeight", 1}},
                    {0, 0, 100, 50}, {"Width:cur>4", "Height:cur>4"}, {"Width:cur>100", "Height:cur>50"}},
        TMotionCase{"ResizeHugeIsHeld", "Resize", {{"ValueMode", 1}, {"ToWidth", 1e9}, {"ToHeight", 50}},
                    {0, 0, 100, 50}, {"Width:cur>100000"}, {"Width:cur>100"}},
        TMotionCase{"ResizeUnknownAnchorActsAsCentre", "Resize", {{"ResizeDirection", 12}, {"ToWidth", 20}},
                    {100, 100, 100, 50}, {"Position.X:cur>90", "Width:cur>120"}, {"Position.X:cur>100", "Width:cur>100"}},
        TMotionCase{"ResizeWithoutChange", "Resize", {}, {0, 0, 100, 50}, {}, {}},
        TMotionCase{"ResizeDirect", "Resize", {{"AniInterpolation", 0}, {"ResizeDirection", 3}, {"ToWidth", 20}, {"ToHeight", 10}},
                    {100, 100, 100, 50}, {"direct:80,90 120x60"}, {"direct:100,100 100x50"}},
        TMotionCase{"ScaleAroundCentre", "Scale", {{"ToScaleX", 2}}, {0, 0, 100, 50},
                    {"Position.X:cur>-50", "Scale.X:cur>2"}, {"Position.X:cur>0", "Scale.X:cur>1"}},
        TMotionCase{"ScaleFromTopLeft", "Scale", {{"ToScaleX", 2}, {"ScaleDirection", 1}}, {0, 0, 100, 50},
                    {"Scale.X:cur>2"}, {"Scale.X:cur>1"}},
        TMotionCase{"ScaleCustomAnchorActsAsCentre", "Scale", {{"ToScaleY", 3}, {"ScaleDirection", 9}}, {0, 0, 100, 50},
                    {"Position.Y:cur>-50", "Scale.Y:cur>3"}, {"Position.Y:cur>0", "Scale.Y:cur>1"}},
        TMotionCase{"RotateByDefault", "Rotate", {}, {0, 0, 100, 50}, {"RotateAngle:cur>90"}, {"RotateAngle:cur>0"}},
        TMotionCase{"RotateCounterClockwiseBy", "Rotate", {{"RotateDirection", 1}, {"ToAngle", 30}}, {0, 0, 100, 50},
                    {"RotateAngle:cur>-30"}, {"RotateAngle:cur>0"}},
        TMotionCase{"RotateToAngle", "Rotate", {{"ValueMode", 1}, {"ToAngle", 45}}, {0, 0, 100, 50},
                    {"RotateAngle:cur>45"}, {"RotateAngle:cur>0"}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST(CmdParserBase, ShortNamesMapToPropertyPathsWhateverTheirCase)
{
    // Width has no short form and comes back as it is; the mixed spellings show that case does not
    // matter for the short names.
    const std::pair<const char*, const char*> cases[] = {{"x", "Position.X"},  {"Y", "Position.Y"},
                                                         {"scalex", "Scale.X"}, {"ScaleY", "Scale.Y"},
                                                         {"alpha", "Opacity"},  {"Width", "Width"}};
    for (const auto& [name, path] : cases)
        EXPECT_EQ(TVellFloatAni::PropertyPathOf(QLatin1String(name)), QLatin1String(path)) << name;
}

TEST(CmdParserBase, EasingDurationAndOutInFollowTheParameters)
{
    // Durations are given in milliseconds and come out in seconds, so 300 becomes 0.3. Negative
    // and NaN durations become 0, and 5e9 ms is held at 1000 s. An interpolation number without a
    // curve, here 9, falls back to Linear. A duration of 0 still yields two animations; the Move
    // cases get the direct step from AniInterpolation 0 instead.
    TRunTimePage page;
    struct TCase {
        QVariant Interpolation;
        bool Out;
        QVariant DurationMs;
        Fmx::TInterpolationType Curve;
        double Seconds;
    };
    // Comparisons with NaN are false, so a plain range check can let it through; it needs a case
    // of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {2, true, 300, Fmx::TInterpolationType::Circular, 0.3},
        {3, false, 0, Fmx::TInterpolationType::Back, 0},
        {4, false, -50, Fmx::TInterpolationType::Elastic, 0},
        {5, false, 5e9, Fmx::TInterpolationType::Bounce, 1000},
        {1, false, nan, Fmx::TInterpolationType::Linear, 0},
        {9, false, 200, Fmx::TInterpolationType::Linear, 0.2},
    };
    for (const TCase& c : cases) {
        auto command = MakeCommand("Move", {{"AniInterpolation", c.Interpolation},
                                            {"AniInterpolationTypeOut", c.Out},
                                            {"AniDuration", c.DurationMs}});
        // The animations are inspected but not played, so the rectangle stays where it is and can
        // serve all the cases.
        TParse parse = Parse(*command, page.Rect1, false);
        // An assertion rather than an expectation, because the lines below index into the list.
        ASSERT_EQ(parse.Anis.size(), 2u);
        EXPECT_EQ(parse.Anis[0]->Interpolation(), c.Curve) << c.Interpolation.toInt();
        EXPECT_EQ(parse.Anis[0]->AnimationType(), c.Out ? Fmx::TAnimationType::Out : Fmx::TAnimationType::In);
        EXPECT_DOUBLE_EQ(parse.Anis[0]->Duration(), c.Seconds) << c.DurationMs.toDouble();
    }
}

TEST(CmdParserBase, RecordsEachPropertyOnceBeforeTheFirstCommandTouchesIt)
{
    // Two separate commands move the same component by the default 200 each: x goes from 10 to 210
    // and then to 410. The original values must therefore be kept with the component, not with a
    // single command.
    TRunTimePage page;
    TVellComponent* com = page.Rect1;
    com->SetPoisition(10, 20);
    auto first = MakeCommand("Move", {{"AniInterpolation", 0}});
    TParse once = Parse(*first, com, false);
    Play(once, com); // ends at 210
    auto second = MakeCommand("Move", {{"AniInterpolation", 0}});
    TParse again = Parse(*second, com, false);
    Play(again, com);
    EXPECT_EQ(com->X(), 410);
    // Goes back past both moves. Had the second command recorded x again, this would end at 210
    // instead of 10.
    com->RestorePropsForInteraction();
    EXPECT_EQ(Geometry(com), "10,20 100x50");
}

TEST(CmdParserBase, BadParametersAndWrongTargetsRaiseAClearError)
{
    TRunTimePage page;
    struct TCase {
        const char* Title;
        QString Command;
        TParams Params;
        TVellComponent* Target;
        const char* Missing; // a parameter removed from the defaults
    };
    // Some of these numbers would fit their type and are still refused: 1e30 and -1e9 are valid
    // floats, so a bound narrower than the float range applies to coordinates and scales. The two
    // colours lie just outside a signed 64-bit integer, which spans about -9.22e18 to 9.22e18. The
    // middle rows pair a valid command with a component it cannot work on, such as scrolling a
    // rectangle.
    const TCase cases[] = {
        {"missing", "Move", {}, page.Rect1, "ByX"},
        {"unconvertible", "Move", {{"ByX", QStringLiteral("far")}}, page.Rect1, nullptr},
        {"not a number", "Resize", {{"ToWidth", std::numeric_limits<double>::quiet_NaN()}}, page.Rect1, nullptr},
        {"scroll on a rectangle", "Scroll Position", {{"ScrollTo", 0}}, page.Rect1, nullptr},
        {"pop-up state on a rectangle", "Popup State Change", {{"Value", 0}}, page.Rect1, nullptr},
        {"hover on a pop-up panel", "Hover", {{"Value", 0}}, page.Popup, nullptr},
        {"switch on a rectangle", "Switch Stack Panel", {{"SelecedIndex", 0}}, page.Rect1, nullptr},
        // Values a file may hold that no float property or integer can take.
        {"move by beyond any page", "Move", {{"ByX", 1e300}}, page.Rect1, nullptr},
        {"move to beyond any page", "Move", {{"MoveMode", 1}, {"ToY", -1e9}}, page.Rect1, nullptr},
        {"move from beyond any page", "Move", {{"ValueFromCurrent", false}, {"FromX", 1e30}}, page.Rect1, nullptr},
        {"mode beyond int", "Move", {{"MoveMode", 1e12}}, page.Rect1, nullptr},
        {"mode below int", "Move", {{"MoveMode", -1e20}}, page.Rect1, nullptr},
        {"scale beyond", "Scale", {{"ToScaleX", 1e30}}, page.Rect1, nullptr},
        {"start scale beyond", "Scale", {{"ValueFromCurrent", false}, {"FromScaleY", -1e5}}, page.Rect1, nullptr},
        {"angle beyond", "Rotate", {{"ToAngle", 1e300}}, page.Rect1, nullptr},
        {"rotation centre beyond", "Rotate", {{"CenterMode", 9}, {"RotateCenterX", 1e300}}, page.Rect1, nullptr},
        {"colour beyond 64 bits", "Set Color", {{"ToValue", 1e20}}, page.Rect1, nullptr},
        {"colour below 64 bits", "Set Color", {{"ToValue", -9.3e18}}, page.Rect1, nullptr},
    };
    for (const TCase& c : cases) {
        auto command = MakeCommand(c.Command, c.Params);
        // MakeCommand fills in the defaults, so a missing parameter has to be deleted afterwards.
        // A null Missing leaves the command complete.
        if (c.Missing)
            command->Params.Delete(command->Params.IndexOf(command->Params.Find(QLatin1String(c.Missing))));
        // Taken before the parse to show that a refused command changes nothing: the checks have
        // to come before the first write to the component. The scale is compared with 1, the value
        // it starts with.
        const QRectF before(c.Target->X(), c.Target->Y(), c.Target->Width(), c.Target->Height());
        EXPECT_THROW(Parse(*command, c.Target, false), EInteractiveCmdError) << c.Title;
        EXPECT_EQ(QRectF(c.Target->X(), c.Target->Y(), c.Target->Width(), c.Target->Height()), before) << c.Title;
        EXPECT_EQ(c.Target->ScaleX(), 1) << c.Title;
    }
}

// The largest values each parameter takes still end as finite floats on the
// component; relative scales stop at the limit however often they run.
TEST(CmdParserBase, ValuesAtTheirLimitsEndFinite)
{
    // The cases share one component and run in table order, so each starts from the extreme state
    // left by the one before.
    TRunTimePage page;
    TVellComponent* com = page.Rect1;
    const double far = TVellInteractiveCmdParser::MaxCoordinate;
    const double big = TVellInteractiveCmdParser::MaxScaleFactor;
    struct TCase {
        QString Command;
        TParams Params;
    };
    // The scale row appears twice on purpose, because relative scales multiply. The first run
    // takes ScaleX from 1 to big, and the second would give big times big but is held at big.
    const TCase cases[] = {
        {"Move", {{"AniInterpolation", 0}, {"ByX", far}, {"ByY", -far}}},
        {"Move", {{"AniInterpolation", 0}, {"MoveMode", 1}, {"ToX", -far}, {"ToY", far}}},
        {"Scale", {{"AniInterpolation", 0}, {"ToScaleX", big}, {"ToScaleY", -big}}},
        {"Scale", {{"AniInterpolation", 0}, {"ToScaleX", big}, {"ToScaleY", -big}}},
        {"Rotate", {{"AniInterpolation", 0}, {"ToAngle", TVellInteractiveCmdParser::MaxAngle},
                    {"CenterMode", 9}, {"RotateCenterX", far}}},
    };
    for (const TCase& c : cases) {
        auto command = MakeCommand(c.Command, c.Params);
        TParse parse = Parse(*command, com, false);
        // Each case sets AniInterpolation to 0, which selects the direct step called here.
        parse.Parser->DirectProc();
        // The values are tested as floats, since a double that is still finite can turn infinite
        // when narrowed.
        for (float value : {com->X(), com->Y(), com->ScaleX(), com->ScaleY(), com->RotateAngle()})
            EXPECT_TRUE(std::isfinite(value)) << c.Command.toStdString();
    }
    EXPECT_EQ(com->ScaleX(), big);
    // Positive although the factor is negative: the first run gives -big, the second multiplies by
    // -big again, and the product is held at big.
    EXPECT_EQ(com->ScaleY(), big);
}

TEST(CmdParserBase, NamesAndValuesOfDifferentCountsAreInvalidParams)
{
    // Calls CreateFloatAnis with lists that do not match: two names against no values in one list
    // and one value in the other.
    struct TOddParser : TVellInteractiveCmdParser {
        void Make(TVellFloatAniList& list) { CreateFloatAnis(list, {"X", "Y"}, {}, {1}); }
    };
    TRunTimePage page;
    auto command = MakeCommand("Move");
    TOddParser parser;
    parser.Command = command.get();
    parser.SetTargetCom(page.Rect1);
    TVellFloatAniList list;
    // Written out instead of using EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        parser.Make(list);
        FAIL() << "no error";
    } catch (const EInteractiveCmdError& e) {
        EXPECT_EQ(e.Message(), "Invalid Params!");
    }
}

// ---------------------------------------------------------------- state commands

TEST(StateParser, VisibilityWithoutAnimationTogglesAndHidingCanForceTheControl)
{
    // Value 2 toggles from the state found at the time, so the same command hides the component in
    // its first normal run and shows it in its second. Neither is a recovery run.
    TRunTimePage page;
    TVellComponent* com = page.Rect1;
    auto toggle = MakeCommand("Change Visibility", {{"AniInterpolation", 0}, {"Value", 2}});
    TParse first = Parse(*toggle, com, false);
    Play(first, com);
    EXPECT_FALSE(com->IsShow());
    TParse second = Parse(*toggle, com, false);
    Play(second, com);
    EXPECT_TRUE(com->IsShow());

    // Value 1 hides. With ForceSetVisible the control's own Visible flag is cleared along with
    // IsShow, and the recovery run has to restore both.
    auto hide = MakeCommand("Change Visibility", {{"AniInterpolation", 0}, {"Value", 1}, {"ForceSetVisible", true}});
    TParse hidden = Parse(*hide, com, false);
    Play(hidden, com);
    EXPECT_FALSE(com->IsShow());
    EXPECT_FALSE(com->Visible());
    TParse back = Parse(*hide, com, true); // the way back shows it
    Play(back, com);
    EXPECT_TRUE(com->IsShow());
    EXPECT_TRUE(com->Visible());
}

TEST(StateParser, AnimatedShowFadesAHiddenComponentInToItsStoredOpacity)
{
    TRunTimePage page;
    TVellComponent* com = page.Rect1;
    com->SetIsShow(false);
    // Changes only the current opacity. The fade is still expected to stop at 1, so the target is
    // not taken from this value.
    com->SetOpacity(0.4);
    auto show = MakeCommand("Change Visibility", {{"Value", 0}});
    TParse parse = Parse(*show, com, false);
    ASSERT_EQ(parse.Anis.size(), 1u);
    // Parsing alone already sets the opacity to 0, while the component becomes shown only in
    // AniBeginProc. In this order it cannot appear at its old opacity before the fade starts.
    EXPECT_EQ(com->Opacity(), 0);
    EXPECT_EQ(parse.Anis[0]->PropertyName(), "Opacity");
    EXPECT_EQ(parse.Anis[0]->StopValue(), 1);
    parse.Parser->AniBeginProc();
    EXPECT_TRUE(com->IsShow());
    EXPECT_TRUE(com->Visible());
    // The animation's setter is not called in this test, so the final opacity has to come from the
    // procs rather than from the fade.
    parse.Parser->AniEndProc();
    EXPECT_EQ(com->Opacity(), 1);
}

// A page is read into run mode: the opacity a shown component fades in to is
// the one stored with it, not full opacity.
TEST(StateParser, AnimatedShowFadesInToTheOpacityReadFromThePage)
{
    TRunTimePage page;
    TVellComponent* com = page.Rect1;
    {
        // The second rectangle serves as a source of XML: its stored opacity is set to 50 of 100,
        // and its element is then read into the first rectangle.
        TVellComponent* stored = page.Rect2;
        stored->SetComponentPropValue(QStringLiteral("Alpha100"), 50);
        pugi::xml_document doc;
        // Copied into a separate document so that changing the ID does not touch the second
        // rectangle's own element.
        pugi::xml_node element = doc.append_copy(stored->XmlNode());
        // The copy must carry the ID of the component that reads it, or it would still name the
        // second rectangle.
        element.attribute("controlID").set_value(com->ID().toUtf8().constData());
        com->SetXmlNode(element);
    }
    // Checks the preparation first: without the stored 0.5, the fade below would prove nothing.
    ASSERT_FLOAT_EQ(com->Alpha().Value(), 0.5f);
    com->SetIsShow(false);
    auto show = MakeCommand("Change Visibility", {{"Value", 0}});
    TParse parse = Parse(*show, com, false);
    ASSERT_EQ(parse.Anis.size(), 1u);
    EXPECT_FLOAT_EQ(float(parse.Anis[0]->StopValue()), 0.5f);
    parse.Parser->AniBeginProc();
    parse.Parser->AniEndProc();
    EXPECT_FLOAT_EQ(float(com->Opacity()), 0.5f);
}

TEST(StateParser, ColorsAndTextsChangeAndComeBackInTheRecoveryRun)
{
    TRunTimePage page;
    struct TCase {
        QString Command;
        TVellComponent* Target;
        const char* Prop;
        QVariant Before;
        QVariant To;
    };
    // Two colours are given as floating-point numbers and reduced to their low 32 bits. 1e12 is
    // 0xE8D4A51000, which leaves 0xD4A51000, and -16777216 wraps to 0xFF000000.
    const TCase cases[] = {
        {"Set Color", page.Rect1, "Color", QVariant::fromValue(quint32(0xFF0000FF)), qint64(0xFFFF0000)},
        {"Set Text Color", page.Button, "TextColor", QVariant::fromValue(quint32(0xFF00FF00)), qint64(0xFF102030)},
        // Wider than 32 bits, read from a file as a float: the low 32 bits.
        {"Set Color", page.Rect1, "Color", QVariant::fromValue(quint32(0xFF0000FF)), 1e12},
        {"Set Color", page.Rect1, "Color", QVariant::fromValue(quint32(0xFF0000FF)), -16777216.0},
        {"Set Text", page.Button, "MultilineText", QStringLiteral("before"), QStringLiteral("after")},
    };
    for (const TCase& c : cases) {
        // Set anew for each case, because three of them use the same rectangle and would otherwise
        // start from the previous colour.
        c.Target->SetComponentPropValue(QLatin1String(c.Prop), c.Before);
        auto command = MakeCommand(c.Command, {{"ToValue", c.To}});
        TParse forward = Parse(*command, c.Target, false);
        forward.Parser->DirectProc();
        // Compared as text so that one check covers both kinds of property. A colour is read back
        // as an unsigned decimal number, hence the cast to quint32 on the expected side.
        EXPECT_EQ(c.Target->GetComponentPropValue(QLatin1String(c.Prop)).toString(),
                  c.To.typeId() == QMetaType::QString ? c.To.toString() : QString::number(quint32(c.To.toLongLong())))
            << c.Prop;
        TParse back = Parse(*command, c.Target, true);
        // The second parser has its own DirectProc, which writes the earlier value; calling the
        // first one again would repeat the change.
        back.Parser->DirectProc();
        EXPECT_EQ(c.Target->GetComponentPropValue(QLatin1String(c.Prop)).toString(), c.Before.toString()) << c.Prop;
    }
}

namespace {

// A panel that switches items, as stack and content panels do.
class TFakeSwitchPanel : public TVellComponent, public IVellSwitchableItems {
public:
    using TVellComponent::TVellComponent;
    int Index = 0;
    bool KeepsRecovery = true;
    // Three items make 0 to 2 the valid indexes, so 5 in the test below is out of range.
    int SwitchItemCount() const override { return 3; }
    int SwitchCurrentIndex() const override { return Index; }
    // Stores the index without checking it, so an index out of range that got past the parser
    // would show up in the test.
    void SwitchToIndex(int index) override { Index = index; }
    bool SwitchKeepsRecovery() const override { return KeepsRecovery; }
    QString SwitchIndexPropName() const override { return QStringLiteral("SelectedIndex"); }
};

class TFakeScrollView : public TVellComponent, public IVellVertScrollable {
public:
    using TVellComponent::TVellComponent;
    bool CanScroll = true;
    // The start differs from all the expected scroll targets, so a scroll that did not happen is
    // noticed.
    float Position = 120;
    bool CanVertScroll() const override { return CanScroll; }
    float VertMaxValue() const override { return 1000; }
    // Together with the maximum of 1000 this puts the bottom at 1000 - 399 = 601. Half of that is
    // 300.5, and the test expects the whole number 300 for the middle.
    float VertViewportHeight() const override { return 399; }
    float VertPosition() const override { return Position; }
    void SetVertPosition(float value) override { Position = value; }
};

} // namespace

TEST(StateParser, SwitchingPanelsRefuseMissingItemsAndSkipTheShownOne)
{
    TRunTimePage page;
    auto* panel = TestSupport::CreateCom<TFakeSwitchPanel>(page.Worker.Root, "Shape", &page.Worker, -1);
    QStringList notices;
    page.Manager().OnNotice = [&](const QString& text) { notices << text; };
    struct TCase {
        int Index;
        int Expected;
        int Notices;
    };
    // Notices is a running total, not a count per case. Index 5 is refused with one notice and
    // leaves item 0 shown; index 0 is already shown and adds no notice; index 2 switches silently.
    for (const TCase& c : {TCase{5, 0, 1}, TCase{0, 0, 1}, TCase{2, 2, 1}}) {
        // The key has to keep the spelling SelecedIndex, since that is the name the parser reads.
        auto command = MakeCommand("Switch Stack Panel", {{"SelecedIndex", c.Index}});
        TParse parse = Parse(*command, panel, false);
        parse.Parser->DirectProc();
        EXPECT_EQ(panel->Index, c.Expected) << c.Index;
        EXPECT_EQ(notices.size(), c.Notices) << c.Index;
    }
    // A content panel goes back to the index it showed before.
    auto command = MakeCommand("Switch Stack Panel", {{"SelecedIndex", 1}});
    // The temporary result lives until the end of the statement, long enough for its DirectProc to
    // run. The panel goes from 2, left by the loop, to 1.
    Parse(*command, panel, false).Parser->DirectProc();
    EXPECT_EQ(panel->Index, 1);
    // Recovery returns to 2, the index shown just before this command, not to the 0 the panel
    // started with.
    Parse(*command, panel, true).Parser->DirectProc();
    EXPECT_EQ(panel->Index, 2);
}

TEST(StateParser, ScrollPositionScrollsAtOnceAndBack)
{
    TRunTimePage page;
    auto* view = TestSupport::CreateCom<TFakeScrollView>(page.Worker.Root, "Shape", &page.Worker, -1);
    // ScrollTo 0 is the top, 1 the middle and 2 the bottom; an unknown number such as 7 acts as
    // the top.
    const std::pair<int, float> cases[] = {{0, 0}, {1, 300}, {2, 601}, {7, 0}};
    for (const auto& [scrollTo, expected] : cases) {
        view->Position = 120;
        auto command = MakeCommand("Scroll Position", {{"ScrollTo", scrollTo}});
        // Scrolling happens during the parse itself: no DirectProc is called, yet the position has
        // already changed. The recovery parse below likewise moves the view back to 120 by itself.
        TParse parse = Parse(*command, view, false);
        EXPECT_TRUE(parse.Anis.empty());
        EXPECT_EQ(view->Position, expected) << scrollTo;
        Parse(*command, view, true);
        EXPECT_EQ(view->Position, 120) << scrollTo;
    }
    // A view that cannot scroll at the moment is left alone without an error, unlike a component
    // that is no scroll view at all, which makes the parse throw.
    view->CanScroll = false;
    auto command = MakeCommand("Scroll Position", {{"ScrollTo", 2}});
    Parse(*command, view, false);
    EXPECT_EQ(view->Position, 120);
}
