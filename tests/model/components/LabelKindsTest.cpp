#include "KindSamples.h"
#include "KindTestSupport.h"

#include "model/components/core/UVellAutoFiller.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KindTest;

namespace {

// Every property of each text kind set away from its default.

class LabelKinds : public ::testing::Test {
protected:
    void SetUp() override { TVellAutoFillTexter::SetParagraphs({QStringLiteral("A short sample paragraph.")}); }
    void TearDown() override { TVellAutoFillTexter::SetParagraphs({}); }
};

} // namespace

TEST_F(LabelKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    for (TVellComponent* com : BuildLabels(page)) {
        SCOPED_TRACE(com->TypeID().toStdString());
        ExpectSameElementAfterReadBack(page, *com);
    }
    // The stored forms of the kinds' own values.
    const QList<TVellComponent*> coms = BuildLabels(page);
    pugi::xml_node input = coms[1]->XmlNode();
    EXPECT_EQ("Your+e-mail+%26+name", Child(input, "placeHolder"));
    EXPECT_EQ("False", Child(input, "canInput"));
    EXPECT_EQ("6", Child(input, "radius"));
    EXPECT_EQ("emPassword", Child(coms[2]->XmlNode(), "inputModel"));
    EXPECT_EQ("tdRight", Child(coms[4]->XmlNode(), "textDirection"));
    // An unknown input model or direction reads as the first value.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(coms[2]->XmlNode());
    element.child("inputModel").text().set("emSecret");
    auto* read = page.New<TVellTextInput>("TextInput");
    read->ComXMLToProperty(element);
    EXPECT_EQ(TEditInputModel::emText, read->InputModel());
}

TEST_F(LabelKinds, DefaultsOfNewComponents)
{
    TKindPage page(TVellPlatform::MtWeb);
    auto* label = page.New<TVellLabel>("Label");
    EXPECT_EQ("Label", label->Text());
    EXPECT_TRUE(label->SizeModes().IsEmpty()) << "sized to its text, no handles";
    auto* input = page.New<TVellTextInput>("TextInput");
    EXPECT_EQ("Text Input", input->Text());
    EXPECT_EQ(QSizeF(138, 24), input->Size());
    EXPECT_EQ(12, input->Radius()->Max());
    auto* area = page.New<TVellTextArea>("TextArea");
    EXPECT_EQ("A short sample paragraph.\r\n", area->Text());
    EXPECT_EQ(QSizeF(240, 74), area->Size());
    EXPECT_FALSE(area->BorderVisible());
    auto* pair = page.New<TVellLabelTextInput>("LabelTextInput");
    EXPECT_EQ("Name", pair->LabelText());
    EXPECT_EQ(" Matt", pair->InputText());
    EXPECT_EQ(QSizeF(280, 24), pair->Size());
    // Only the first empty text of a never-set text gives the sample.
    pair->SetMultiLineText("");
    EXPECT_EQ("", pair->Text());
    input->SetText("");
    EXPECT_EQ("", input->Text());
    label->SetText("");
    EXPECT_EQ("Label", label->Text());

    TVellAutoFillTexter::SetParagraphs({});
    EXPECT_EQ("", page.New<TVellTextArea>("TextArea")->Text()) << "no samples: empty";
}

TEST_F(LabelKinds, SizingRules)
{
    TKindPage page;
    auto* label = page.New<TVellLabel>("Label");
    label->SetText("Some words");
    const QSizeF measured = label->Size();
    label->SetText("Some more words");
    EXPECT_GT(label->Width(), measured.width());
    label->SetIsAutoSize(false);
    EXPECT_TRUE(label->SizeModes().Contains(TComSizeMode::SmHori));
    EXPECT_TRUE(label->SizeModes().Contains(TComSizeMode::SmVert));
    label->SetSizeLocked(true);
    label->SetIsAutoSize(true);
    label->SetIsAutoSize(false);
    EXPECT_TRUE(label->SizeModes().IsEmpty()) << "a locked size gets no handles back";

    auto* input = page.New<TVellTextInput>("TextInput");
    const float lowest = input->Height();
    input->SetIsAutoSize(true);
    input->SetText("x");
    EXPECT_EQ(lowest, input->Height()) << "never lower than when created";
    input->SetText("a much longer text than before");
    EXPECT_GT(input->Width(), 138);

    auto* pair = page.New<TVellLabelTextInput>("LabelTextInput");
    pair->SetMultiLineText("No comma here");
    EXPECT_EQ("No comma here", pair->LabelText());
    EXPECT_EQ("", pair->InputText());
    pair->SetWidth(30);
    EXPECT_EQ(30, pair->LabelWidth()) << "a label wider than the component takes all of it";
    pair->SetMultiLineText("Name,x");
    pair->SetWidth(280);
    EXPECT_EQ(QRectF(pair->LabelWidth() + 5, 0, 280 - pair->LabelWidth() - 5, pair->Height()),
              pair->CalcContentRect());
}

