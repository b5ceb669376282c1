/*
 * Checks the factory's fixed table of interactive commands and the parameters a command starts out
 * with. The first tests look commands up by exact name and read their frame, parser, fire flag and
 * title, the title coming from the current message texts at the time of the call. The later ones
 * fill a TInteractiveCommandList through its Init methods or AssignParam, then read values back by
 * command and parameter name. Each of those uses a list of its own; the message texts are shared
 * by the whole program, so a test that changes one must put it back.
 */
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "common/CommandParams.h"

#include <gtest/gtest.h>

namespace {

// Keeps the stored order, so comparing the result also checks the order of the parameters.
QStringList ParamNames(const TInteractiveCommand& command)
{
    QStringList names;
    for (const auto& param : command.Params.Items)
        names << param->ParamName;
    return names;
}

// The six parameters that each maker tested below puts in front of its own.
const QStringList CommonParams{"AniInterpolation", "AniDuration", "AniAutoReverse",
                               "AniLoop",          "AniInterpolationTypeOut", "Delay"};

// Sets one text of the current language for the life of the scope.
class TMessageScope {
public:
    // FOld has to read the present text in the initialiser list, before the body overwrites it.
    TMessageScope(TVellMessageID id, const QString& text) : FId(id), FOld(MessageText(id))
    {
        MessageTexts[MessageIndex(id)] = text;
    }
    // Puts back what this object found, so two scopes on the same message must end in the reverse
    // order of their start.
    ~TMessageScope() { MessageTexts[MessageIndex(FId)] = FOld; }

private:
    TVellMessageID FId;
    QString FOld;
};

} // namespace

