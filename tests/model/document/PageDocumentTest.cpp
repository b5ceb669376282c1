/*
 * Tests the XML documents that store a page and a master: the exact text they write, how leniently
 * they read it, and how they replace components. A document is built from text or through its
 * setters, then saved to a buffer and compared as bytes, so the order of attributes and elements
 * counts as part of the format. Component writing goes through an interface that supplies the
 * components and their count, tried here with a hand-made list and with a real root group. A
 * refused load or a failed write has to leave the stored document exactly as it was.
 */
#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellPageComponents.h"
#include "model/document/UVellPageDocument.h"
#include "model/document/UVellRootGroupPageComponents.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellRootGroup.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The UTF-8 byte order mark, three bytes long, which saved documents start with.
const QByteArray Bom("\xEF\xBB\xBF");

// Saves into an empty buffer, so the result is the complete stored form with the mark in front.
// Comparing two such results shows whether anything in the document has changed.
QByteArray Bytes(TVellAbstractPageDocument& doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    doc.SaveToStream(buffer);
    return buffer.data();
}

// The stored text without its mark.
QString Text(TVellAbstractPageDocument& doc)
{
    // Cuts off the first three bytes without checking them; tests that care about the mark compare
    // Bytes instead.
    return QString::fromUtf8(Bytes(doc).mid(Bom.size()));
}

// Builds a document of either kind from raw bytes. An exception from loading passes through to the
// caller, so malformed input is tested without this helper.
template <class TDoc>
std::unique_ptr<TDoc> Load(const QByteArray& bytes)
{
    auto doc = std::make_unique<TDoc>();
    QBuffer buffer;
    // The data has to be set before opening, because QBuffer ignores setData on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(bytes.size()); // loading starts from the beginning whatever the position
    doc->LoadFromStream(buffer);
    return doc;
}

std::unique_ptr<TVellPageDocument> Page(const char* xml)
{
    return Load<TVellPageDocument>(QByteArray(xml));
}

// ---- Writing.

TEST(PageDocumentTest, NewPageIsStoredWithMarkWithoutDeclaration)
{
    TVellPageDocument page;
    // The controls element exists from the start, while param is missing until something needs it.
    EXPECT_EQ(Bytes(page), Bom + "<vellup>\n  <controls />\n</vellup>\n");
}

TEST(PageDocumentTest, FrameAttributesKeepTheOrderOfFirstWriting)
{
    TVellPageDocument page;
    page.SetPageVersion("5.0");
    page.SetMinAllowVersion("5.0");
    page.SetID("0A1B2C3D-0000-4000-8000-00000000ABCD");
    page.SetVellPlatform(TVellPlatform::MtPad);
    page.SetDefaultPageSize(QSize(768, 1024));
    page.SetPageSize(QSize(768, 1200));
    page.SetScreenOrientation(TVellScreenOrientation::MoLandscape);
    page.SetMobilePageRatio(1.5f);
    // The rectangle is stored as two corners, not as a corner and a size: this one is 120.5 wide
    // and 35.5 high, but its text ends in 120.5,100.
    page.SetClipArea(QRectF(QPointF(0, 64.5), QPointF(120.5, 100)));
    // Rewriting keeps an attribute in its place.
    page.SetPageVersion("4.9");
    // Only the height changes, from 1200 to 1100, and measureW and measureH still follow the
    // default size in the output.
    page.SetPageSize(QSize(768, 1100));

    EXPECT_EQ(Bytes(page), Bom +
                               "<vellup version=\"4.9\" minAllowVersion=\"5.0\" "
                               "ID=\"0A1B2C3D-0000-4000-8000-00000000ABCD\" platform=\"MtPad\" defaultW=\"768\" "
                               "defaultH=\"1024\" measureW=\"768\" measureH=\"1100\" screenOrientation=\"MoLandscape\" "
                               "mobileScreenScale=\"1.5\" clipArea=\"(0,64.5,120.5,100)\">\n"
                               "  <controls />\n"
                               "</vellup>\n");

    // Reading the saved bytes back proves that the text forms of enums, sizes and the clip area
    // can be parsed again without loss.
    auto back = Load<TVellPageDocument>(Bytes(page));
    EXPECT_EQ(back->ID(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
    EXPECT_EQ(back->VellPlatform(), TVellPlatform::MtPad);
    EXPECT_EQ(back->ScreenOrientation(), TVellScreenOrientation::MoLandscape);
    EXPECT_EQ(back->PageSize(), QSize(768, 1100));
    EXPECT_EQ(back->DefaultPageSize(), QSize(768, 1024));
    EXPECT_FLOAT_EQ(back->MobilePageRatio(), 1.5f);
    EXPECT_EQ(back->ClipArea(), QRectF(QPointF(0, 64.5), QPointF(120.5, 100)));
}

TEST(PageDocumentTest, SavingWritesAtTheStreamPosition)
{
    TVellPageDocument page;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Leaves the position at 4, so the mark and the page must follow the four bytes already there.
    // A master behaves differently and starts from the beginning.
    buffer.write("head");
    page.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), "head" + Bom + "<vellup>\n  <controls />\n</vellup>\n");
}

