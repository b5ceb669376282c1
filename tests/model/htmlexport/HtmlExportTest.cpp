// The HTML package: what it holds, that project content cannot break out of
// its script elements or out of the chosen folder, and (in headless
// Chromium, where installed) that the player plays it.
#include "HtmlExportFixture.h"

#include "model/htmlexport/UHtmlPackageText.h"
#include "model/htmlexport/UHtmlPictureChanges.h"
#include "model/htmlexport/UHtmlPageRenderer.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/flowchart/UVellQuickPreviewWorkerLayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

using namespace HtmlExportTest;

namespace {

// The ids of the script elements of a start page, in order.
QStringList ScriptIDs(const QString& page)
{
    QStringList ids;
    static const QRegularExpression element(QStringLiteral("<script id='([^']*)' type='application/xml'>"));
    for (auto it = element.globalMatch(page); it.hasNext();)
        ids.append(it.next().captured(1));
    return ids;
}

// A data block's text as the player reads it: every backslash that escapes
// the character after it is dropped.
QString PlayerUnescape(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        result += text.at(i);
    }
    return result;
}

// The text of the script element with that id, as the player reads it.
QString ScriptText(const QString& page, const QString& id)
{
    const QString open = QStringLiteral("<script id='%1' type='application/xml'>").arg(id);
    const qsizetype start = page.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    // The element ends at the first "</script" whatever its case, as HTML parsing has it.
    const qsizetype end = page.indexOf(QStringLiteral("</script"), from, Qt::CaseInsensitive);
    return PlayerUnescape(page.mid(from, end - from));
}

} // namespace