TEST(CommandTableTest, RowsInOrder)
{
    struct TRow {
        const char* Name;
        const char* Frame;
        const char* Parser;
        bool IsFire;
    };
    // Two commands count as fire commands, Popup State Change and Switch Stack Panel. Terminate
    // has an empty frame name but still has a parser.
    const TRow rows[] = {
        {"Change Visibility", "TFrame_CmdVisibility", "TParser_CmdVisibility", false},
        {"Move", "TFrame_CmdMove", "TParser_CmdMove", false},
        {"Resize", "TFrame_CmdResize", "TParser_CmdResizeState", false},
        {"Scale", "TFrame_CmdScale", "TParser_CmdScaleState", false},
        {"Rotate", "TFrame_CmdRotate", "TParser_CmdRotateState", false},
        {"Terminate", "", "TParser_CmdTerminate", false},
        {"Popup State Change", "TFrame_CmdPopup", "TParser_CmdPopupState", true},
        {"Hover", "TFrame_CmdHover", "TParser_CmdHover", false},
        {"Switch Stack Panel", "TFrame_StackPanelSwitch", "TParser_CmdStackState", true},
        {"Scroll Position", "TFrame_CmdScroll", "TParser_CmdScroll", false},
        {"Set Color", "TFrame_CmdColor", "TParser_CmdColor", false},
        {"Set Text Color", "TFrame_CmdColor", "TParser_CmdTextColor", false},
        {"Set Text", "TFrame_CmdText", "TParser_CmdText", false},
    };
    const auto& table = TInteractiveCommandFactory::Commands();
    // Must stop the test when the sizes differ, because the loop runs to the table's size and uses
    // the same index in rows.
    ASSERT_EQ(int(std::size(rows)), int(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
        EXPECT_STREQ(table[i].Name, rows[i].Name);
        EXPECT_STREQ(table[i].FrameClass, rows[i].Frame);
        EXPECT_EQ(TInteractiveCommandFactory::GetCommandParserClass(rows[i].Name), rows[i].Parser);
        EXPECT_EQ(TInteractiveCommandFactory::IsFireCommand(rows[i].Name), rows[i].IsFire);
    }
    // Lookup is by exact case. An unknown name gives an empty parser name or false, not an error.
    EXPECT_EQ(TInteractiveCommandFactory::GetCommandParserClass("move"), "");
    EXPECT_FALSE(TInteractiveCommandFactory::IsFireCommand("popup state change"));
}

TEST(CommandTableTest, TitlesFollowTheLanguage)
{
    {
        // The inner block ends this scope before the next one starts, so the second sees the
        // original text and not Zoom.
        TMessageScope english(TVellMessageID::msgScale, "Zoom");
        EXPECT_EQ(TInteractiveCommandFactory::GetCommandTitle("Scale"), "Zoom");
        EXPECT_EQ(TInteractiveCommandFactory::GetCommandTitle("scale"), "");
        TInteractiveCommand command;
        command.CmdName = "Scale";
        // The command keeps only its name and asks for the title on demand, so it follows the
        // language too.
        EXPECT_EQ(command.GetTitle(), "Zoom");
    }
    TMessageScope chinese(TVellMessageID::msgScale, QString::fromUtf8("缩放"));
    EXPECT_EQ(TInteractiveCommandFactory::GetCommandTitle("Scale"), QString::fromUtf8("缩放"));
}

TEST(CommandTableTest, MakersGiveTheDefaultParameters)
{
    struct TCase {
        // Wraps the maker in a function so that makers with and without arguments fit in one
        // table.
        std::function<void(TInteractiveCommandList&)> Make;
        const char* Name;
        QStringList Own;
    };
    const TCase cases[] = {
        {[](TInteractiveCommandList& l) { l.InitVisibilityCmd(); },
         "Change Visibility",
         {"ValueFromCurrent", "ForceFromInitValue", "ForceSetVisible", "Value", "TerminateLoopByClick"}},
        {[](TInteractiveCommandList& l) { l.InitMoveCmd(); },
         "Move",
         {"MoveMode", "ValueFromCurrent", "FromX", "FromY", "ToX", "ToY", "ByX", "ByY", "TerminateLoopByClick",
          "MovePlaceVert", "MovePlaceHori"}},
        {[](TInteractiveCommandList& l) { l.InitResizeCmd(); },
         "Resize",
         {"ValueFromCurrent", "ResizeDirection", "ValueMode", "ResizeType", "FromWidth", "FromHeight", "ToWidth",
          "ToHeight", "ToX", "ToY", "TerminateLoopByClick"}},
        {[](TInteractiveCommandList& l) { l.InitRotateCmd(); },
         "Rotate",
         {"ValueFromCurrent", "RotateDirection", "ValueMode", "CenterMode", "FromAngle", "ToAngle", "RotateCenterX",
          "RotateCenterY", "TerminateLoopByClick"}},
        {[](TInteractiveCommandList& l) { l.InitScaleCmd(); },
         "Scale",
         {"ValueFromCurrent", "ScaleDirection", "ValueMode", "FromScaleX", "FromScaleY", "ToScaleX", "ToScaleY",
          "ToX", "ToY", "TerminateLoopByClick"}},
        {[](TInteractiveCommandList& l) { l.InitSetColorCmd(4294901760u); }, "Set Color", {"FromValue", "ToValue"}},
        {[](TInteractiveCommandList& l) { l.InitSetTextColorCmd(0xFF000000); },
         "Set Text Color",
         {"FromValue", "ToValue"}},
        {[](TInteractiveCommandList& l) { l.InitSetTextCmd("Hi"); }, "Set Text", {"FromValue", "ToValue"}},
    };
    for (const TCase& c : cases) {
        TInteractiveCommandList list;
        c.Make(list);
        ASSERT_EQ(list.Count(), 1) << c.Name;
        EXPECT_EQ(list.At(0)->CmdName, c.Name);
        // The full list is the common names followed by the command's own: for Move 6 + 11 = 17
        // names, in exactly this order.
        EXPECT_EQ(ParamNames(*list.At(0)), CommonParams + c.Own) << c.Name;
        EXPECT_EQ(list.At(0)->GetValue("AniDuration"), 200) << c.Name;
    }
}

TEST(CommandTableTest, DefaultValuesAndTheirKinds)
{
    TInteractiveCommandList list;
    list.InitMoveCmd();
    list.InitVisibilityCmd();
    list.InitRotateCmd();
    list.InitSetColorCmd(4294901760u);
    list.InitSetTextCmd("Hi");
    const QVariant byX = TestSupport::CommandParam(list, "Move", "ByX");
    // The default is stored in a single byte, so the type is checked by itself: the next line
    // would pass for an int of 200 as well.
    EXPECT_EQ(byX.metaType().id(), QMetaType::UChar);
    EXPECT_EQ(byX, 200);
    EXPECT_EQ(TestSupport::CommandParam(list, "Move", "AniInterpolation"), int(TAniInterpolationType::aiLinear));
    EXPECT_EQ(TestSupport::CommandParam(list, "Move", "MovePlaceVert"), 3);
    EXPECT_EQ(TestSupport::CommandParam(list, "Change Visibility", "Value"), int(TCommandVisibility::vbToggle));
    EXPECT_EQ(TestSupport::CommandParam(list, "Change Visibility", "ValueFromCurrent"), true);
    EXPECT_EQ(TestSupport::CommandParam(list, "Rotate", "ToAngle"), 90);
    EXPECT_EQ(TestSupport::CommandParam(list, "Rotate", "CenterMode"), 4);
    // A colour is applied at once, without animation.
    EXPECT_EQ(TestSupport::CommandParam(list, "Set Color", "AniInterpolation"), 0);
    EXPECT_EQ(TestSupport::CommandParam(list, "Set Color", "ToValue").metaType().id(), QMetaType::UInt);
    // 4294901760 is 0xFFFF0000, above the largest signed 32-bit number, so the colour has to stay
    // unsigned on its way in and out.
    EXPECT_EQ(TestSupport::CommandParam(list, "Set Color", "FromValue"), QVariant::fromValue(4294901760u));
    EXPECT_EQ(TestSupport::CommandParam(list, "Set Text", "ToValue"), "Hi");
    // Asking for a command the list does not have gives a null value instead of raising an error.
    EXPECT_TRUE(TestSupport::CommandParam(list, "Terminate", "X").isNull());
}

TEST(CommandTableTest, MakingTwiceKeepsOneCommandWithFreshValues)
{
    TInteractiveCommandList list;
    list.InitMoveCmd();
    // The reference is kept across the second call on purpose: the command must be refilled in
    // place and not replaced by a new one.
    TInteractiveCommand& move = *list.At(0);
    move.Descrition = "mine";
    move.SetValue("ByX", 5);
    list.InitMoveCmd();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0), &move);
    EXPECT_EQ(move.Descrition, "mine");
    // Making it again puts ByX back from 5 to 200, while the description, which is no parameter,
    // survives. The parameters are not doubled either: there are still 17.
    EXPECT_EQ(move.GetValue("ByX"), 200);
    EXPECT_EQ(move.Params.Count(), CommonParams.size() + 11);
}

TEST(CommandTableTest, ParamAssignmentByCommandName)
{
    TInteractiveCommandList list;
    // Hover does not exist yet, so this creates it. The empty parameter name falls back to the
    // command's name, which gives a parameter called Hover.
    list.AssignParam("Hover", "", "desc", 2);
    // The command already has a description, so "other" is not taken. Only the parameter AniType
    // is added.
    list.AssignParam("Hover", "AniType", "other", 1);
    // Finds the parameter Hover again and changes it from 2 to 3. The empty description does not
    // wipe out the one already there.
    list.AssignParam("Hover", "", "", 3);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->Descrition, "desc");
    EXPECT_EQ(ParamNames(*list.At(0)), QStringList({"Hover", "AniType"}));
    EXPECT_EQ(TestSupport::CommandParam(list, "Hover", ""), 3);

    list.SetCmdParamValue("Hover", "AniType", 4);
    EXPECT_EQ(TestSupport::CommandParam(list, "Hover", "AniType"), 4);
    EXPECT_TRUE(list.RemoveCmd("Hover"));
    // The result tells whether something was removed, so a second removal gives false.
    EXPECT_FALSE(list.RemoveCmd("Hover"));
}
