// Upgrading documents of older versions: each page step on its own, the whole
// page chain, the project index chain, component XML, and old archives
// opened for writing through the document and the project manager.
#include "base/core/Error.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectDefaultDocumentStrategy.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPageUpgrade.h"
#include "TProjectManagerFixture.h"

#include <QBuffer>
#include <QRegularExpression>
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace ProjectManagerTest;
using TestSupport::FixturePath;
using TestSupport::ReadAll;

namespace {

// These IDs double as archive entry names: OldProjectEntries files the pages under "VBX/" and the
// master under "Master/", and later tests look the nodes up by the same IDs. They must match the
// IDs inside the index fixture.
const QString Home = "11111111-1111-1111-1111-111111111111";
const QString Cart = "22222222-2222-2222-2222-222222222222";
const QString Header = "44444444-4444-4444-4444-444444444444";
// Platform arguments for RunStep. Step 2.1 gives different results for them: the old animation
// number 6 becomes AmFade for Mobile but AmNone for Web. Cases whose result is not tied to a
// platform pass -1.
const int Mobile = 0, Web = 2;

// A pugi document cannot be copied, so it is handed out through a unique_ptr. Nodes taken from it
// are mere handles and stay valid only while the caller keeps that pointer.
std::unique_ptr<pugi::xml_document> Parse(const QByteArray& xml)
{
    auto doc = std::make_unique<pugi::xml_document>();
    // A parse error is recorded but does not stop the test, so the queries that follow run on
    // whatever was parsed. load_buffer works on a private copy, which lets callers pass a
    // temporary byte array.
    EXPECT_TRUE(doc->load_buffer(xml.constData(), size_t(xml.size()))) << xml.constData();
    return doc;
}

// Returns the result of any XPath expression as text, so count() comes back as "2" and a node set
// gives its first node in document order. An absent node and an empty one both give "", which is
// why several expectations pair string() with count().
QString XPath(const pugi::xml_document& doc, const char* query)
{
    return QString::fromUtf8(pugi::xpath_query(query).evaluate_string(doc).c_str());
}

// Accepts upper-case digits without braces. That is enough to tell a newly generated ID from the
// short IDs such as "A" that the tests put in.
bool IsGuid(const QString& text)
{
    static const QRegularExpression guid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return guid.match(text).hasMatch();
}

// Raw output without a declaration leaves no indentation or header in the text, so two trees can
// be compared as plain strings.
QString Compact(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(out.str());
}

// ---- Archives.

QByteArray MakeArchive(const QMap<QString, QByteArray>& entries)
{
    // The buffer writes straight into this array, so the archive is complete once AfterSave has
    // run and the array can be returned as it is.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TProjectDefaultDocumentStrategy strategy;
    // The strategy has to be used in this order: BeforeSave binds it to the stream, AddResource
    // queues or writes entries, AfterSave finishes the archive. Returning before AfterSave would
    // give an unfinished archive.
    strategy.BeforeSave(&buffer, TDocumentOpenMode::omReadWrite);
    // QMap iterates in key order, so equal maps add their entries in the same order.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        strategy.AddResource(it.key(), it.value());
    strategy.AfterSave();
    return bytes;
}

// The archive is taken by value because QBuffer needs a modifiable array to point at. The caller's
// bytes stay untouched.
QMap<QString, QByteArray> ArchiveEntries(QByteArray archive)
{
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    // Should an archive hold two entries with one name, the map keeps the later one.
    QMap<QString, QByteArray> entries;
    for (int i = 0; i < zip.FileCount(); ++i)
        entries.insert(zip.GetFileName(i), zip.Read(i));
    return entries;
}

// A small project whose parts are at different versions, as the fixture names tell: an index at
// 1.0, pages at 2.0 and 4.5 and a master at 3.3. One upgrade therefore has to start the page chain
// at several points.
QMap<QString, QByteArray> OldProjectEntries()
{
    return {{"Main.vdk", ReadAll(FixturePath("upgrade/index-1.0.vdk"))},
            {"VBX/" + Home + ".vbx", ReadAll(FixturePath("upgrade/page-2.0.vbx"))},
            {"VBX/" + Cart + ".vbx", ReadAll(FixturePath("upgrade/page-4.5.vbx"))},
            {"Master/" + Header + ".vbx", ReadAll(FixturePath("upgrade/master-3.3.vbx"))}};
}

// An archive strategy over entries held in memory.
class TMapStrategy : public IDocumentStrategy {
public:
    using IDocumentStrategy::AddResource;
    using IDocumentStrategy::LoadResource;
    // Entries are stored the moment they are added, so there is nothing to prepare or finish
    // around a save. A test can look at Items right after any call.
    void BeforeSave(QIODevice*, TDocumentOpenMode) override {}
    void AfterSave() override {}
    void LoadResource(const QString& path, QIODevice& stream) override
    {
        // The stream is rewound again after writing so that the caller reads from the start. An
        // unknown path writes nothing and, because value() is used, adds no entry to the map.
        stream.seek(0);
        stream.write(Items.value(path));
        stream.seek(0);
    }
    void AddResource(const QString& path, QIODevice& stream) override
    {
        // The caller may have just written the stream and left its position at the end. Without
        // the rewind readAll would return nothing and an empty entry would be stored. An entry
        // with the same path is replaced.
        stream.seek(0);
        Items.insert(path, stream.readAll());
    }
    void RemoveResource(const QString& path) override { Items.remove(path); }
    // The lookup is case-sensitive, so "master/N.vbx" and "Master/N.vbx" are different entries.
    // The master reference test relies on this.
    bool IsExist(const QString& path) override { return Items.contains(path); }
    // Names come out sorted. The broken page test uses this: "VBX/A.vbx" is listed ahead of the
    // faulty "VBX/B.vbx".
    QStringList GetFileNames() override { return Items.keys(); }
    // The entry's first member stays at its default and the data is the plain stored content.
    // AddRawResource takes back just that data, so a raw copy between two of these maps keeps the
    // content.
    TZipRawEntry LoadRawResource(const QString& path) override { return {{}, Items.value(path)}; }
    void AddRawResource(const QString& path, const TZipRawEntry& entry) override { Items.insert(path, entry.Data); }
    // Public, so that tests can fill the archive directly and compare it as a whole before and
    // after a call.
    QMap<QString, QByteArray> Items;
};

// The tree of a document with each page's stored content, to compare two
// openings of the same project.
QString DescribeUpgraded(TVellDocument& doc)
{
    // Lines are gathered depth first, pages before masters, with two spaces of indent per level.
    // Moving a node, renaming it or changing its stored content therefore changes the text.
    QStringList lines;
    // A std::function is used because the lambda has to call itself by name, which a variable
    // declared with auto could not do in its own initialiser.
    std::function<void(TVellAbstractNode*, int)> walk = [&](TVellAbstractNode* node, int depth) {
        for (TVellAbstractNode* child : node->AllNodeItems()) {
            QString line = QString(depth * 2, ' ') + child->Title() + " " + child->ID();
            // Only pages have stored content to compare; other nodes are described by title and
            // ID. A hash stands for the content, so a mismatch shows on one short line instead of
            // filling the message with XML.
            if (auto* page = dynamic_cast<TVellAbstractPage*>(child))
                line += " " + QString::number(qHash(doc.DataStore().LoadResource(page->GetPath())));
            lines << line;
            walk(child, depth + 1);
        }
    };
    walk(doc.MainModule(), 0);
    walk(doc.MasterModule(), 0);
    // The versions go last so that a test can check them with endsWith.
    lines << "project " + doc.ProjectParam().Version + " page " + doc.PageParam().Version;
    return lines.join('\n');
}

// Adds the upgrade step to the project manager fixture. The upgrader and the icon provider are
// registered on classes and not on objects, so they outlive a single test and have to be undone
// after it.
class DocumentUpgradeTest : public TProjectManagerTest {
protected:
    void SetUp() override
    {
        TProjectManagerTest::SetUp();
        // Opening a document reaches the upgrade code through this registration, so it has to be
        // in place before a test opens an old archive.
        RegisterDocumentUpgrader();
    }
    void TearDown() override
    {
        // Both registrations are cleared even if the test set no icon provider, since a leftover
        // one would change how step 4.2 treats icons in later tests. The base class tears down
        // last, mirroring SetUp.
        TVellDocument::RegisterUpgrader(nullptr);
        TComDataUpdateManager::SetIconAssetProvider(nullptr);
        TProjectManagerTest::TearDown();
    }
};

// ---- Page steps.

struct TStepCase {
    // The step's name is the page version it converts from, not the one it leads to: a page at 4.9
    // still needs step "4.9".
    const char* Step;
    int Platform;
    // Either one or more control elements, which InPage wraps, or a complete page starting with
    // "<vellup".
    const char* Input;
    std::vector<std::pair<const char*, const char*>> Expected; // XPath string value, expected text
};

// InPage fills the placeholder with a single arg() call. The inserted text is not scanned again,
// so percent codes inside a control, such as "a%0Ab", come through unchanged.
const char* const SingleControl = "<vellup><controls>%1</controls></vellup>";

// Controls are put into a page; a whole page is taken as it is.
QByteArray InPage(const char* controls)
{
    // The test is a plain prefix match, so a complete page must begin with the tag itself, without
    // a declaration or leading space. UTF-8 is decoded and encoded again to keep text such as "Ü"
    // intact.
    const QString text = QString::fromUtf8(controls);
    return (text.startsWith("<vellup") ? text : QString(SingleControl).arg(text)).toUtf8();
}

} // namespace