TEST(PageDocumentTest, ReadingParametersOfANewPageChangesNothing)
{
    TVellPageDocument page;
    // Getters must answer with defaults without creating the elements they look for. Comparing the
    // bytes before and after catches one that adds an empty element on the way.
    const QByteArray before = Bytes(page);
    EXPECT_EQ(page.FontFamily(), "");
    EXPECT_EQ(page.FontSize(), 0);
    EXPECT_EQ(page.Remark(), "");
    EXPECT_EQ(page.BackgroundColor(), 0u);
    EXPECT_EQ(page.ComponentCount(), 0);
    EXPECT_EQ(page.VellPlatform(), TVellPlatform::MtMobile);
    EXPECT_EQ(page.ScreenOrientation(), TVellScreenOrientation::MoPortrait);
    EXPECT_EQ(page.ClipArea(), QRectF());
    EXPECT_EQ(page.PageSize(), QSize(0, 0));
    EXPECT_EQ(page.ID(), "");
    EXPECT_EQ(Bytes(page), before);

    // These two hand out "param" and so add it.
    EXPECT_FALSE(page.GuideLineValueList().has_value());
    EXPECT_EQ(Text(page), "<vellup>\n  <controls />\n  <param />\n</vellup>\n");
    // Node handles are equal when they point to the same element, so this shows that repeated
    // calls share one param.
    EXPECT_EQ(page.ParamData(), page.ParamData());
}

// ---- Lenient reading.

TEST(PageDocumentTest, ReadsTextWithOrWithoutMarkAndDeclaration)
{
    const QByteArray body = "<vellup ID=\"P1\"><controls/></vellup>";
    const QByteArray variants[] = {
        body,
        Bom + body,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body,
        Bom + "<?xml version=\"1.0\"?>" + body,
    };
    // The mark and the declaration are each optional, and the four variants cover their
    // combinations.
    for (const QByteArray& bytes : variants)
        EXPECT_EQ(Load<TVellPageDocument>(bytes)->ID(), "P1") << bytes.toStdString();
}

TEST(PageDocumentTest, UnreadableFrameValuesReadAsTheirDefaults)
{
    // One root element's attributes with the values expected from them. Attributes are judged one
    // by one, so a bad one doesn't spoil its neighbours.
    struct Case {
        const char* attributes;
        TVellPlatform platform;
        TVellScreenOrientation orientation;
        QRectF clip;
        QSize size;
    };
    const QRectF none;
    // In the second row (1,2,3,4) means corners 1,2 and 3,4, hence a width and height of 2. A
    // width of "ten" reads as 0 while the height of 20 beside it survives, and "1.5" isn't a whole
    // number, so it reads as 0 too. A platform given as a number is not accepted. A clip area
    // needs four numbers, but blanks around them and text after the bracket do no harm.
    const Case cases[] = {
        {"", TVellPlatform::MtMobile, TVellScreenOrientation::MoPortrait, none, {0, 0}},
        {"platform='MtWeb' screenOrientation='MoLandscape' clipArea='(1,2,3,4)' measureW='10' measureH='20'",
         TVellPlatform::MtWeb, TVellScreenOrientation::MoLandscape, QRectF(1, 2, 2, 2), {10, 20}},
        {"platform='Toaster' screenOrientation='Sideways' clipArea='junk' measureW='ten' measureH='20'",
         TVellPlatform::MtMobile, TVellScreenOrientation::MoPortrait, none, {0, 20}},
        {"platform='3' clipArea='(1,2,3)' measureW='' measureH='1.5'", TVellPlatform::MtMobile,
         TVellScreenOrientation::MoPortrait, none, {0, 0}},
        {"clipArea=' ( -1.5 , 2 ,3, 4.25)trailing'", TVellPlatform::MtMobile, TVellScreenOrientation::MoPortrait,
         QRectF(QPointF(-1.5, 2), QPointF(3, 4.25)), {0, 0}},
    };
    for (const Case& c : cases) {
        // The root is closed at once, so these pages have no controls element and must load all
        // the same.
        auto page = Load<TVellPageDocument>(QByteArray("<vellup ") + c.attributes + "/>");
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(page->VellPlatform(), c.platform);
        EXPECT_EQ(page->ScreenOrientation(), c.orientation);
        EXPECT_EQ(page->ClipArea(), c.clip);
        EXPECT_EQ(page->PageSize(), c.size);
    }
}