TEST_F(LabelKinds, ALabelReadWithAnotherWidthKeepsItsAlignedEdge)
{
    TKindPage page;
    auto* label = page.New<TVellLabel>("Label");
    label->SetTextHAlign(THoriAlign::HaRight);
    label->SetText("Total");
    label->SetX(200);
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(label->XmlNode());
    const float width = label->Width();
    element.attribute("w").set_value(width + 10); // stored by a wider font
    auto* read = page.New<TVellLabel>("Label");
    read->ComXMLToProperty(element);
    EXPECT_EQ(210, read->X());
    EXPECT_EQ(width, read->Width());

    read = page.New<TVellLabel>("Label");
    element.append_attribute("repeatID").set_value("R1");
    read->ComXMLToProperty(element);
    EXPECT_EQ(200, read->X()) << "a repeater copy stays put";
}

// A label sizes itself when it is made, read and shown, mostly for the same
// text and font: whatever it or another label measured before, its size
// follows its own text and font, and a label read from an element has the
// size of the label that wrote it.
TEST_F(LabelKinds, ALabelsSizeFollowsItsOwnTextAndFontWhateverWasMeasuredBefore)
{
    TKindPage page;
    auto* label = page.New<TVellLabel>("Label");
    const QSizeF fresh = label->Size();
    const QString freshText = label->Text();
    label->SetText("Some words");
    const QSizeF words = label->Size();
    EXPECT_GT(words.width(), fresh.width());
    label->SetTextSize(2 * label->TextSize());
    const QSizeF larger = label->Size();
    EXPECT_GT(larger.height(), words.height());
    label->SetTextFontStyles(TFontStyle::fsBold);
    EXPECT_GT(label->Width(), larger.width());
    label->SetTextFontStyles({});
    EXPECT_EQ(larger, label->Size());
    label->SetTextFontFamily("DejaVu Sans Mono");
    EXPECT_NE(larger.width(), label->Width());
    label->SetText(freshText);
    EXPECT_NE(fresh, label->Size()) << "the first text in another font";
    EXPECT_EQ(fresh, page.New<TVellLabel>("Label")->Size()) << "a new label, in the page's font";

    // The same text in two fonts, read one after the other.
    auto* serif = page.New<TVellLabel>("Label");
    serif->SetText("Some words");
    serif->SetTextFontFamily("DejaVu Serif");
    auto* plain = page.New<TVellLabel>("Label");
    plain->SetText("Some words");
    EXPECT_EQ(words, plain->Size());
    for (TVellComponent* com : {static_cast<TVellComponent*>(label), static_cast<TVellComponent*>(serif),
                                static_cast<TVellComponent*>(plain)}) {
        const TVellComponent* read = page.ReadBack(*com);
        EXPECT_EQ(com->Size(), read->Size()) << com->XmlNode().child("text").text().get();
    }
}

// A label read from an element stored at another size takes its text's size,
// and after edits of its text and font has the size a new label with the
// same text and font has.
TEST_F(LabelKinds, AReadLabelFollowsLaterTextAndFontEdits)
{
    TKindPage page;
    auto* written = page.New<TVellLabel>("Label");
    written->SetText("Stored words");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(written->XmlNode());
    element.attribute("w").set_value(50);
    element.attribute("h").set_value(30);
    auto* read = page.New<TVellLabel>("Label");
    read->ComXMLToProperty(element);
    EXPECT_EQ(written->Size(), read->Size());

    auto* fresh = page.New<TVellLabel>("Label");
    const auto bothEdited = [&](const std::function<void(TVellLabel&)>& edit) {
        edit(*read);
        edit(*fresh);
        EXPECT_EQ(fresh->Size(), read->Size()) << read->Text().toStdString();
    };
    bothEdited([](TVellLabel& l) { l.SetText("Other words"); });
    bothEdited([](TVellLabel& l) { l.SetTextSize(30); });
    bothEdited([](TVellLabel& l) { l.SetTextFontStyles(TFontStyle::fsItalic); });
    bothEdited([](TVellLabel& l) { l.SetText("Two\nlines"); });
    EXPECT_GT(fresh->Height(), written->Height() * 2);
}

// Under a set minimum a side keeps its size while the other follows the text.
TEST_F(LabelKinds, ALabelUnderItsMinimumKeepsThatSide)
{
    TKindPage page;
    auto* label = page.New<TVellLabel>("Label");
    label->SetText("A rather long text to start with");
    const QSizeF wide = label->Size();
    label->SetComMinSize(QSizeF(wide.width(), 4));
    label->SetText("Short\nand two lines");
    EXPECT_EQ(wide.width(), label->Width()) << "narrower than the minimum: kept";
    EXPECT_GT(label->Height(), wide.height()) << "the height still follows";
}