TEST_F(DocumentUpgradeTest, EachPageStepRewritesTheOldFormIntoTheNextOne)
{
    // Colours are decimal ARGB numbers. 4278190080 is 0xFF000000, opaque black, and 4294967295 is
    // opaque white. Older input keeps red in the low byte without alpha, so 255 becomes
    // 4294901760, which is 0xFFFF0000; at half opacity it becomes 2164195328, or 0x80FF0000. The
    // scope bar case keeps the colour and lowers the alpha from 0xFF to 0x40: 4278190335 turns
    // into 1073742079.
    const TStepCase cases[] = {
        {"2.1", Mobile, "<control><controlProperties><links animate='6'/><links animate='9'/><links animate='x'/>"
                        "<links animate='1'/></controlProperties></control>",
         {{"string(//links[1]/@animate)", "AmFade"}, {"string(//links[2]/@animate)", "9"},
          {"string(//links[3]/@animate)", "AmNone"}, {"string(//links[4]/@animate)", "AmSlideLeft"}}},
        {"2.1", Web, "<control><controlProperties><links animate='6'/></controlProperties></control>",
         {{"string(//links/@animate)", "AmNone"}}},
        {"2.2", -1, "<control><controlProperties><text>a b&amp;c</text><title>Ü</title></controlProperties></control>",
         {{"string(//text)", "a+b%26c"}, {"string(//title)", "%C3%9C"}}},
        {"2.3", -1, "<control/><note/><control controlTypeID='__group__'><controlProperties><groupChildrenDescriptors>"
                    "<control/><control/></groupChildrenDescriptors></controlProperties></control>",
         {{"string(/vellup/controls/control[2]/@zOrder)", "1"},
          {"string(//groupChildrenDescriptors/control[2]/@zOrder)", "1"}}},
        {"2.5", -1, "<control controlTypeID='Shape'><controlProperties><shapeBorderType>SbRectangle</shapeBorderType>"
                    "<radius>5</radius></controlProperties></control><control controlTypeID='Shape'><controlProperties>"
                    "<shapeBorderType>SbEllipse</shapeBorderType><radius>5</radius></controlProperties></control>",
         {{"string(//control[1]//radius)", "0"}, {"string(//control[2]//radius)", "5"}}},
        {"2.6", -1, "<vellup><param a='1'><remark>r</remark></param><controls><control controlTypeID='Phone'>"
                    "<controlProperties><opacity>0.4</opacity></controlProperties></control></controls></vellup>",
         {{"count(/vellup/param/@*|/vellup/param/*)", "0"}, {"string(//isTransparent)", "0.4"}, {"string(//opacity)", "1"}}},
        // Only a page without "controls" takes the old canvas background.
        {"2.7", -1, "<vellup><param><backgroundColor>0</backgroundColor></param></vellup>",
         {{"string(//backgroundColor)", "4294638330"}}},
        {"2.7", -1, "<control/>", {{"count(//param)", "0"}}},
        {"2.8", -1, "<control controlTypeID='StatusBar(IOS)'><controlProperties/></control>",
         {{"string(//backgroundColor)", "4278190080"}, {"string(//backgroundAlpha)", "1"}}},
        {"2.9", -1, "<control controlTypeID='ComboBox'><controlProperties><backgroundColor>255</backgroundColor>"
                    "<backgroundAlpha>0.3</backgroundAlpha></controlProperties></control>",
         {{"string(//borderColor)", "255"}, {"string(//borderAlpha)", "0.3"}, {"string(//backgroundColor)", "4294967295"},
          {"count(//textColor)", "0"}}},
        {"2.9", -1, "<control controlTypeID='ProgressBar'><controlProperties><backgroundColor>255</backgroundColor>"
                    "</controlProperties></control>",
         {{"string(//indicatorColor)", "4294901760"}, {"string(//trackColor)", "4294967295"}}},
        // Red in RGB form at half opacity: 127.5 rounds to the even 128.
        {"3.0", -1, "<control controlTypeID='Label'><controlProperties><backgroundColor>255</backgroundColor>"
                    "<backgroundAlpha>0.5</backgroundAlpha><text>Hi</text><textColor>0</textColor><textAlpha>1</textAlpha>"
                    "<textStyles bold='fsBold' underLine='fsUnderline'/><textSize>12</textSize></controlProperties></control>"
                    "<control controlTypeID='Label'><controlProperties><backgroundColor>255</backgroundColor>"
                    "<interlaceColor>red</interlaceColor></controlProperties></control>",
         {{"string(//control[1]//backgroundColor)", "2164195328"}, {"string(//control[1]//basic/@color)", "2164195328"},
          {"string(//control[1]//textSet/@textColor)", "4278190080"}, {"string(//control[1]//textSet/text)", "Hi"},
          {"string(//control[1]//textSet/@textStyles)", "[fsBold,fsUnderline]"},
          {"string(//control[1]//textSet/@textSize)", "12"}, {"count(//control[1]/controlProperties/textSize)", "0"},
          {"string(//control[2]//backgroundColor)", "4294901760"}, {"string(//control[2]//interlaceColor)", "4294901760"}}},
        {"3.0", -1, "<control controlTypeID='Canvas'><controlProperties><shapeBorderType>sbrounddotrectangle</shapeBorderType>"
                    "</controlProperties></control><control controlTypeID='Canvas'><controlProperties>"
                    "<borderType>BtRectangle</borderType></controlProperties></control>",
         {{"string(//control[1]/@controlTypeID)", "Shape"}, {"string(//control[1]//shapeBorderType)", "SbRectangle"},
          {"string(//control[1]//radius)", "18"}, {"string(//control[1]//dashMode)", "SdDash"},
          {"string(//control[2]//radius)", "0"}, {"count(//control[2]//dashMode)", "0"}}},
        {"3.1", -1, "<control><controlProperties><links><link/></links></controlProperties></control>",
         {{"string(//link/@linkType)", "ltPageLink"}, {"string(//link/@isApplyIncludePage)", "False"}}},
        {"3.2", -1, "<control caption='a b'><controlProperties><interactiveData><i title='t t'><events title='e e'/></i>"
                    "</interactiveData></controlProperties></control>",
         {{"string(//control/@caption)", "a+b"}, {"string(//i/@title)", "t+t"}, {"string(//events/@title)", "e+e"}}},
        {"3.4", -1, "<control controlTypeID='Panel'><controlProperties><basic borderVisible='True'/></controlProperties></control>"
                    "<control controlTypeID='StickyNote'><controlProperties/></control>",
         {{"string(//basic/@borderVisible)", "False"}, {"string(//isShowTabBar)", "True"}}},
        {"3.3", -1, "<control><controlProperties><textSet/><basic alias='a b'/></controlProperties></control>",
         {{"string(//textSet/@textFontFamily)", ""}, {"count(//textSet/@textFontFamily)", "1"},
          {"string(//basic/@alias)", "a+b"}, {"count(//externalURL)", "1"}}},
        {"3.5", -1, "<control controlTypeID='Line'><controlProperties><textSet><text> Line </text></textSet>"
                    "</controlProperties></control><control controlTypeID='Arrow'><controlProperties><textSet>"
                    "<text>Go</text></textSet></controlProperties></control><control controlTypeID='RadioButton'>"
                    "<controlProperties><radioDirection>rdRadioRight</radioDirection></controlProperties></control>",
         {{"string(//control[1]//text)", ""}, {"string(//control[2]//text)", "Go"},
          {"string(//control[3]//textDirection)", "tdLeft"}, {"count(//radioDirection)", "0"}}},
        {"3.5", -1, "<control controlTypeID='Panel' w='90' h='40'><controlProperties><groupChildrenDescriptors>"
                    "<control zOrder='0'/></groupChildrenDescriptors></controlProperties></control>",
         {{"string(//groupChildrenDescriptors/control[2]/@controlTypeID)", "Border"},
          {"string(//groupChildrenDescriptors/control[2]/@w)", "90"},
          {"string(//groupChildrenDescriptors/control[2]/@zOrder)", "1"},
          {"string(//groupChildrenDescriptors/control[2]//basic/@alias)", "borderLayer"}}},
        {"3.6", -1, "<control controlTypeID='Button'><controlProperties><textSet/></controlProperties></control>"
                    "<control controlTypeID='Label'><controlProperties><textSet/></controlProperties></control>",
         {{"string(//control[1]//textSet/@textWordWrap)", "True"}, {"string(//control[1]//textSet/@textVAlign)", "VaMiddle"},
          {"count(//control[2]//textSet/@*)", "0"}}},
        {"3.7", -1, "<control controlTypeID='Image'><controlProperties><scrollbar><verticalScrollbar><isShow>True</isShow>"
                    "<progress>40</progress></verticalScrollbar></scrollbar><filter><filterType>2</filterType></filter>"
                    "</controlProperties></control>",
         {{"string(//verticalScrollbarShow)", "True"}, {"string(//verticalScrollbarProgress)", "40"},
          {"count(//horizontalScrollbarShow)", "0"}, {"string(/vellup/controls/control/controlProperties/filterType)", "MfSketch"}}},
        // The radius is doubled twice: once onto the control, once in place.
        {"3.8", -1, "<control controlTypeID='Shape'><controlProperties><radius>3</radius></controlProperties></control>",
         {{"string(/vellup/controls/control/radius)", "6"}, {"string(//controlProperties/radius)", "6"},
          {"string(//radiusIsPercent)", "True"}, {"string(//control/@isShow)", "True"}}},
        {"3.8", -1, "<control controlTypeID='RadioButtonGroup' h='60'><controlProperties><textSet>"
                    "<text>a%0A(O)+b%0Ac</text></textSet><gap>4</gap></controlProperties></control>"
                    "<control controlTypeID='RadioButtonGroup' h='60'><controlProperties><textSet><text>a%0Ab</text>"
                    "</textSet></controlProperties></control>",
         {{"string(//control[1]//selectedIndex)", "1"}, {"string(//control[2]//selectedIndex)", "0"},
          {"string(//control[1]//rowGap)", "4"}, {"string(//control[1]//columnCount)", "1"},
          {"string(//control[1]//itemHeight)", "60"}, {"string(//control[1]//basic/@borderColor)", "4284900966"}}},
        {"3.8", -1, "<control controlTypeID='CheckBoxGroup' h='90'><controlProperties><layout>vertical</layout><links>"
                    "<link><area coords='(0,0,50,12)'/></link><link/></links></controlProperties></control>"
                    "<control controlTypeID='CheckBoxGroup'><controlProperties><layout>vertical</layout><links>"
                    "<link><area coords='(0,10,50,34)'/></link></links><entry><event eventType='atClick'/>"
                    "<event eventType='atHover'/></entry></controlProperties></control>",
         {{"string(//control[1]//itemHeight)", "15"}, {"string(//control[2]//itemHeight)", "24"},
          {"string(//control[1]//columnCount)", "1"}, {"count(//layout)", "0"},
          {"string(//control[2]//event[1]/@eventType)", "atCheckedChangeTrue"},
          {"string(//control[2]//event[2]/@eventType)", "atHover"}, {"string(//control[1]//selectedIndex)", "-1"}}},
        {"3.8", -1, "<control controlTypeID='ScopeBar'><controlProperties><selectedColor>4278190335</selectedColor>"
                    "</controlProperties></control>",
         {{"string(//hoverdColor)", "1073742079"}, {"string(//radius)", "4"}, {"string(//radiusIsPercent)", "False"}}},
        {"4.1", -1, "<control controlTypeID='CheckBox'><controlProperties/></control><control controlTypeID='LabelTextInput'>"
                    "<controlProperties><textDirection>tdRight</textDirection></controlProperties></control>"
                    "<control controlTypeID='Keyboard'><controlProperties/></control>",
         {{"string(/vellup/@minAllowVersion)", "4.1"}, {"string(//control[1]//textDirection)", "tdRight"},
          {"string(//control[2]//textDirection)", "tdRight"}, {"string(//keyboardType)", "ktLetter"}}},
        // 100 x 60: 60 x 0.75 x 0.3 = 13.5, rounded to the even 14.
        {"4.2", -1, "<control controlTypeID='CircleProgressBar' w='100' h='60'><controlProperties><textSet textFontFamily='Sans'/>"
                    "</controlProperties></control><control controlTypeID='List'><controlProperties><ShowHLine>True</ShowHLine>"
                    "<externalURL>www.example.com%2Fa</externalURL><states><s propName='Text'/></states></controlProperties></control>",
         {{"string(//control[1]//textSet/@textSize)", "14"}, {"string(//control[1]//font/@family)", "Sans"},
          {"string(//control[2]//showSeparator)", "True"}, {"count(//ShowHLine)", "0"},
          {"string(//control[2]//externalURL)", "http%3A%2F%2Fwww.example.com%2Fa"},
          {"string(//s/@propName)", "MultilineText"}}},
        {"4.3", -1, "<control controlTypeID='BrowserWindow'><controlProperties><links><a/><b/><c/></links></controlProperties></control>",
         {{"count(//links/*)", "1"}, {"count(//links/a)", "1"}}},
        {"4.4", -1, "<control controlTypeID='Tree'><controlProperties><textSet textSize='12'/></controlProperties></control>"
                    "<control controlTypeID='Tree'><controlProperties/></control>",
         {{"string(//control[1]//itemHeight)", "28"}, {"string(//control[2]//itemHeight)", "32"}}},
        {"4.5", -1, "<control controlTypeID='AlertWindow'><controlProperties><groupChildrenDescriptors>"
                    "<control controlID='A' controlTypeID='Alert' x='5' y='6' w='70' h='80' zOrder='2'/>"
                    "</groupChildrenDescriptors></controlProperties></control>",
         {{"string(//groupChildrenDescriptors/control/@controlTypeID)", "PopupPanelContent"},
          {"string(//groupChildrenDescriptors/control/@w)", "70"},
          {"string(//groupChildrenDescriptors/control/@zOrder)", "2"},
          {"string(//control[@controlID='A']/@alias)", "alert"}, {"string(//control[@controlID='A']/@x)", "0"},
          {"count(//control[@controlID='A'])", "1"}, {"string(//link/@linkType)", "ltPageLink"}}},
        {"4.6", -1, "<control controlTypeID='TextField'><controlProperties><placeHolder>a b</placeHolder></controlProperties></control>",
         {{"string(//placeHolder)", "a+b"}}},
        {"4.7", -1, "<control controlTypeID='Shape' isShow='True' caption='S'><controlProperties>"
                    "<rectangleBorderLeftVisible>True</rectangleBorderLeftVisible>"
                    "<rectangleBorderBottomVisible>True</rectangleBorderBottomVisible>"
                    "<basic color='1'/><textSet textColor='2'><text>t</text></textSet></controlProperties></control>"
                    "<control controlTypeID='CheckBoxGroup'><controlProperties><links><link><area coords=' (10.5,0,100,20) '/>"
                    "</link><link><area coords='(1,2)'/></link></links></controlProperties></control>"
                    "<control controlTypeID='Image'><controlProperties><fitMode>2</fitMode><FlipVertical>True</FlipVertical>"
                    "</controlProperties></control>",
         {{"string(//control[1]/borderMode)", "[bmLeft,bmBottom]"}, {"string(//control[1]/color)", "1"},
          {"string(//control[1]/textColor)", "2"}, {"string(//control[1]/text)", "t"},
          {"string(//control[1]/isShow)", "True"}, {"count(//control[1]/@caption)", "0"},
          {"count(//controlProperties)", "0"}, {"count(//basic)", "0"},
          {"string(//control[2]/itemRect)",
           "[{\"left\":10,\"top\":0,\"right\":100,\"bottom\":20},{\"left\":0,\"top\":0,\"right\":0,\"bottom\":0}]"},
          {"string(//control[3]/fitMode)", "fmStretch"}, {"string(//control[3]/flipVertical)", "True"}}},
        // A hidden panel in a hidden group: the group's pass shows every
        // hidden control below it, the panel included.
        {"4.8", -1, "<control controlTypeID='__group__'><isShow>False</isShow><groupChildrenDescriptors>"
                    "<control controlTypeID='Panel' controlID='P'><isShow>False</isShow><groupChildrenDescriptors>"
                    "<control controlID='X'><isShow>False</isShow></control></groupChildrenDescriptors></control>"
                    "</groupChildrenDescriptors></control><control controlTypeID='Label' controlID='L'><isShow>False</isShow></control>",
         {{"string(/vellup/controls/control[1]/isShow)", "False"}, {"string(//control[@controlID='X']/isShow)", "True"},
          {"string(//control[@controlID='P']/isShow)", "True"}, {"string(//control[@controlID='L']/isShow)", "False"}}},
        {"4.9", -1, "<control controlTypeID='AvatarEx'><avatartype>1</avatartype><groupChildrenDescriptors>"
                    "<control controlTypeID='Icon'><icon ID='i'/><URL>u.png</URL></control>"
                    "<control controlTypeID='Shape'><borderColor>7</borderColor></control>"
                    "</groupChildrenDescriptors></control>"
                    "<control controlTypeID='AvatarEx'><groupChildrenDescriptors><control controlTypeID='Shape'>"
                    "<borderColor>7</borderColor></control><control/><control/></groupChildrenDescriptors></control>",
         {{"string(//control[1]/@controlTypeID)", "AvatarEx2"}, {"string(//control[1]/borderColor)", "7"},
          {"string(//control[1]/icon/@ID)", "i"}, {"string(//control[1]/URL)", "u.png"},
          {"string(//control[1]/avatarType)", "1"}, {"string(//control[1]/avatartype)", "1"},
          {"count(//groupChildrenDescriptors)", "0"}, {"string(/vellup/controls/control[2]/@controlTypeID)", "AvatarEx2"},
          {"count(/vellup/controls/control[2]/borderColor)", "0"}}},
    };
    // Each case parses its own document, so the cases do not influence each other and their order
    // in the table does not matter.
    for (const TStepCase& c : cases) {
        auto doc = Parse(InPage(c.Input));
        // The step edits the tree in place. A false result stops the whole test, because checking
        // the expectations of a step that did not run would only add misleading failures.
        ASSERT_TRUE(TComDataUpdateManager::RunStep(c.Step, doc->document_element(), c.Platform));
        // In these queries "//control[1]" means the first control within its parent, so nested
        // controls can match too; string() then takes the outermost, as it comes first in document
        // order. Cases with nested children use the full path from /vellup where that matters. The
        // message includes the whole resulting page.
        for (const auto& [query, expected] : c.Expected)
            EXPECT_EQ(XPath(*doc, query), expected) << "step " << c.Step << ": " << query << "\n" << Compact(*doc).toStdString();
    }
}