TEST(PageDocumentTest, BooleansReadInAnyCaseOrAsNumbers)
{
    auto page = Page("<vellup><param><guideLines>"
                     "<guideLine isLocked='TRUE' isHori='false' value='12.5'/>"
                     "<guideLine isLocked='7' isHori='0'/>"
                     "<other isLocked='yes' isHori='maybe' value='x'/>"
                     "</guideLines></param></vellup>");
    // Any nonzero number counts as true, as the 7 shows. Words that are neither true nor false
    // fall back to a default that differs by attribute: not locked, but horizontal.
    const auto lines = page->GuideLineValueList();
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3); // every child counts, whatever its name
    EXPECT_TRUE(lines->at(0).IsLocked);
    EXPECT_FALSE(lines->at(0).IsHori);
    EXPECT_FLOAT_EQ(lines->at(0).Value, 12.5f);
    EXPECT_TRUE(lines->at(1).IsLocked);
    EXPECT_FALSE(lines->at(1).IsHori);
    EXPECT_FALSE(lines->at(2).IsLocked);
    EXPECT_TRUE(lines->at(2).IsHori);
    // A value that isn't a number reads as 0 and the line is still kept.
    EXPECT_FLOAT_EQ(lines->at(2).Value, 0);
}

// ---- Parameters.

TEST(PageDocumentTest, FontSizeFollowsComponentsThatUseThePageSize)
{
    auto page = Page("<vellup platform='MtWeb'><controls>"
                     "<control controlID='own'><textSize>20</textSize><useDefaultTextSize>False</useDefaultTextSize>"
                     "</control>"
                     "<control controlID='follows'><textSize>20</textSize><useDefaultTextSize>True</useDefaultTextSize>"
                     "</control>"
                     "<control controlID='sizeOnly'><textSize>20</textSize></control>"
                     "<control controlID='none'/>"
                     "</controls></vellup>");
    // Zero means the platform's default size. It's stored as 0, but the components receive the
    // real number, 12 for MtWeb.
    page->SetFontSize(0);
    EXPECT_EQ(page->FontSize(), 0);
    EXPECT_EQ(GetXmlChildText(page->ParamData(), "fontSize", "-"), "0");
    // The "-" fallback tells a missing textSize apart from an empty or zero one.
    const auto sizeOf = [&page](const char* id) {
        return GetXmlChildText(page->ControlsData().find_child_by_attribute("control", "controlID", id), "textSize",
                               "-");
    };
    // Only an explicit False in useDefaultTextSize protects a component's own size. A missing flag
    // counts as following the page, and a control without textSize is given one.
    EXPECT_EQ(sizeOf("own"), "20");
    EXPECT_EQ(sizeOf("follows"), "12");
    EXPECT_EQ(sizeOf("sizeOnly"), "12");
    EXPECT_EQ(sizeOf("none"), "12");

    page->SetVellPlatform(TVellPlatform::MtPad);
    // Setting 0 again after the platform change resolves it anew, now to 14 for MtPad.
    page->SetFontSize(0);
    EXPECT_EQ(sizeOf("follows"), "14");
    page->SetFontSize(18);
    EXPECT_EQ(page->FontSize(), 18);
    EXPECT_EQ(sizeOf("own"), "20");
    // An explicit size goes to the followers as it is, whatever the platform.
    EXPECT_EQ(sizeOf("none"), "18");
}