TEST_F(LabelKinds, NumberModelKeepsOnlyNumbers)
{
    TKindPage page;
    struct {
        const char* text;
        const char* kept;
    } cases[] = {{"-0.5", "-0.5"}, {"12.", "12."}, {"0", "0"}, {"10", "10"}, {"007", "007"},
                 {"1e3", "123"},   {"+1", "123"},   {".5", "123"}, {"abc", "123"}, {"", ""}};
    for (const auto& c : cases) {
        auto* input = page.New<TVellTextInput>("TextInput");
        input->SetText(QString::fromLatin1(c.text));
        page.Layer.Notified.clear();
        input->SetInputModel(TEditInputModel::emNumber);
        EXPECT_EQ(c.kept, input->Text()) << c.text;
        EXPECT_TRUE(page.Layer.Notified.contains("Text")) << c.text;
        // Typed text goes through the same check.
        input->SetText("12a");
        EXPECT_EQ("123", input->Text());
    }
    // Run mode builds its edit box from the input's own description.
    auto* input = page.New<TVellTextInput>("TextInput");
    input->SetPlaceHolder("Amount");
    IComEdit* edit = dynamic_cast<IComEdit*>(static_cast<TVellComponent*>(input));
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ("Amount", edit->PlaceHolder());
    EXPECT_TRUE(input->CanInputTextWhenPreview());
    input->SetCanInput(false);
    EXPECT_FALSE(input->CanInputTextWhenPreview());
}

TEST_F(LabelKinds, TextInputShowsPlaceholderOrDotsAndHidesTextWhileTyping)
{
    TKindPage page;
    auto* input = page.New<TVellTextInput>("TextInput");
    input->SetSize(QSizeF(138, 30));
    input->SetTextColor(0xFF000000);
    input->SetPlaceHolder("Hint");
    input->SetText("   ");
    auto inkOf = [](const QImage& image, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    };
    // Grey placeholder text, no black.
    QImage image = Draw(*input, 1);
    EXPECT_GT(inkOf(image, 0xFFAAAAAA), 0);
    input->SetPlaceHolder("");
    EXPECT_EQ(0, inkOf(Draw(*input, 1), 0xFFAAAAAA)) << "empty placeholder: nothing";

    input->SetInputModel(TEditInputModel::emPassword);
    input->SetText("ab c");
    image = Draw(*input, 1);
    int dots = 0;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool ink = qGray(image.pixel(x, 15)) < 100;
        dots += ink && !inside;
        inside = ink;
    }
    EXPECT_EQ(4, dots) << "one dot per character of the trimmed text";

    // While typing in run mode the live edit box shows the text.
    page.Layer.Preview = true;
    input->SetIsInputingWhenPreview(true);
    image = Draw(*input, 1);
    inside = false;
    dots = 0;
    for (int x = 0; x < image.width(); ++x)
        dots += qGray(image.pixel(x, 15)) < 100;
    EXPECT_EQ(0, dots);
}

TEST_F(LabelKinds, AutoFillAndTextAreaBorderRules)
{
    TKindPage page;
    auto* area = page.New<TVellTextArea>("TextArea");
    auto* fill = dynamic_cast<ITextAutoFill*>(static_cast<TVellComponent*>(area));
    ASSERT_NE(nullptr, fill);
    fill->ClearFill();
    EXPECT_EQ("", area->Text());
    fill->AutoFill();
    EXPECT_EQ("A short sample paragraph.\r\n", area->Text());
    auto* fit = dynamic_cast<IAutoFitCom*>(static_cast<TVellComponent*>(area));
    ASSERT_NE(nullptr, fit);
    EXPECT_EQ("MultilineText", fit->FitPropName());
    EXPECT_TRUE(dynamic_cast<IAutoFitTextCom*>(fit)->NeedMultiText());
    auto* labelFit = dynamic_cast<IAutoFitCom*>(page.New("Label"));
    ASSERT_NE(nullptr, labelFit);
    labelFit->ApplyFitValue(QStringLiteral("Jane Doe"));
    EXPECT_EQ("Text", labelFit->FitPropName());

    area->SetBorderVisible(true);
    area->SetShowVerticalScrollBar(true);
    area->SetBorderVisible(false);
    EXPECT_FALSE(area->ShowVerticalScrollBar()) << "no frame, no scroll bar";
    EXPECT_TRUE(page.Layer.Enabled.contains("ShowVerticalScrollBar=0"));
}

TEST_F(LabelKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (a label, an input
    // with its placeholder, a password input, a framed text area, a disabled
    // label with input); kept so that changes to the drawing show up.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildLabels), QStringLiteral("labels"));
}