// Controls are found by ID, so two equal IDs on a page would make them indistinguishable. The two
// steps deal with this differently: 4.0 replaces repeated IDs, 3.0 replaces them all.
TEST_F(DocumentUpgradeTest, StepsThatRenumberOrReplaceIdsKeepThemUnique)
{
    // Step 4.0: the first of two equal IDs keeps it; positions become zOrder.
    auto doc = Parse(InPage("<control controlID='A'/><control controlID='A'/><control controlID='B'>"
                            "<controlProperties><groupChildrenDescriptors><control controlID='A'/>"
                            "</groupChildrenDescriptors></controlProperties></control>"));
    TComDataUpdateManager::RunStep("4.0", doc->document_element(), -1);
    EXPECT_EQ(XPath(*doc, "string(/vellup/controls/control[1]/@controlID)"), "A");
    // The second "A" gets a new ID while the first keeps its own.
    EXPECT_TRUE(IsGuid(XPath(*doc, "string(/vellup/controls/control[2]/@controlID)")));
    // Uniqueness covers the page as a whole: the nested "A" is the first in its group but still
    // repeats a top-level ID, so it is replaced too.
    EXPECT_TRUE(IsGuid(XPath(*doc, "string(//groupChildrenDescriptors/control/@controlID)")));
    // Numbering starts at 0 in each container. "B" is the third control at the top and gets 2,
    // while the single control inside it gets 0.
    EXPECT_EQ(XPath(*doc, "string(/vellup/controls/control[3]/@zOrder)"), "2");
    EXPECT_EQ(XPath(*doc, "string(//groupChildrenDescriptors/control/@zOrder)"), "0");

    // Step 3.0 gives every control a fresh ID.
    auto old = Parse(InPage("<control controlID='A'/><control controlID='A'/>"));
    TComDataUpdateManager::RunStep("3.0", old->document_element(), -1);
    const QString first = XPath(*old, "string(//control[1]/@controlID)");
    // A GUID on the first control shows that it was replaced as well, unlike in step 4.0, where
    // the first holder keeps "A".
    EXPECT_TRUE(IsGuid(first));
    EXPECT_NE(first, XPath(*old, "string(//control[2]/@controlID)"));
}