TEST(PageDocumentTest, FontSizeTextThatIsNoNumberReadsAsFourteen)
{
    // An element that is present but unreadable gives 14, whereas a missing element gives 0.
    // Merging the two would make a page without a font size look as if it had one.
    EXPECT_EQ(Page("<vellup><param><fontSize></fontSize></param></vellup>")->FontSize(), 14);
    EXPECT_EQ(Page("<vellup><param><fontSize>big</fontSize></param></vellup>")->FontSize(), 14);
    EXPECT_EQ(Page("<vellup><param/></vellup>")->FontSize(), 0);
}

TEST(PageDocumentTest, FontFamilyIsEncodedAndFollowedByDefaultFonts)
{
    auto page = Page("<vellup><controls><control>"
                     "<font family='Old' useDefaultFontFamily='False'/>"
                     "<font family='Old' useDefaultFontFamily='True'/>"
                     "<font family='Old'/>"
                     "</control></controls></vellup>");
    // The name is stored in encoded form, with a space as + and a slash as %2F, and the getter
    // decodes it again. Fonts inside components receive the encoded form too, so both places hold
    // the same text.
    page->SetFontFamily("Noto Sans/CJK");
    EXPECT_EQ(page->FontFamily(), "Noto Sans/CJK");
    EXPECT_EQ(GetXmlChildText(page->ParamData(), "fontFamily", "-"), "Noto+Sans%2FCJK");
    QStringList families;
    ForEachXmlElement(page->ControlsData(), "font",
                      [&families](pugi::xml_node font) { families << GetXmlAttrText(font, "family", "-"); });
    // The first font opts out with False and keeps Old; the font with no flag follows the page
    // just like the one with True.
    EXPECT_EQ(families, QStringList({"Old", "Noto+Sans%2FCJK", "Noto+Sans%2FCJK"}));

    // The percent sign itself has to be encoded as %25, or decoding would take it for the start of
    // an escape.
    page->SetRemark("50% done & ok");
    EXPECT_EQ(page->Remark(), "50% done & ok");
    EXPECT_EQ(GetXmlChildText(page->ParamData(), "remark", "-"), "50%25+done+%26+ok");
}

TEST(PageDocumentTest, ParametersAppearInTheOrderOfFirstWriting)
{
    TVellPageDocument page;
    page.SetRemark("r");
    page.SetBackgroundColor(0xFFFFFFFF);
    page.SetFontSize(16);
    // Writing the remark a second time changes its text in place, so it still comes before the
    // colour and the size.
    page.SetRemark("again");
    EXPECT_EQ(Text(page), "<vellup>\n"
                                    "  <controls />\n"
                                    "  <param>\n"
                                    "    <remark>again</remark>\n"
                                    "    <backgroundColor>4294967295</backgroundColor>\n"
                                    "    <fontSize>16</fontSize>\n"
                                    "  </param>\n"
                                    "</vellup>\n");
}

TEST(PageDocumentTest, OnlyOpaqueBackgroundColoursCount)
{
    struct Case {
        const char* text;
        Fmx::TAlphaColor expected;
    };
    // A colour counts when its top byte is FF. 4278190080 is 0xFF000000 and passes, and -16777216
    // has the same low 32 bits, so signed text gives the same colour. Unreadable text gives 0, as
    // a half transparent colour does.
    const Case cases[] = {
        {"4278190080", 0xFF000000}, // opaque black
        {"2164260863", 0},          // 0x80FFFFFF, half transparent
        {"4294967295", 0xFFFFFFFF},
        {"-16777216", 0xFF000000},  // the low 32 bits are the colour
        {"red", 0},
    };
    for (const Case& c : cases) {
        auto page = Load<TVellPageDocument>(QByteArray("<vellup><param><backgroundColor>") + c.text +
                                            "</backgroundColor></param></vellup>");
        EXPECT_EQ(page->BackgroundColor(), c.expected) << c.text;
    }

    TVellPageDocument page;
    page.SetBackgroundColor(0xFF102030);
    EXPECT_EQ(page.BackgroundColor(), 0xFF102030u);
    // Zero stands for no colour, so setting it removes the element instead of storing a 0.
    page.SetBackgroundColor(0);
    EXPECT_FALSE(HasXmlChild(page.ParamData(), "backgroundColor"));
}