TEST(HtmlExport, PackageHoldsTheProjectPagesMastersAndPictures)
{
    TPackageFixture f;
    const auto entries = f.ExportZip();
    ASSERT_FALSE(entries.empty()) << f.Error.toStdString();
    EXPECT_EQ(f.Exporter.OutputPath(), f.Folder + QStringLiteral("/Shop prototype.zip"));

    for (const char* name : {"app/Main.xml", "app/VBX/" PageA ".xml", "app/VBX/" PageB ".xml",
                             "app/Master/" MasterM ".xml", "app/" PictureEntry, "app/VBX/x'><b>.xml",
                             "index.html", "js/config.js", "js/player.js", "css/player.css", "assets/logo.png"})
        EXPECT_TRUE(entries.count(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(entries.count(QStringLiteral("app/Main.vdk")));
    EXPECT_EQ(entries.at(QStringLiteral("app/" PictureEntry)), f.PictureBytes);

    // One element per page and master in the archive's order, the index as
    // "main"; an entry whose name is no page ID gets none.
    const QString page = QString::fromUtf8(entries.at(QStringLiteral("index.html")));
    EXPECT_EQ(ScriptIDs(page), (QStringList{"main", PageA, PageB, MasterM}));
    EXPECT_EQ(ScriptText(page, PageB), QString::fromUtf8(f.PageBXml));
    QString index = QString::fromUtf8(f.IndexXml);
    index.remove(QChar(0xFEFF));
    EXPECT_EQ(ScriptText(page, QStringLiteral("main")), index) << "without the byte order mark";

    // Every top-level component is one picture, and one more per state.
    const QJsonObject pictures = f.Manifest(page);
    const QJsonArray coms = pictures[PageA].toObject()["coms"].toArray();
    ASSERT_EQ(coms.size(), 4);
    QStringList ids;
    for (const QJsonValue& com : coms) {
        ids.append(com["id"].toString());
        for (const QJsonValue& path : com["states"].toObject())
            EXPECT_TRUE(entries.count(path.toString())) << path.toString().toStdString();
    }
    EXPECT_EQ(ids, (QStringList{"LINK", "HOVER", "INPUT", "HOSTILE"}));
    const QJsonObject hover = coms[1].toObject();
    EXPECT_EQ(hover["states"].toObject().keys(), (QStringList{"", "state_mouseOver"}));
    const QImage normal = f.PictureOf(entries, hover, QString());
    const QImage over = f.PictureOf(entries, hover, QStringLiteral("state_mouseOver"));
    EXPECT_EQ(normal.pixelColor(normal.rect().center()), QColor(0x33, 0x99, 0x33));
    EXPECT_EQ(over.pixelColor(over.rect().center()), QColor(0xCC, 0x33, 0x33));
    const QJsonObject input = coms[2].toObject()["input"].toObject();
    EXPECT_EQ(input["text"].toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(coms[0].toObject()["input"].isNull());
    EXPECT_TRUE(pictures.contains(MasterM));

    // A master instance shows the master's content.
    const QJsonArray comsB = pictures[PageB].toObject()["coms"].toArray();
    ASSERT_EQ(comsB.size(), 4);
    const QImage instance = f.PictureOf(entries, comsB[3].toObject(), QString());
    EXPECT_EQ(QRect(comsB[3]["px"].toInt(), comsB[3]["py"].toInt(), instance.width(), instance.height()),
              QRect(300, 200, 60, 20));
    EXPECT_EQ(instance.pixelColor(instance.rect().center()), QColor(0xCC, 0x33, 0x33));
    EXPECT_TRUE(f.Exporter.UnpaintedPages().isEmpty());
}

TEST(HtmlExport, ConfigurationIsTheDescriptorJson)
{
    TPackageFixture f;
    const auto entries = f.ExportZip();
    ASSERT_FALSE(entries.empty()) << f.Error.toStdString();
    const QString config = QString::fromUtf8(entries.at(QStringLiteral("js/config.js")));
    EXPECT_TRUE(config.contains(QStringLiteral("\nwindow.config=") + DescriptorJson + QLatin1Char('\n')));
    EXPECT_FALSE(config.contains(QStringLiteral("<!-- CONFIG -->")));

    for (const char* bad : {"", "[1,2]", "{\"logo\":", "window.alert(1)"}) {
        f.Options.ConfigJson = QString::fromUtf8(bad);
        EXPECT_TRUE(f.ExportZip().empty()) << bad;
        EXPECT_EQ(f.Error, QStringLiteral("The player configuration is no JSON object.")) << bad;
    }
}

TEST(HtmlExport, ProjectTextCannotEndItsScriptElement)
{
    // Escaping is undone exactly and leaves no "</" or "<!" behind.
    for (const char* text : {"</script><script>alert(1)</script>", "<!--<script>", "a\\/b \\\\ <\\/",
                             "</SCRIPT >", "plain <b> & text", "ends with <", "ends with \\"}) {
        const QString escaped = THtmlPackageText::EscapeScriptText(QString::fromUtf8(text));
        EXPECT_FALSE(escaped.contains(QStringLiteral("</"))) << text;
        EXPECT_FALSE(escaped.contains(QStringLiteral("<!"))) << text;
        EXPECT_EQ(PlayerUnescape(escaped), QString::fromUtf8(text)) << text;
    }
    for (const char* id : {"0F0E-aa_{x}", "11111111-1111-1111-1111-111111111111"})
        EXPECT_TRUE(THtmlPackageText::IsValidScriptID(QString::fromUtf8(id))) << id;
    for (const char* id : {"", "x'><b>", "a b", "main", "plv-pictures", "a/b", "\xC3\xA9"})
        EXPECT_FALSE(THtmlPackageText::IsValidScriptID(QString::fromUtf8(id))) << id;

    // The page whose text holds a closing script tag: the start page has no
    // element more than it should, and the manifest cannot end its own.
    TPackageFixture f;
    const auto entries = f.ExportZip();
    ASSERT_FALSE(entries.empty()) << f.Error.toStdString();
    const QString page = QString::fromUtf8(entries.at(QStringLiteral("index.html")));
    const QRegularExpression closing(QStringLiteral("</script"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_EQ(page.count(closing), 2 + 4 + 1) << "two of the template, four data blocks and the manifest";
    EXPECT_FALSE(page.contains(QStringLiteral("<!--<")));
    EXPECT_EQ(ScriptText(page, PageA), QString::fromUtf8(f.PageAXml));
    EXPECT_TRUE(f.Manifest(page)[PageA].toObject()["coms"].toArray()[2].toObject()["input"]
                        .toObject()["placeholder"].toString().contains(QStringLiteral("</script>")));
}

TEST(HtmlExport, EveryFileStaysInsideTheChosenFolder)
{
    const std::pair<const char*, const char*> names[] = {
        {"Shop", "Shop"},       {"../../evil", "_.._evil"}, {"a/b\\c", "a_b_c"}, {"tab\there", "tab_here"},
        {"...", "Prototype"},   {"", "Prototype"},          {"con:*?", "con___"}, {" x. ", "x"}};
    for (const auto& [title, expected] : names)
        EXPECT_EQ(THtmlPackageText::SafeFileName(QString::fromUtf8(title), QStringLiteral("Prototype")),
                  QString::fromUtf8(expected))
                << title;
    EXPECT_EQ(THtmlPackageText::SafeFileName(QString(300, QLatin1Char('n')), QString()).size(), 80);
    for (const char* name : {"a", "VBX/x.vbx", "VBX/"})
        EXPECT_TRUE(THtmlPackageText::IsSafeEntryName(QString::fromUtf8(name))) << name;
    for (const char* name : {"", "/etc/x", "../x", "a/../../x", "a\\..\\x", "C:x", "a//b", "./a", "a\nb"})
        EXPECT_FALSE(THtmlPackageText::IsSafeEntryName(QString::fromUtf8(name))) << name;

    // A hostile project name stays a file name inside the folder.
    TPackageFixture f;
    f.ProjectName = QStringLiteral("../../evil");
    ASSERT_FALSE(f.ExportZip().empty()) << f.Error.toStdString();
    EXPECT_EQ(QFileInfo(f.Exporter.OutputPath()).absolutePath(), QFileInfo(f.Folder).absoluteFilePath());
    EXPECT_EQ(f.FilesBeside(), QStringList{"_.._evil.zip"});
}

TEST(HtmlExport, FailedOrCancelledExportKeepsTheOlderPackage)
{
    TPackageFixture f;
    const QString target = f.Folder + QStringLiteral("/Shop prototype.zip");
    TestSupport::WriteAll(target, "older package");

    // An entry that would leave the folder when unpacked.
    f.ExtraEntries = {{QStringLiteral("../escape.vbx"), QByteArray("<vellup/>")}};
    EXPECT_TRUE(f.ExportZip().empty());
    EXPECT_EQ(f.Error, QStringLiteral("The project holds an entry with an unsafe name: ../escape.vbx"));
    EXPECT_EQ(TestSupport::ReadAll(target), QByteArray("older package"));

    // Cancelled half-way: neither success nor an error.
    f.ExtraEntries.clear();
    int calls = 0;
    f.Progress = [&](int done, int total) { return ++calls < 8 && done < total; };
    f.Error.clear();
    EXPECT_TRUE(f.ExportZip().empty());
    EXPECT_TRUE(f.Exporter.WasCancelled());
    EXPECT_TRUE(f.Error.isEmpty());
    EXPECT_EQ(TestSupport::ReadAll(target), QByteArray("older package"));
    EXPECT_EQ(f.FilesBeside(), QStringList{"Shop prototype.zip"}) << "no temporary file is left";

    // A missing template or icon is named.
    f.Progress = {};
    f.Exporter.SetTemplatePath(f.Folder + QStringLiteral("/none.zip"));
    EXPECT_TRUE(f.ExportZip().empty());
    EXPECT_EQ(f.Error, QStringLiteral("Template file cannot be found. Please reinstall Plotvane and try again."));
}

TEST(HtmlExport, UnpackedPackageReplacesFilesOneByOne)
{
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    const QString folder = f.Folder + QStringLiteral("/Shop prototype");
    QDir().mkpath(folder + QStringLiteral("/js"));
    TestSupport::WriteAll(folder + QStringLiteral("/js/config.js"), "old");
    TestSupport::WriteAll(folder + QStringLiteral("/mine.txt"), "kept");

    // Cancelled after pictures were painted: nothing of the new package is
    // in place and nothing is left beside the folder.
    int calls = 0;
    f.Progress = [&](int, int) { return ++calls < 8; };
    EXPECT_FALSE(f.Export());
    EXPECT_TRUE(f.Exporter.WasCancelled());
    EXPECT_EQ(TestSupport::ReadAll(folder + QStringLiteral("/js/config.js")), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pics")));
    EXPECT_EQ(f.FilesBeside(), QStringList{"Shop prototype"});
    f.Progress = {};

    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    EXPECT_EQ(f.FilesBeside(), QStringList{"Shop prototype"}) << "the staging folder is gone";
    EXPECT_EQ(f.Exporter.OutputPath(), folder);
    EXPECT_TRUE(TestSupport::ReadAll(folder + QStringLiteral("/js/config.js")).contains("window.config="));
    EXPECT_EQ(TestSupport::ReadAll(folder + QStringLiteral("/mine.txt")), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/app/VBX/" PageA ".xml")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/pics/" PageA "/0.png")));

    // A link inside the package's folder that leads out of it is not followed.
    const QString outside = TestSupport::NewTempFolder();
    QDir(folder + QStringLiteral("/js")).removeRecursively();
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/js")));
    EXPECT_FALSE(f.Export());
    EXPECT_TRUE(f.Error.contains(QStringLiteral("leads out of the target folder"))) << f.Error.toStdString();
    EXPECT_TRUE(QDir(outside).isEmpty());
}

// Pages are painted from their expanded documents; the colour behind a page
// is the page's own all the same, and a page without one stays white.
TEST(HtmlExport, PageKeepsItsBackgroundColour)
{
    TPackageFixture f;
    f.PageAXml.replace("<controls>", "<param><backgroundColor>4291572531</backgroundColor></param><controls>");
    const auto entries = f.ExportZip();
    ASSERT_FALSE(entries.empty()) << f.Error.toStdString();
    const QJsonObject pictures = f.Manifest(QString::fromUtf8(entries.at(QStringLiteral("index.html"))));
    EXPECT_EQ(pictures[PageA].toObject()["background"].toString(), QStringLiteral("#CC3333"));
    EXPECT_EQ(pictures[PageA].toObject()["coms"].toArray().size(), 4);
    EXPECT_EQ(pictures[PageB].toObject()["background"].toString(), QStringLiteral("#FFFFFF"));
}

TEST(HtmlExport, ComponentBeyondTheLongestSideKeepsThePartOnThePage)
{
    TComModels models;
    const THtmlPageRenderer renderer(QSize(400, 300), TVellPlatform::MtWeb);
    const THtmlPagePictures painted = renderer.Render(
            PageXml(QStringLiteral("P"),
                    R"(<control controlID="TALL" controlTypeID="Shape" x="10" y="-100" w="50" h="9000" zOrder="0"/>)"),
            QStringLiteral("P"));
    const QJsonObject tall = painted.Manifest["coms"].toArray()[0].toObject();
    EXPECT_EQ(tall["py"].toInt(), 0);
    EXPECT_EQ(tall["ph"].toInt(), 300);
    ASSERT_EQ(painted.Files.size(), 1u);
    EXPECT_EQ(QImage::fromData(painted.Files[0].Png, "PNG").height(), 300);
}

// A shadow falls outside its component: the component's picture takes it
// in, placed so that the component stays where it was, and shows it.
TEST(HtmlExport, AComponentsPictureTakesInItsShadow)
{
    TComModels models;
    const THtmlPageRenderer renderer(QSize(400, 300), TVellPlatform::MtWeb);
    const THtmlPagePictures painted = renderer.Render(
            PageXml(QStringLiteral("P"),
                    R"(<control controlID="S" controlTypeID="Shape" x="100" y="50" w="100" h="40" zOrder="0">)"
                    R"(<color>4294901760</color><borderVisible>False</borderVisible>)"
                    R"(<UseShadowEffect>True</UseShadowEffect><ShadowColor>4278190335</ShadowColor>)"
                    R"(<ShadowOffset>10</ShadowOffset><ShadowAngle>90</ShadowAngle><ShadowBlur>0.8</ShadowBlur>)"
                    R"(</control>)"),
            QStringLiteral("P"));
    const QJsonObject shape = painted.Manifest["coms"].toArray()[0].toObject();
    const QRect area(shape["px"].toInt(), shape["py"].toInt(), shape["pw"].toInt(), shape["ph"].toInt());
    // The shadow lies 10 below and spreads about 5 past its edges.
    EXPECT_TRUE(area.contains(QRect(96, 50, 108, 54))) << area.x() << "," << area.y() << " " << area.width() << "x"
                                                        << area.height();
    ASSERT_EQ(painted.Files.size(), 1u);
    const QImage picture = QImage::fromData(painted.Files[0].Png, "PNG");
    ASSERT_EQ(picture.size(), area.size());
    const QPoint origin = area.topLeft();
    EXPECT_EQ(picture.pixel(QPoint(150, 70) - origin), 0xFFFF0000u) << "the shape over its shadow";
    const QRgb below = picture.pixel(QPoint(150, 93) - origin);
    EXPECT_GT(qAlpha(below), 150);
    EXPECT_GT(qBlue(below), 220);
    EXPECT_LT(qRed(below), 30);
}

// A shape filling a pop-up's content casts its shadow past the content's
// edge: the content's picture takes the shadow in, and its offset from the
// content's corner keeps the shape where it was.
TEST(HtmlExport, APopupsContentPictureTakesInTheShadowsCastInIt)
{
    TComModels models;
    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(
            layer.RootGroup().CreateNewCom(QStringLiteral("PopupPanel"), QPointF(), false, QString()));
    ASSERT_TRUE(popup && popup->Content());
    popup->Content()->SetBounds(100, 60, 120, 50);
    TVellComponent* box = AsVellGroup(popup->Content())->CreateNewCom(QStringLiteral("Shape"), QPointF(), false, QString());
    ASSERT_NE(box, nullptr);
    box->SetBounds(0, 0, 120, 50);
    box->SetColor(0xFFFF0000);
    box->SetBorderVisible(false);
    // Blue, 10 straight down, at opacity 0.8.
    TRange offset(10, 0, 100, 1);
    TRange angle(90, 0, 360, 1);
    TRange opacity(0.8f, 0, 1, 0.1f);
    box->SetShadowColor(0xFF0000FF);
    box->SetShadowOffset(&offset);
    box->SetShadowAngle(&angle);
    box->SetShadowBlur(&opacity);
    box->SetUseShadowEffect(true);
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("control");
    popup->ComPropertyToXML(node);
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);

    const THtmlPageRenderer renderer(QSize(400, 300), TVellPlatform::MtWeb);
    const THtmlPagePictures painted =
            renderer.Render(PageXml(QStringLiteral("P"), QString::fromStdString(text.str())), QStringLiteral("P"));
    const QJsonObject content = painted.Manifest["popups"].toArray()[0].toObject()["content"].toObject();
    ASSERT_FALSE(content.isEmpty());
    QImage picture;
    for (const auto& file : painted.Files)
        if (file.Path == content["src"].toString())
            picture = QImage::fromData(file.Png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(content["pw"].toInt(), content["ph"].toInt()));
    // Where the player puts the content's own corner in the picture.
    const QPoint corner(-content["dx"].toInt(), -content["dy"].toInt());
    const auto at = [&](int x, int y) { return picture.pixel(corner + QPoint(x, y)); };
    EXPECT_EQ(at(0, 0), 0xFFFF0000u) << "the shape's corner stays at the content's";
    EXPECT_EQ(at(119, 49), 0xFFFF0000u);
    // The shadow's core, 10 deep under the whole width but its soft ends.
    int shadowed = 0;
    for (int y = 52; y <= 57; ++y)
        for (int x = 10; x < 110; ++x) {
            const QRgb c = picture.rect().contains(corner + QPoint(x, y)) ? at(x, y) : 0;
            shadowed += qAlpha(c) > 150 && qBlue(c) > 220 && qRed(c) < 30 ? 1 : 0;
        }
    EXPECT_EQ(shadowed, 6 * 100) << "the shadow under the content's edge";
}

// The player cannot paint: each colour the page's interactions set is
// painted at export time, once per component and colour, for a target named
// by ID and for one that is the interaction's own component; a colour that
// is no number gets no picture.
TEST(HtmlExport, ColoursSetByInteractionsGetPicturesOfTheirOwn)
{
    TComModels models;
    const THtmlPageRenderer renderer(QSize(400, 300), TVellPlatform::MtWeb);
    const auto command = [](const char* name, const char* value) {
        return QStringLiteral(R"(<command name="%1" isChecked="True"><param name="ToValue" value="%2"/></command>)")
                .arg(QLatin1String(name), QLatin1String(value));
    };
    const QString targets =
            QStringLiteral(R"(<target targetID="S" isChecked="True">%1%2%3</target>)")
                    .arg(command("Set Color", "4291559424"), command("Set Color", "4291559424"),
                         command("Set Color", "red"))
            + QStringLiteral(R"(<target targetID="T" IsNeedReplaceAsSelfID="True" isChecked="True">%1</target>)")
                      .arg(command("Set Text Color", "4291559424"));
    const THtmlPagePictures painted = renderer.Render(
            PageXml(QStringLiteral("P"),
                    QStringLiteral(R"(<control controlID="S" controlTypeID="Shape" x="10" y="10" w="50" h="50" )"
                                   R"(zOrder="0"><color>4281558732</color></control>)"
                                   R"(<control controlID="T" controlTypeID="Label" x="100" y="10" w="80" h="24" )"
                                   R"(zOrder="1"><text>Hello</text><interactiveData><entry><events><event )"
                                   R"(eventType="atClick"><behaviour>%1</behaviour></event></events></entry>)"
                                   R"(</interactiveData></control>)")
                            .arg(targets)),
            QStringLiteral("P"));
    const QJsonArray coms = painted.Manifest["coms"].toArray();
    ASSERT_EQ(coms.size(), 2);
    const QJsonObject shape = coms[0].toObject()["states"].toObject();
    const QJsonObject label = coms[1].toObject()["states"].toObject();
    EXPECT_EQ(shape.keys(), QStringList({QString(), QStringLiteral("Color=4291559424")}));
    EXPECT_EQ(label.keys(), QStringList({QString(), QStringLiteral("TextColor=4291559424")}));
    std::map<QString, QImage> pictures;
    for (const THtmlPictureFile& file : painted.Files)
        pictures[file.Path] = QImage::fromData(file.Png, "PNG");
    const QImage red = pictures[shape["Color=4291559424"].toString()];
    const QImage blue = pictures[shape[""].toString()];
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.pixel(25, 25), 0xFFCC0000u);
    EXPECT_NE(blue.pixel(25, 25), 0xFFCC0000u) << "the component itself keeps its colour";
    EXPECT_GT(TestSupport::MatchingCount(pictures[label["TextColor=4291559424"].toString()], QRect(0, 0, 80, 24),
                                         [](QRgb c) { return qRed(c) > 0xB0 && qGreen(c) < 0x40 && qAlpha(c) > 0x80; }),
              10);
}

// A stack panel's items and a scroll view's places are pictures too: one for
// each item or place a command of the page names, painted with it shown (the
// view's content moved as run mode moves it); an item the panel does not
// have gets none.
TEST(HtmlExport, SwitchedPanelsAndScrolledViewsGetPicturesOfTheirOwn)
{
    TComModels models;
    QString controls;
    {
        TVellQuickPreviewWorkerLayer layer;
        layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
        TVellRootGroup& root = layer.RootGroup();
        auto* stack = dynamic_cast<TVellStackPanel*>(root.CreateNewCom("StackPanel", {10, 10}, false, QString()));
        auto* view = dynamic_cast<TVellScrollView*>(root.CreateNewCom("ScrollView", {200, 10}, false, QString()));
        ASSERT_TRUE(stack && view && view->ContentPanel());
        stack->SetSize(QSizeF(120, 80));
        TVellScrollView* second = stack->AppendItem();
        ASSERT_NE(second, nullptr);
        second->SetColor(0xFFCC0000);
        stack->SetItemIndex(0);
        view->SetSize(QSizeF(120, 100));
        view->ContentPanel()->SetSize(QSizeF(120, 400));
        TVellComponent* low = view->ContentPanel()->CreateNewCom("Shape", {0, 330}, false, QString());
        ASSERT_NE(low, nullptr);
        low->SetSize(QSizeF(120, 60));
        low->SetColor(0xFF0000CC);
        controls = TVellGroup::ElementText(stack) + TVellGroup::ElementText(view);
        const auto command = [](const char* name, const char* param, const char* value) {
            return QStringLiteral(R"(<command name="%1" isChecked="True"><param name="%2" value="%3"/></command>)")
                    .arg(QLatin1String(name), QLatin1String(param), QLatin1String(value));
        };
        controls += QStringLiteral(R"(<control controlID="GO" controlTypeID="Shape" x="10" y="200" w="40" h="40" )"
                                   R"(zOrder="9"><interactiveData><entry><events><event eventType="atClick"><behaviour>)"
                                   R"(<target targetID="%1" isChecked="True">%3%4%6</target>)"
                                   R"(<target targetID="%2" isChecked="True">%5</target>)"
                                   R"(</behaviour></event></events></entry></interactiveData></control>)")
                            .arg(stack->ID(), view->ID(), command("Switch Stack Panel", "SelecedIndex", "1"),
                                 command("Switch Stack Panel", "SelecedIndex", "7"),
                                 command("Scroll Position", "ScrollTo", "2"),
                                 command("Switch Stack Panel", "SelecedIndex", "0"));
    }
    const THtmlPageRenderer renderer(QSize(400, 300), TVellPlatform::MtWeb);
    const THtmlPagePictures painted = renderer.Render(PageXml(QStringLiteral("P"), controls), QStringLiteral("P"));
    std::map<QString, QImage> pictures;
    for (const THtmlPictureFile& file : painted.Files)
        pictures[file.Path] = QImage::fromData(file.Png, "PNG");
    const QJsonArray coms = painted.Manifest["coms"].toArray();
    ASSERT_GE(coms.size(), 2);
    const QJsonObject stack = coms[0].toObject()["states"].toObject();
    const QJsonObject view = coms[1].toObject()["states"].toObject();
    EXPECT_EQ(stack.keys(), QStringList({QString(), QStringLiteral("Switch=0"), QStringLiteral("Switch=1")}));
    EXPECT_EQ(view.keys(), QStringList({QString(), QStringLiteral("Scroll=2")}));
    const auto red = [](QRgb c) { return qRed(c) > 0xB0 && qGreen(c) < 0x40 && qBlue(c) < 0x40; };
    const auto blue = [](QRgb c) { return qBlue(c) > 0xB0 && qRed(c) < 0x40 && qGreen(c) < 0x40; };
    const QRect inside(20, 20, 80, 40);
    // Each item's picture shows that item: one of the two is the red one.
    const bool redFirst = TestSupport::MatchingCount(pictures[stack["Switch=0"].toString()], inside, red) > 80 * 40 / 2;
    const bool redSecond = TestSupport::MatchingCount(pictures[stack["Switch=1"].toString()], inside, red) > 80 * 40 / 2;
    EXPECT_NE(redFirst, redSecond);
    const QRect lower(10, 50, 100, 40);
    EXPECT_LT(TestSupport::MatchingCount(pictures[view[""].toString()], lower, blue), 10);
    EXPECT_GT(TestSupport::MatchingCount(pictures[view["Scroll=2"].toString()], lower, blue), 100 * 40 / 2);
}

// Keys name a component inside the top-level one before the change; a bar
// inside a text is no such name. Changes of different groups combine, one
// of a group at most; too many combinations are not painted at all.
TEST(HtmlExport, PictureChangesCombineAcrossGroupsOnly)
{
    struct TCase {
        const char* Key;
        const char* Inner;
        const char* Group;
    };
    for (const TCase& c : {TCase{"Color=1", "", "Color"}, TCase{"IN|Color=1", "IN", "IN|Color"},
                           TCase{"Text=a|b", "", "Text"}, TCase{"IN|Text=a|b=c", "IN", "IN|Text"}}) {
        EXPECT_EQ(THtmlPictureChanges::InnerID(QLatin1String(c.Key)), QLatin1String(c.Inner)) << c.Key;
        EXPECT_EQ(THtmlPictureChanges::Group(QLatin1String(c.Key)), QLatin1String(c.Group)) << c.Key;
    }
    EXPECT_EQ(THtmlPictureChanges::Change(QStringLiteral("IN|Text=a|b")), QStringLiteral("Text=a|b"));
    EXPECT_FALSE(THtmlPictureChanges::CanPrefix(QStringLiteral("A=B")));

    using Sets = QList<QStringList>;
    EXPECT_EQ(THtmlPictureChanges::Combinations({"Color=1", "Color=2"}), Sets()) << "one colour at a time";
    EXPECT_EQ(THtmlPictureChanges::Combinations({"Color=1", "Text=x", "Color=2"}),
              Sets({{"Color=1", "Text=x"}, {"Color=2", "Text=x"}}));
    EXPECT_EQ(THtmlPictureChanges::Combinations({"Color=1", "Text=x", "IN|Color=3"}).size(), 4);
    QStringList many;
    for (int i = 0; i < 6; ++i)
        many << QStringLiteral("Color=%1").arg(i) << QStringLiteral("Text=%1").arg(i);
    EXPECT_TRUE(THtmlPictureChanges::Combinations(many).isEmpty()) << "36 pairs are too many";
}

// A colour set on a shape inside a group gets a picture of the group with
// it; a label given both a colour and a text gets a picture with both.
TEST(HtmlExport, ChangesInsideGroupsAndTogetherGetPicturesOfTheirOwn)
{
    TComModels models;
    const THtmlPageRenderer renderer(QSize(400, 300), TVellPlatform::MtWeb);
    const auto command = [](const char* name, const char* value) {
        return QStringLiteral(R"(<command name="%1" isChecked="True"><param name="ToValue" value="%2"/></command>)")
                .arg(QLatin1String(name), QLatin1String(value));
    };
    const QString targets =
            QStringLiteral(R"(<target targetID="IN" isChecked="True">%1</target>)")
                    .arg(command("Set Color", "4291559424"))
            + QStringLiteral(R"(<target targetID="T" isChecked="True">%1%2</target>)")
                      .arg(command("Set Color", "4278242304"), command("Set Text", "Changed"));
    const THtmlPagePictures painted = renderer.Render(
            PageXml(QStringLiteral("P"),
                    QStringLiteral(R"(<control controlID="G" controlTypeID="__group__" x="10" y="10" w="100" h="50" )"
                                   R"(zOrder="0"><groupChildrenDescriptors><control controlID="IN" )"
                                   R"(controlTypeID="Shape" x="0" y="0" w="100" h="50" zOrder="0"><color>4281558732)"
                                   R"(</color></control></groupChildrenDescriptors></control>)"
                                   R"(<control controlID="T" controlTypeID="Label" x="150" y="10" w="120" h="24" )"
                                   R"(zOrder="1"><text>Hello</text><interactiveData><entry><events><event )"
                                   R"(eventType="atClick"><behaviour>%1</behaviour></event></events></entry>)"
                                   R"(</interactiveData></control>)")
                            .arg(targets)),
            QStringLiteral("P"));
    const QJsonArray coms = painted.Manifest["coms"].toArray();
    ASSERT_EQ(coms.size(), 2);
    std::map<QString, QImage> pictures;
    for (const THtmlPictureFile& file : painted.Files)
        pictures[file.Path] = QImage::fromData(file.Png, "PNG");
    const QJsonObject group = coms[0].toObject()["states"].toObject();
    ASSERT_EQ(group.keys(), QStringList({QString(), QStringLiteral("IN|Color=4291559424")}));
    EXPECT_EQ(pictures[group["IN|Color=4291559424"].toString()].pixel(50, 25), 0xFFCC0000u);
    EXPECT_NE(pictures[group[""].toString()].pixel(50, 25), 0xFFCC0000u);

    const QJsonObject label = coms[1].toObject();
    const QJsonArray combined = label["combined"].toArray();
    ASSERT_EQ(combined.size(), 1);
    EXPECT_EQ(combined[0].toObject()["keys"].toArray(),
              QJsonArray({QStringLiteral("Color=4278242304"), QStringLiteral("Text=Changed")}));
    const QJsonObject states = label["states"].toObject();
    const QImage both = pictures[combined[0].toObject()["src"].toString()];
    const QImage coloured = pictures[states["Color=4278242304"].toString()];
    const QImage retexted = pictures[states["Text=Changed"].toString()];
    ASSERT_FALSE(both.isNull());
    // The green of the colour, and the text's new shape: it differs from
    // each picture of one change.
    EXPECT_EQ(both.pixel(2, 2), coloured.pixel(2, 2));
    EXPECT_NE(both, coloured);
    EXPECT_NE(both.pixel(2, 2), retexted.pixel(2, 2));
}