// Some conversions draw a picture and point the control at it. The page then carries a flag
// attribute, which the page chain takes off again and reports through its result.
TEST_F(DocumentUpgradeTest, StepsThatWriteImagesMarkThePage)
{
    // A help button has no counterpart in the newer form, so step 3.8 turns it into an image
    // control.
    auto doc = Parse(InPage("<control controlTypeID='HelpButton'><controlProperties/></control>"));
    TComDataUpdateManager::RunStep("3.8", doc->document_element(), -1);
    EXPECT_EQ(XPath(*doc, "string(//control/@controlTypeID)"), "Image");
    EXPECT_EQ(XPath(*doc, "string(/vellup/@___page__update__flag__)"), "True");
    const QString path = XPath(*doc, "string(//URL)");
    // Loading the file proves that the step wrote a readable picture and not just a path.
    EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    EXPECT_TRUE(path.startsWith(TVellDocument::ImageCacheFolder() + "/")) << "a save stores only cached pictures";
    // The fit mode is still a number at this stage. Step 4.7 later turns 2 into "fmStretch", so
    // writing the name here would not suit the steps that follow.
    EXPECT_EQ(XPath(*doc, "string(//fitMode)"), "2");

    // A bitmap icon becomes an image only when the icon library has it.
    TComDataUpdateManager::SetIconAssetProvider([](const QString& id) {
        // Stands in for the icon library: "known" gives a small red picture, any other ID a null
        // image, which means that there is no such icon. The provider stays registered until
        // TearDown.
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return id == "known" ? image : QImage();
    });
    // Three controls cover three outcomes: an icon the library has, one it does not have, and one
    // with a known ID that also names an icon font. Only the first may become an image.
    auto icons = Parse(InPage("<control><controlProperties><icon ID='known' iconCode='-1'/></controlProperties></control>"
                              "<control><controlProperties><icon ID='unknown'/></controlProperties></control>"
                              "<control><controlProperties><icon ID='known' iconFontName='f'/></controlProperties></control>"));
    TComDataUpdateManager::RunStep("4.2", icons->document_element(), -1);
    EXPECT_FALSE(QImage(XPath(*icons, "string(//control[1]//URL)")).isNull());
    // The count covers the page, so it proves that neither the unknown icon nor the font icon
    // received a URL.
    EXPECT_EQ(XPath(*icons, "count(//URL)"), "1");
    EXPECT_EQ(XPath(*icons, "string(/vellup/@___page__update__flag__)"), "True");
}