TEST(PageDocumentTest, GuideLinesAreRewrittenWhole)
{
    TVellPageDocument page;
    // The fields go in the order horizontal, locked, value, while the XML puts isLocked first.
    // Swapping the first two values here would still compile.
    page.SetGuideLineValueList({{true, false, 120.5f}, {false, true, 100}});
    EXPECT_EQ(Text(page), "<vellup>\n"
                                    "  <controls />\n"
                                    "  <param>\n"
                                    "    <guideLines>\n"
                                    "      <guideLine isLocked=\"False\" isHori=\"True\" value=\"120.5\" />\n"
                                    "      <guideLine isLocked=\"True\" isHori=\"False\" value=\"100\" />\n"
                                    "    </guideLines>\n"
                                    "  </param>\n"
                                    "</vellup>\n");
    // Read back in stored order: the horizontal line at 120.5 first, then the locked one at 100.
    const auto lines = page.GuideLineValueList();
    ASSERT_EQ(lines->size(), 2);
    EXPECT_TRUE(lines->at(0).IsHori);
    EXPECT_TRUE(lines->at(1).IsLocked);

    // The stray attribute shows whether the old element is reused: it has to be gone after the
    // next write.
    SetXmlAttrText(FindXmlChild(page.ParamData(), "guideLines"), "stray", "x");
    page.SetGuideLineValueList({});
    EXPECT_EQ(Text(page), "<vellup>\n  <controls />\n  <param>\n    <guideLines />\n  </param>\n</vellup>\n");
    // An empty list leaves an empty guideLines element behind, so reading gives a list with no
    // lines and not a missing one.
    ASSERT_TRUE(page.GuideLineValueList().has_value());
    EXPECT_TRUE(page.GuideLineValueList()->isEmpty());
}

// ---- Scans.

TEST(PageDocumentTest, MasterScansCountInstancesAtAnyDepth)
{
    auto page = Page("<vellup><controls>"
                     "<control controlID='a' controlTypeID='Master' masterID='M1'/>"
                     "<control controlID='g' controlTypeID='__group__'><groupChildrenDescriptors>"
                     "<control controlID='b' controlTypeID='Master' masterID='M2'/>"
                     "<control controlID='c' controlTypeID='Master' masterID='M1'/>"
                     "</groupChildrenDescriptors></control>"
                     "<control controlID='d' controlTypeID='Master' masterID='   '/>"
                     "<control controlID='' controlTypeID='Panel' masterID='M3'/>"
                     "</controls></vellup>");
    // This scan takes just Master components, skips a blank masterID and names M1 once although it
    // occurs twice, in the order of first appearance.
    EXPECT_EQ(page->GetAllRefMasterID(), QStringList({"M1", "M2"}));
    // The counting scan looks at the masterID alone. M1 occurs once at the top level and once
    // inside the group, which makes 2, and even the ID made of blanks is counted.
    const QHash<QString, int> refs = page->GetMasterReference();
    EXPECT_EQ(refs.value("M1"), 2);
    EXPECT_EQ(refs.value("M2"), 1);
    EXPECT_EQ(refs.value("M3"), 1); // the kind does not matter here
    EXPECT_EQ(refs.value("   "), 1);
    // The Panel's empty controlID is left out, while components nested in the group are included.
    EXPECT_EQ(page->GetAllComIds(), QSet<QString>({"a", "g", "b", "c", "d"}));
}

TEST(PageDocumentTest, LinksAreToldWithTheirComponent)
{
    auto page = Page("<vellup><controls>"
                     "<control controlID='btn'><links><link targetPageID='P2'/><link targetPageID='P3'/></links>"
                     "</control>"
                     "<link targetPageID='loose'/>"
                     "</controls></vellup>");
    QStringList seen;
    page->TraversalAllLink([&seen](const QString& comID, pugi::xml_node link) {
        seen << comID + ">" + GetXmlAttrText(link, "targetPageID", "");
    });
    // A link is reported with the ID of the control around it, however many elements lie between
    // them, and with an empty ID when no control encloses it.
    EXPECT_EQ(seen, QStringList({"btn>P2", "btn>P3", ">loose"}));
    // A missing callback is accepted and must not crash.
    page->TraversalAllLink(nullptr);
}