// ---- The page chain.

TEST_F(DocumentUpgradeTest, TheOldestPageRunsTheWholeChainToTheCurrentVersion)
{
    // This is the in-memory form of the page chain: bytes in, upgraded bytes and a mark out, with
    // no archive involved.
    const TUpgradedPage page = DocumentUpgrade::UpgradePageStream(ReadAll(FixturePath("upgrade/page-2.0.vbx")));
    // The output starts with a UTF-8 byte order mark directly followed by the root element,
    // without an XML declaration.
    EXPECT_TRUE(page.Xml.startsWith("\xEF\xBB\xBF<vellup"));
    // No step of this chain drew a picture for the fixture, so the page is not marked. The flag
    // attribute is absent from the output as well.
    EXPECT_FALSE(page.Marked);
    auto doc = Parse(page.Xml);
    // The values show the effect of several steps together. For example the button's colour
    // 2147548928 is 0x8000FF00, green with its alpha folded in by step 3.0, and it sits directly
    // on the control because step 4.7 dissolved "basic".
    const std::pair<const char*, const char*> expected[] = {
        {"string(/vellup/@version)", "5.0"},
        {"string(/vellup/@minAllowVersion)", "5.0"},
        {"count(/vellup/@___page__update__flag__)", "0"},
        {"count(/vellup/param/*)", "2"}, // cleared at 2.6, then remark and fontFamily
        {"count(//controlProperties|//basic|//textSet)", "0"},
        {"string(//control[@controlTypeID='Button']/text)", "Buy+now"},
        {"string(//control[@controlTypeID='Button']/caption)", "Buy+now"},
        {"string(//control[@controlTypeID='Button']/textColor)", "4294901760"},
        {"string(//control[@controlTypeID='Button']/color)", "2147548928"},
        {"string(//control[@controlTypeID='Button']/textStyles)", "[fsBold]"},
        {"string(//control[@controlTypeID='Button']/textVAlign)", "VaMiddle"},
        {"string(//control[@controlTypeID='Button']/links/@animate)", "AmSlideLeft"},
        {"string(//control[@controlTypeID='Button']/links/@eventType)", "AtClick"},
        {"string(//control[@controlTypeID='Button']/links/link/@linkType)", "ltPageLink"},
        {"string(//control[@controlTypeID='Shape']/shapeBorderType)", "SbRectangle"},
        {"string(//control[@controlTypeID='Shape']/dashMode)", "SdDash"},
        {"string(//control[@controlTypeID='Shape']/borderMode)", "[bmLeft]"},
        {"string(//control[@controlTypeID='Line']/text)", ""},
        {"string(//control[@controlTypeID='__group__']/@zOrder)", "1"},
        {"string(//control[@controlTypeID='Line']/@zOrder)", "1"},
    };
    for (const auto& [query, value] : expected)
        EXPECT_EQ(XPath(*doc, query), value) << query << "\n" << page.Xml.toStdString();
    // Collects the IDs at all depths. Putting them into a set drops duplicates, so equal sizes
    // mean that the IDs are unique; the separate check for 4 makes sure that no control was lost
    // or added.
    QStringList ids;
    for (const pugi::xpath_node& node : doc->select_nodes("//control/@controlID"))
        ids << QString::fromUtf8(node.attribute().value());
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 4) << "old IDs were replaced, duplicates made unique";
}

// Looks at the two ends of the chain: a page runs the step named after its own version and the
// ones after it, and no earlier one.
TEST_F(DocumentUpgradeTest, TheVersionDecidesWhichStepsRun)
{
    // An avatar (4.9) and a keyboard without type (4.1) tell the steps apart.
    const char* body = "<controls><control controlTypeID='AvatarEx'/><control controlTypeID='Keyboard'>"
                       "<controlProperties/></control></controls>";
    // KeyboardTypes is a count written as text, because XPath returns text. MinAllow is compared
    // with both version attributes, which end up equal in all these cases.
    struct TCase {
        const char* VersionAttribute;
        const char* AvatarType;
        const char* KeyboardTypes;
        const char* MinAllow;
    };
    // A page at 4.9 runs step 4.9, so the avatar changes, but it is past 4.1 and its keyboard
    // stays without a type. A page at 4.1 gets both. At 5.0 no step runs, yet minAllowVersion is
    // still written.
    const TCase cases[] = {
        {"version='5.0'", "AvatarEx", "0", "5.0"}, // untouched but for minAllowVersion
        {"version='4.9'", "AvatarEx2", "0", "5.0"},
        {"version='4.1'", "AvatarEx2", "1", "5.0"},
        {"", "AvatarEx2", "1", "5.0"}, // no version: every step
        {"version='5.1' minAllowVersion='5.1'", "AvatarEx", "0", "5.1"}, // a newer page keeps its versions
    };
    for (const TCase& c : cases) {
        // The two-argument form of arg() fills both places in one pass, so the body is put in as
        // it is.
        const QByteArray xml = QString("<vellup %1>%2</vellup>").arg(c.VersionAttribute, body).toUtf8();
        auto doc = Parse(DocumentUpgrade::UpgradePageStream(xml).Xml);
        EXPECT_EQ(XPath(*doc, "string(//control[1]/@controlTypeID)"), c.AvatarType) << c.VersionAttribute;
        EXPECT_EQ(XPath(*doc, "count(//keyboardType)"), c.KeyboardTypes) << c.VersionAttribute;
        EXPECT_EQ(XPath(*doc, "string(/vellup/@minAllowVersion)"), c.MinAllow);
        EXPECT_EQ(XPath(*doc, "string(/vellup/@version)"), c.MinAllow);
    }
    // Without "controls" the root is the work element.
    auto bare = Parse(DocumentUpgrade::UpgradePageStream("<master version='4.5'><control controlTypeID='TextInput'>"
                                                         "<controlProperties><placeHolder>a b</placeHolder>"
                                                         "</controlProperties></control></master>").Xml);
    // The controls hang directly below a "master" root here. Step 4.6 still finds the text field
    // and encodes the space in its placeholder as "+".
    EXPECT_EQ(XPath(*bare, "string(//placeHolder)"), "a+b");
}