// ---- Components.

class TThrowingKind : public TVellComponent {
public:
    using TVellComponent::TVellComponent;

protected:
    // Writes the normal properties first and then throws, so the failure comes when part of the
    // XML has already been produced.
    void PropertyToXML(pugi::xml_node comNode) override
    {
        TVellComponent::PropertyToXML(comNode);
        throw EKarvexError("cannot write");
    }
};

// A hand-made source of components for WriteComponents. It owns them, and the raw pointers it
// hands out are valid only as long as it lives.
class TPageComs : public IVellPageComponents {
public:
    std::vector<std::unique_ptr<TVellComponent>> Owned;
    // Set separately from the number of owned components, so a test can tell which of the two ends
    // up in controlCount.
    int Count = 0;
    // IDs of the direct child controls seen by CreateComsFromControls, which records them here and
    // builds no components.
    QStringList Built;

    // Makes a component of the given class with just an ID and a horizontal position, enough to
    // recognise it in the XML. The default class writes normally; a test passes another one to
    // provoke a failure.
    template <class T = TVellComponent>
    void Add(const QString& id, float x)
    {
        auto com = TVellComponent::Construct<T>(nullptr, QStringLiteral("TestKind"), nullptr, -1);
        com->_ResetID_(id);
        com->SetX(x);
        Owned.push_back(std::move(com));
    }
    QList<TVellComponent*> PageComs() const override
    {
        QList<TVellComponent*> list;
        for (const auto& com : Owned)
            list << com.get();
        return list;
    }
    int AllComsCount() const override { return Count; }
    void CreateComsFromControls(pugi::xml_node controls) override
    {
        for (pugi::xml_node com : controls.children("control"))
            Built << GetXmlAttrText(com, "controlID", "");
    }
};

TEST(PageDocumentTest, WritingComponentsReplacesTheControlsContent)
{
    auto page = Page("<vellup ID='P'><controls stale='1' controlCount='9'><control controlID='old'/></controls>"
                     "<param><fontSize>12</fontSize></param></vellup>");
    TPageComs coms;
    coms.Add("first", 10);
    coms.Add("second", 20);
    // Differs on purpose from the two components added and from the old controlCount of 9, so the
    // 5 found later can only come from AllComsCount.
    coms.Count = 5;
    page->WriteComponents(coms);

    const pugi::xml_node controls = page->ControlsData();
    EXPECT_STREQ(controls.first_attribute().name(), "controlCount");
    // The old attributes go together with the old children, so nothing from the earlier content is
    // mixed into the new.
    EXPECT_FALSE(controls.attribute("stale"));
    EXPECT_EQ(page->ComponentCount(), 5);
    EXPECT_EQ(page->GetAllComIds(), QSet<QString>({"first", "second"}));
    EXPECT_EQ(GetXmlAttrText(controls.last_child(), "x", ""), "20");
    EXPECT_EQ(page->FontSize(), 12); // the rest of the page stays
    const QByteArray bytes = Bytes(*page);
    // One controls element, still ahead of param, means the old one was replaced where it stood
    // and no second one was appended.
    EXPECT_EQ(bytes.count("<controls"), 1);
    EXPECT_LT(bytes.indexOf("<controls"), bytes.indexOf("<param")); // in its place

    // The written XML is passed back through the reading side of the interface, which has to meet
    // the components in the order they were written.
    TPageComs builder;
    builder.CreateComsFromControls(page->ControlsData());
    EXPECT_EQ(builder.Built, QStringList({"first", "second"}));
}

TEST(PageDocumentTest, AFailedWriteLeavesTheStoredComponents)
{
    auto page = Page("<vellup><controls controlCount='1'><control controlID='old' x='3'/></controls></vellup>");
    const QByteArray before = Bytes(*page);
    TPageComs coms;
    coms.Add("fine", 1);
    // The failing component comes second, after one that writes without trouble, so the check
    // below also catches a half-finished replacement.
    coms.Add<TThrowingKind>("broken", 2);
    coms.Count = 2;
    EXPECT_THROW(page->WriteComponents(coms), EKarvexError);
    // For this to hold, the old controls may be given up only after all components have been
    // written.
    EXPECT_EQ(Bytes(*page), before);
}

// A layer with no editor, document or worker behind it.
class TBareLayer : public IPageWorkerLayer {
public:
    IWorkerEditor* GetWorkerEditor() override { return nullptr; }
    IVellPageDocument* GetPageDocument() override { return nullptr; }
    float GetScaleValue() const override { return 1; }
    TVellPlatform GetPageDocumentPlatform() const override { return TVellPlatform::MtWeb; }
    bool GetIsPreview() const override { return false; }
    IVellPageWorker* GetPageWorker() override { return nullptr; }
};

TEST(PageDocumentTest, RootGroupBuildsAndWritesThePageComponents)
{
    auto page = Page("<vellup><controls controlCount='3'>"
                     "<control controlID='B1' controlTypeID='Button' x='5' y='6' w='80' h='30' zOrder='0'/>"
                     "<control controlID='G1' controlTypeID='__group__' x='0' y='50' w='100' h='40' zOrder='1'>"
                     "<groupChildrenDescriptors>"
                     "<control controlID='L1' controlTypeID='Label' x='0' y='0' w='100' h='40' zOrder='0'/>"
                     "</groupChildrenDescriptors></control>"
                     "</controls></vellup>");
    // Declared before the root, which gets its address, so that it's destroyed after it. The
    // adapter below refers to the root in the same way.
    TBareLayer layer;
    std::unique_ptr<TVellRootGroup> root = TVellRootGroup::CreateRoot(&layer);
    TVellRootGroupPageComponents coms(*root);
    coms.CreateComsFromControls(page->ControlsData());
    // The stored count of 3 includes the label inside the group, but the root itself has just the
    // button and the group as items.
    ASSERT_EQ(root->Items().size(), 2);
    EXPECT_EQ(root->Items().at(0)->ID(), "B1");
    EXPECT_EQ(root->Items().at(1)->ID(), "G1");

    TVellPageDocument written;
    written.WriteComponents(coms);
    // The count comes from the component tree and includes nested ones: button, group and label
    // make 3.
    EXPECT_EQ(written.ComponentCount(), 3);
    // The path "control" matches direct children only. A result of 3 would mean the label had been
    // lifted out of its group.
    EXPECT_EQ(written.ControlsData().select_nodes("control").size(), 2u) << "the group's child stays inside it";
    EXPECT_EQ(written.GetAllComIds(), QSet<QString>({"B1", "G1", "L1"}));
    const pugi::xml_node button = written.ControlsData().first_child();
    EXPECT_EQ(GetXmlAttrText(button, "controlTypeID", ""), "Button");
    EXPECT_EQ(GetXmlAttrText(button, "x", ""), "5");
}

// ---- Bad XML.

TEST(PageDocumentTest, MalformedXmlIsRefusedAndChangesNothing)
{
    // Nothing at all, a wrongly closed element, plain text, and a mark with no text after it.
    const QByteArray bad[] = {"", "<vellup><controls></vellup>", "not xml at all", Bom};
    for (const QByteArray& bytes : bad) {
        TVellPageDocument page;
        // A recognisable ID makes a difference visible if a failed load swaps in an empty
        // document.
        page.SetID("KEEP");
        const QByteArray before = Bytes(page);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // A try block is used because the message text is checked as well as the exception type.
        // The failure after the load fires when bad input is accepted.
        try {
            page.LoadFromStream(buffer);
            ADD_FAILURE() << "accepted: " << bytes.toStdString();
        } catch (const EKarvexError& error) {
            EXPECT_TRUE(error.Message().startsWith("The page document is not well-formed XML: "))
                << error.Message().toStdString();
        }
        // Parsing has to succeed before the current content is given up; otherwise the ID would be
        // lost here.
        EXPECT_EQ(Bytes(page), before);

        TVellMasterDocument master;
        master.SetID("KEEP");
        const QByteArray masterBefore = Bytes(master);
        // The page has already read from this buffer, so it's rewound before the master tries the
        // same bytes.
        buffer.seek(0);
        EXPECT_THROW(master.LoadFromStream(buffer), EKarvexError);
        EXPECT_THROW(master.LoadFromXml(QString::fromUtf8(bytes)), EKarvexError);
        // One comparison covers both ways of loading a master, from a stream and from text.
        EXPECT_EQ(Bytes(master), masterBefore);
    }
}