// The second argument tells where the XML comes from and decides whether the chain runs when
// version information is absent. Unlike pages, components are not stamped with a new version.
TEST_F(DocumentUpgradeTest, ComponentXmlIsConvertedByWhereItComesFrom)
{
    // Component XML holds its components below a root that carries the version.
    const QString xml = "<coms ___page__update__flag__='True'><control controlTypeID='AvatarEx'/></coms>";
    // Has a version but no platform, which is enough for source 0 and not for source 4.
    const QString v49 = "<coms version='4.9'><control controlTypeID='AvatarEx'/></coms>";
    const QString v49Web = "<coms version='4.9' platform='MtWeb'><control controlTypeID='AvatarEx'/></coms>";
    struct TCase {
        QString Xml;
        // A plain number selects the rule. 7 has no rule of its own here, and such input keeps its
        // controls as they are.
        int Source;
        const char* Type;
    };
    // Together the rows show the conditions: sources 1 and 3 convert even without a version,
    // source 0 converts once a version is present, and source 4 converts the versioned XML when it
    // names a platform.
    const TCase cases[] = {
        {xml, 0, "AvatarEx"},  // no version: kept
        {xml, 3, "AvatarEx2"}, // a fragment always runs the chain
        {xml, 1, "AvatarEx2"},
        {v49, 4, "AvatarEx"}, // a dropped component needs a platform too
        {v49Web, 4, "AvatarEx2"},
        {v49, 0, "AvatarEx2"},
        {xml, 7, "AvatarEx"},
    };
    for (const TCase& c : cases) {
        auto doc = Parse(DocumentUpgrade::UpdateComDataXml(c.Xml, c.Source).toUtf8());
        EXPECT_EQ(XPath(*doc, "string(/coms/control/@controlTypeID)"), c.Type) << c.Source << " " << c.Xml.toStdString();
        // The flag attribute is removed even for sources 0 and 7, where the controls are left
        // alone, so it cannot leak into a page that takes over the component.
        EXPECT_EQ(XPath(*doc, "count(/coms/@___page__update__flag__)"), "0");
        // The expected text is derived from the input: "4.9" where it was given, otherwise empty,
        // as no version may be added.
        EXPECT_EQ(XPath(*doc, "string(/coms/@version)"), QString(c.Xml.contains("4.9") ? "4.9" : ""))
            << "the version is left as it was";
    }
}

// Accepts a name or the number of the enum value and falls back to AmNone for both an unknown name
// and an unknown number. The numbers are not those read by step 2.1, where 6 stands for the fade;
// here it is 9.
TEST_F(DocumentUpgradeTest, LinkAnimationNamesAndValues)
{
    EXPECT_EQ(DocumentUpgrade::StrToLinkAnimateType("AmFade"), TVellLinkAnimateType::AmFade);
    EXPECT_EQ(DocumentUpgrade::StrToLinkAnimateType("9"), TVellLinkAnimateType::AmFade);
    EXPECT_EQ(DocumentUpgrade::StrToLinkAnimateType("Sideways"), TVellLinkAnimateType::AmNone);
    EXPECT_EQ(DocumentUpgrade::StrToLinkAnimateType("99"), TVellLinkAnimateType::AmNone);
    EXPECT_EQ(DocumentUpgrade::LinkAnimateTypeToStr(TVellLinkAnimateType::AmIris), "AmIris");
}

// ---- Archive entries.

TEST_F(DocumentUpgradeTest, AllPageFilesAreUpgradedWithProgressOrNoneWhenOneIsBroken)
{
    // Entries are picked by folder and extension, the latter in any letter case, as "M.VBX" shows.
    // The colours file is no page, so the total is 2.
    TMapStrategy strategy;
    strategy.Items = {{"VBX/A.vbx", "<vellup version='4.9'/>"},
                      {"Master/M.VBX", "<master version='3.7'><controls><control controlTypeID='HelpButton'/></controls></master>"},
                      {"Config/Colors.xml", "<colors/>"}};
    QStringList progress;
    // The callback receives the total first and the current count second, while the test writes
    // them as "current/total".
    const QStringList marked = DocumentUpgrade::UpgradeAllPageFiles(
        strategy, [&](int total, int current) { progress << QString("%1/%2").arg(current).arg(total); });
    // The result lists the pages that a step marked, by entry name without folder and extension.
    // The help button in "M" is turned into a picture by step 3.8, whereas "A" starts at 4.9 and
    // has nothing to draw.
    EXPECT_EQ(marked, QStringList{"M"});
    // There is one report before the first page and one after each page, so the count ends at the
    // total.
    EXPECT_EQ(progress, QStringList({"0/2", "1/2", "2/2"}));
    EXPECT_TRUE(strategy.Items["VBX/A.vbx"].contains("version=\"5.0\""));
    EXPECT_EQ(strategy.Items["Config/Colors.xml"], "<colors/>");

    TMapStrategy empty;
    progress.clear();
    EXPECT_TRUE(DocumentUpgrade::UpgradeAllPageFiles(empty, [&](int total, int current) {
        progress << QString("%1/%2").arg(current).arg(total);
    }).isEmpty());
    // An archive without pages still reports one finished unit, so a progress display reaches its
    // end and no one divides by a total of zero.
    EXPECT_EQ(progress, QStringList{"1/1"});

    TMapStrategy broken;
    // "A" is valid and comes first in the sorted names, while "B" does not close its elements. If
    // pages were stored one by one, "A" would already be changed when "B" fails.
    broken.Items = {{"VBX/A.vbx", "<vellup version='4.9'/>"}, {"VBX/B.vbx", "<vellup version='4.9'><controls>"}};
    const QMap<QString, QByteArray> before = broken.Items;
    // A try block is used in place of EXPECT_THROW because the message is checked too: it has to
    // name the entry that could not be read.
    try {
        // The progress callback is optional; a null one must not be called.
        DocumentUpgrade::UpgradeAllPageFiles(broken, nullptr);
        // Reached only if nothing was thrown.
        ADD_FAILURE() << "a broken page must raise";
    } catch (const EKarvexError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("VBX/B.vbx"), -1) << e.what();
    }
    // All or nothing: the whole map must equal its copy, so the good page was not stored either.
    EXPECT_EQ(broken.Items, before);
}

// Covers the extra conversion for old archives, which works on the stored entries and is separate
// from the numbered page steps.
TEST_F(DocumentUpgradeTest, OldArchivePagesGetEmptyIconSkinsAndNamedAnimations)
{
    TMapStrategy strategy;
    strategy.Items = {{"VBX/A.vbx", "<vellup><icon><skin>s</skin></icon><x><links animate='5'/><links animate='AmFade'/>"
                                    "<links animate='42'/></x></vellup>"}};
    DocumentUpgrade::ConvertOldArchivePages(strategy);
    auto doc = Parse(strategy.Items["VBX/A.vbx"]);
    // The icon gains a libName element, and its skin text is emptied while the element itself may
    // stay.
    EXPECT_EQ(XPath(*doc, "count(//icon/libName)"), "1");
    EXPECT_EQ(XPath(*doc, "string(//icon/skin)"), "");
    // A number is replaced by its enum name, here 5 by "AmSlideLeft". A name that is already valid
    // stays, and the unknown 42 becomes "AmNone".
    EXPECT_EQ(XPath(*doc, "string(//links[1]/@animate)"), "AmSlideLeft");
    EXPECT_EQ(XPath(*doc, "string(//links[2]/@animate)"), "AmFade");
    EXPECT_EQ(XPath(*doc, "string(//links[3]/@animate)"), "AmNone");
}

// ---- The index chain.

TEST_F(DocumentUpgradeTest, TheOldestIndexRunsEveryIndexStep)
{
    TMapStrategy strategy;
    // The page entries are needed because index steps reach into the archive. "Main.vdk" is taken
    // out below, since the index is passed as a parsed tree and must not be looked for among the
    // entries.
    strategy.Items = OldProjectEntries();
    // Added so that its removal by the chain can be seen.
    strategy.Items.insert("Config/ComLinkSource.xml", "<links/>");
    strategy.Items.remove("Main.vdk");
    auto index = Parse(ReadAll(FixturePath("upgrade/index-1.0.vdk")));
    // Changes the tree in place and may also rewrite, add or remove archive entries. The project
    // name given here ends up in the filename_2_2_8 attribute.
    DocumentUpgrade::UpgradeProjectIndex(*index, TDocumentType::dtNormal, TDocumentOpenMode::omReadWrite, "Shop copy",
                                         strategy);
    // Covers the attributes moved into projectParam, the tree rebuilt from modules into pages, the
    // status values and the treatment of deleted pages. Of the two deleted pages, the one that was
    // synchronised is kept under "deletes" and the other is dropped.
    const std::pair<const char*, const char*> expected[] = {
        {"count(/project/@platform|/project/@addTime)", "0"},
        {"string(//projectParam/@platform)", "MtMobile"},
        {"string(//projectParam/@mobileScreenScale)", "2"},
        {"string(//projectParam/@pageSize)", "(375,667)"},
        {"string(//projectParam/@mobileType)", "mmtIOS"},
        {"string(//projectParam/@minAllowVersion)", "2.1"},
        {"string(//pageParam/@minAllowVersion)", "4.1"},
        {"string(//projectParam/@filename_2_2_8)", "Shop copy"},
        {"string(//projectParam/@projectType)", "ptPersonalProject"},
        {"count(/project/modules|//module|/project/others)", "0"},
        {"string(/project/pages/page[1]/@isfolder)", "False"},
        {"string(/project/pages/page[1]/@status)", "psWhite"},
        {"string(/project/pages/page[2]/@isfolder)", "True"},
        {"string(/project/pages/page[2]/@status)", "psWhite"},
        {"string(/project/pages/page[2]/page[1]/@status)", "psGreen"},
        {"count(/project/pages/page[2]/page)", "1"}, // the two deleted pages left the tree
        {"count(/project/deletes/pages/page)", "1"}, // only the synchronised one is kept
        {"string(/project/deletes/pages/page/@ID)", "77777777-7777-7777-7777-777777777777"},
        {"string(/project/masters/master/@status)", "psWhite"},
        {"count(/project/images)", "1"},
    };
    for (const auto& [query, value] : expected)
        EXPECT_EQ(XPath(*index, query), value) << query << "\n" << Compact(*index).toStdString();
    EXPECT_FALSE(strategy.Items.contains("Config/ComLinkSource.xml"));
    // The entries held no colours file before the call, so the chain created it. 4294901760 is
    // opaque red, already in the ARGB form.
    EXPECT_TRUE(strategy.Items["Config/Colors.xml"].contains("4294901760"));
    EXPECT_TRUE(strategy.Items["VBX/" + Home + ".vbx"].contains("version=\"5.0\"")) << "step 2.5 upgrades the pages";
}

// Checks from three sides which index steps run: a version near the end of the chain, a version
// past its end, and a backup, for which most steps are left out.
TEST_F(DocumentUpgradeTest, IndexStepsDependOnVersionAndDocumentType)
{
    TMapStrategy strategy;
    // Version 2.8: only 2.8 (nothing) and 2.9 (deletes regrouped) run.
    auto recent = Parse("<project><params><projectParam version='2.8'/></params><pages><page ID='x'/></pages>"
                        "<deletes><page ID='d' syncversion='1'/></deletes><others><favoriteColors/></others></project>");
    DocumentUpgrade::UpgradeProjectIndex(*recent, TDocumentType::dtNormal, TDocumentOpenMode::omReadWrite, "f", strategy);
    EXPECT_EQ(XPath(*recent, "string(/project/deletes/pages/page/@ID)"), "d");
    // The step that dissolves "others" lies before 2.8, so the element stays. The same holds for
    // isfolder, which an earlier step would have added.
    EXPECT_EQ(XPath(*recent, "count(/project/others)"), "1");
    EXPECT_EQ(XPath(*recent, "count(//@isfolder)"), "0");

    // Current: untouched.
    const QByteArray current = "<project><params><projectParam version='2.10'/></params><deletes><x/></deletes></project>";
    auto now = Parse(current);
    const QString before = Compact(*now);
    DocumentUpgrade::UpgradeProjectIndex(*now, TDocumentType::dtNormal, TDocumentOpenMode::omReadWrite, "f", strategy);
    EXPECT_EQ(Compact(*now), before);

    // A backup of version 1.0 runs only 1.3, 2.2, 2.3, 2.8 and 2.9.
    TMapStrategy backupEntries;
    // This page has no version, so the page chain would change it if it ran. Its unchanged text at
    // the end shows that upgrading a backup's index leaves the pages alone.
    backupEntries.Items = {{"VBX/p.vbx", "<vellup defaultW='10' defaultH='10'/>"}};
    auto backup = Parse(ReadAll(FixturePath("upgrade/index-1.0.vdk")));
    // Same fixture as in the full chain test; the document type is what makes the difference.
    DocumentUpgrade::UpgradeProjectIndex(*backup, TDocumentType::dtBackup, TDocumentOpenMode::omReadWrite, "b",
                                         backupEntries);
    EXPECT_EQ(XPath(*backup, "string(//projectParam/@platform)"), "MtMobile");        // 1.3
    EXPECT_EQ(XPath(*backup, "count(/project/pages)"), "1");                           // 2.2
    EXPECT_EQ(XPath(*backup, "string(//projectParam/@projectType)"), "ptPersonalProject"); // 2.3
    EXPECT_EQ(XPath(*backup, "count(/project/deletes/pages)"), "1");                   // 2.9
    // None of these attributes may appear, since the steps that write them are not in the backup's
    // list. The full chain test finds them all on the same index.
    EXPECT_EQ(XPath(*backup, "count(//@pageSize|//@mobileType|//@minAllowVersion|//@filename_2_2_8)"), "0");
    EXPECT_EQ(XPath(*backup, "count(/project/others)"), "1");
    EXPECT_EQ(backupEntries.Items["VBX/p.vbx"], "<vellup defaultW='10' defaultH='10'/>");
}

// Covers two rewrites: the image list with its keys, and the page references of masters, which
// have to be fetched from the master entries.
TEST_F(DocumentUpgradeTest, EarlyIndexStepsRewriteImageKeysAndMasterReferences)
{
    TMapStrategy strategy;
    auto images = Parse(ReadAll(FixturePath("upgrade/index-images-1.2.vdk")));
    // The steps also run in read mode, because they change the parsed index in memory and a reader
    // needs the current form as well.
    DocumentUpgrade::UpgradeProjectIndex(*images, TDocumentType::dtNormal, TDocumentOpenMode::omRead, "Old", strategy);
    EXPECT_EQ(XPath(*images, "count(/project/_images_)"), "0");
    EXPECT_EQ(XPath(*images, "string(/project/images/image[1]/@key)"), "41FA08C7B5145371066DEB9E899E34E9.png");
    EXPECT_EQ(XPath(*images, "string(/project/images/image[2]/@key)"), "plain.png");
    EXPECT_EQ(XPath(*images, "count(/project/images/image/@size)"), "0");
    EXPECT_EQ(XPath(*images, "string(//projectParam/@mobileType)"), "mmtTablet");

    // Page version 3.2 lies in 3.1..3.4: master references come from the masters.
    strategy.Items = {{"Master/M.vbx", "<master ID='M'><refPages><page ID='p1'/></refPages></master>"},
                      {"master/N.vbx", "<master ID='N'><refPages><page ID='p2'/></refPages></master>"}};
    auto refs = Parse("<project><params><pageParam version='3.2'/><projectParam version='1.6'/></params>"
                      "<masters><master ID='M'/><master ID='N'/></masters></project>");
    DocumentUpgrade::UpgradeProjectIndex(*refs, TDocumentType::dtNormal, TDocumentOpenMode::omReadWrite, "r", strategy);
    // The references are copied out of the master's own file into its node in the index.
    EXPECT_EQ(XPath(*refs, "string(//master[@ID='M']/refPages/page/@ID)"), "p1");
    EXPECT_EQ(XPath(*refs, "count(//master[@ID='N']/refPages)"), "0") << "entry names are matched case-sensitively";
}