// ---- Masters.

TEST(PageDocumentTest, NewMasterHoldsOneEmptyControl)
{
    TVellMasterDocument master;
    master.SetPageVersion("5.0");
    master.SetMinAllowVersion("5.0");
    master.SetID("M1");
    EXPECT_EQ(Bytes(master), Bom +
                                 "<master version=\"5.0\" minAllowVersion=\"5.0\" ID=\"M1\">\n"
                                 "  <controls>\n"
                                 "    <control />\n"
                                 "  </controls>\n"
                                 "</master>\n");
    // The master's content is the first control under controls, the very element in the tree and
    // not a copy.
    EXPECT_EQ(master.MasterCtrlData(), master.ControlsData().first_child());
}

TEST(PageDocumentTest, MasterSavesFromTheStreamStart)
{
    TVellMasterDocument master;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The old content is longer than the master's text and leaves the position at 200. Saving has
    // to go back to the start and also cut off the rest.
    buffer.write(QByteArray(200, 'x'));
    master.SaveToStream(buffer);
    // A longer earlier content leaves nothing behind.
    EXPECT_EQ(buffer.data(), Bom + "<master>\n  <controls>\n    <control />\n  </controls>\n</master>\n");

    auto back = Load<TVellMasterDocument>(buffer.data());
    EXPECT_TRUE(back->MasterCtrlData());
    // Saving what was loaded gives the same text again, so a round trip adds and loses nothing.
    EXPECT_EQ(Text(*back), Text(master));
}

TEST(PageDocumentTest, MasterContentComesFromAnyRootElement)
{
    auto master = Load<TVellMasterDocument>("<master ID='M'><controls><control old='1'><x/></control>"
                                            "<control second='1'/></controls></master>");
    // The root element's name doesn't matter: its attributes and children become those of the
    // first control. The old attribute and the x child disappear, while the master's ID and the
    // second control stay.
    master->LoadFromXml("<root controlTypeID='__group__' w='10'><groupChildrenDescriptors>"
                        "<control controlID='c1'><links><link targetPageID='P9'/></links></control>"
                        "</groupChildrenDescriptors></root>");
    EXPECT_EQ(Text(*master), "<master ID=\"M\">\n"
                                       "  <controls>\n"
                                       "    <control controlTypeID=\"__group__\" w=\"10\">\n"
                                       "      <groupChildrenDescriptors>\n"
                                       "        <control controlID=\"c1\">\n"
                                       "          <links>\n"
                                       "            <link targetPageID=\"P9\" />\n"
                                       "          </links>\n"
                                       "        </control>\n"
                                       "      </groupChildrenDescriptors>\n"
                                       "    </control>\n"
                                       "    <control second=\"1\" />\n"
                                       "  </controls>\n"
                                       "</master>\n");
    // Neither top-level control has an ID, so the scan returns just the nested c1.
    EXPECT_EQ(master->GetAllComIds(), QSet<QString>({"c1"}));
    QStringList seen;
    master->TraversalAllLink([&seen](const QString& comID, pugi::xml_node) { seen << comID; });
    EXPECT_EQ(seen, QStringList({"c1"}));
}

TEST(PageDocumentTest, MissingMasterContentIsAddedOnFirstUse)
{
    auto master = Load<TVellMasterDocument>("<master ID='M'/>");
    // Asking for the controls adds nothing and gives an empty node handle, so callers have to test
    // it before use.
    EXPECT_FALSE(master->ControlsData());
    // Called for its effect: it creates both the controls element and the control inside it,
    // ending with the same structure as a new master.
    master->MasterCtrlData();
    EXPECT_EQ(Text(*master), "<master ID=\"M\">\n  <controls>\n    <control />\n  </controls>\n</master>\n");
}

} // namespace