TEST_F(DocumentUpgradeTest, DeletedNodesMoveUnderDeletesWithTheirSynchronisedDescendants)
{
    // "f" is a deleted node with one synchronised child, "a", and one that is not, "b". "k" is
    // live. The masters offer the same pair without nesting: "m" was synchronised, "n" was not.
    auto index = Parse("<project><pages><page ID='f' isdeleted='True'><page ID='a' syncversion='2'/><page ID='b'/>"
                       "</page><page ID='k'/></pages><masters><master ID='m' isdeleted='True' syncversion='1'/>"
                       "<master ID='n' isdeleted='True'/></masters></project>");
    DocumentUpgrade::MoveDeletedNodes(*index);
    EXPECT_EQ(XPath(*index, "count(/project/pages/page)"), "1");
    // "a" is lifted out of "f" and placed directly under deletes/pages. "f" and "b" have no
    // syncversion, so they vanish altogether.
    EXPECT_EQ(XPath(*index, "string(/project/deletes/pages/page/@ID)"), "a");
    // "a" had no isdeleted attribute of its own; being deleted came from its parent. As the parent
    // is gone, the mark has to be written onto "a" itself.
    EXPECT_EQ(XPath(*index, "string(/project/deletes/pages/page/@isdeleted)"), "True");
    EXPECT_EQ(XPath(*index, "count(/project/deletes/pages/page)"), "1");
    EXPECT_EQ(XPath(*index, "string(/project/deletes/masters/master/@ID)"), "m");
    EXPECT_EQ(XPath(*index, "count(/project/masters/master)"), "0");

    // Without a "pages" element nothing happens at all: not even an empty "deletes" element is
    // added.
    auto noPages = Parse("<project><masters/></project>");
    DocumentUpgrade::MoveDeletedNodes(*noPages);
    EXPECT_EQ(Compact(*noPages), "<project><masters/></project>");
}

// ---- Opening old archives.

TEST_F(DocumentUpgradeTest, AnOldArchiveOpenedForWritingComesOutCurrentAndReportsUpgradeProgress)
{
    QByteArray archive = MakeArchive(OldProjectEntries());
    // The buffer works on the array itself, so whatever Open writes can be read from it
    // afterwards.
    QBuffer stream(&archive);
    stream.open(QIODevice::ReadWrite);
    // Declared ahead of the document, so it is destroyed after it. The document holds a plain
    // pointer to it, and it has to be registered before Open to hear the first events.
    TRecordingNotify notify;
    TVellDocument doc;
    doc.RegisterUpdateNotify(&notify);
    doc.Open(stream, TDocumentOpenMode::omReadWrite, "Shop");

    EXPECT_EQ(notify.Heard.mid(0, 2), QStringList({"prepare 1", "start"}));
    EXPECT_TRUE(notify.Heard.contains("upgrade:0")) << notify.Heard.join(' ').toStdString();
    // A later value has to be heard as well, so progress moves on after the initial 0.
    EXPECT_TRUE(notify.Heard.contains("upgrade:52"));
    EXPECT_EQ(notify.Heard.last(), "end");
    // Reads the archive bytes and not the open document, which proves that the upgraded entries
    // were written during Open.
    const QMap<QString, QByteArray> entries = ArchiveEntries(archive);
    auto index = Parse(entries["Main.vdk"]);
    EXPECT_EQ(XPath(*index, "string(//projectParam/@version)"), "2.9");
    EXPECT_EQ(XPath(*index, "string(//pageParam/@version)"), "5.0");
    for (const QString& name : {"VBX/" + Home + ".vbx", "VBX/" + Cart + ".vbx", "Master/" + Header + ".vbx"}) {
        auto page = Parse(entries[name]);
        // The root is matched by position because pages and masters may have different root names.
        EXPECT_EQ(XPath(*page, "string(/*/@version)"), "5.0") << name.toStdString();
        EXPECT_EQ(XPath(*page, "count(//controlProperties)"), "0") << name.toStdString();
    }
    TVellPage* cart = doc.FindPageByID(Cart);
    // An assertion, since the next line uses the pointer.
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->ParentNode()->Title(), "Shop");
    // One of the pages deleted in the old index. It must not come back as a live page.
    EXPECT_EQ(doc.FindPageByID("66666666-6666-6666-6666-666666666666"), nullptr);
    EXPECT_NE(doc.FindMasterByID(Header), nullptr);
    // The document's data store must give out the upgraded content too: the space in the
    // placeholder became "+" in step 4.6.
    EXPECT_TRUE(doc.DataStore().LoadResource(cart->GetPath()).contains("<placeHolder>Your+name</placeHolder>"));
}

// Follows a project file on disk through two openings: the first upgrades and saves it, the second
// has to find nothing left to do.
TEST_F(DocumentUpgradeTest, TheProjectManagerSavesTheUpgradedProjectWhichReopensEqual)
{
    const QString file = Path("Shop.vd");
    TestSupport::WriteAll(file, MakeArchive(OldProjectEntries()));
    // On failure the alerts shown to the user are printed, as they hold the reason for a failed
    // opening.
    ASSERT_TRUE(Open(file, false)) << AlertLog().Alerts.join("|").toStdString();
    const QString first = DescribeUpgraded(Doc());
    EXPECT_TRUE(first.endsWith("project 2.9 page 5.0"));

    // No save is called in this test, so current versions in the file show that opening alone
    // stored the upgrade.
    const QMap<QString, QByteArray> saved = ArchiveEntries(Bytes(file));
    EXPECT_TRUE(saved["Main.vdk"].contains("version=\"2.9\""));
    auto home = Parse(saved["VBX/" + Home + ".vbx"]);
    EXPECT_EQ(XPath(*home, "string(/vellup/@version)"), "5.0");

    const QByteArray upgraded = Bytes(file);
    // A new manager replaces the one that holds the open project, so the second opening builds its
    // document from the file and not from memory.
    Manager = NewManager();
    ASSERT_TRUE(Open(file, false));
    // Equal text means the same tree, titles, IDs, versions and stored page content. IDs generated
    // during the upgrade were therefore saved and not generated anew.
    EXPECT_EQ(DescribeUpgraded(Doc()), first);
    EXPECT_EQ(Bytes(file), upgraded) << "a current project is not rewritten on opening";
}

TEST_F(DocumentUpgradeTest, ABrokenOldPageFailsTheOpenClearlyAndLeavesTheFileAlone)
{
    QMap<QString, QByteArray> entries = OldProjectEntries();
    // The inner control is not closed, so the page cannot be parsed. Its version 4.5 makes it need
    // the page chain, which is where the failure arises.
    entries["VBX/" + Cart + ".vbx"] = "<vellup version='4.5'><controls><control></controls></vellup>";
    const QString file = Path("Broken.vd");
    TestSupport::WriteAll(file, MakeArchive(entries));
    // Taken before opening, so that the file can be compared byte by byte afterwards.
    const QByteArray before = Bytes(file);

    EXPECT_FALSE(Open(file, false));
    // A failed opening must not leave a half-loaded document in the manager.
    EXPECT_EQ(Manager->Document(), nullptr);
    EXPECT_EQ(Bytes(file), before);
    // No temporary or backup file may be left beside the project.
    EXPECT_EQ(FolderEntries(), QStringList{"Broken.vd"});
    // The user hears of the failure exactly once, although several layers pass the error on.
    ASSERT_EQ(AlertLog().Alerts.size(), 1);
}

