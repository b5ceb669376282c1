// A project made on another computer: pages with every kind whose fonts are
// families not installed here. Opened through the document, drawn and
// written back, every page keeps what the file says, element by element:
// a missing family is drawn with the fallback but stored as written. The
// table below lists each change that reading and writing may still make,
// with why.
#include "GroupTestWorker.h"
#include "KindProjectRoundTrip.h"
#include "KindSamples.h"
#include "KindTestSupport.h"
#include "LayoutKindSamples.h"
#include "MarkKindSamples.h"

#include "base/utils/UGlobalTypes.h"
#include "model/document/DocumentTestSupport.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QBuffer>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string_view>

using namespace KindTest;

// Named, so that nothing here meets a neighbour's names in a unity batch.
namespace ForeignFileTest {

using namespace KindRoundTrip;

// The font of every text on the other computer: a family this machine
// lacks (the tests run with the DejaVu families only), with the names and
// weight that computer stored for it.
void UseForeignFonts(pugi::xml_node root)
{
    for (pugi::xpath_node found : root.select_nodes(".//font")) {
        pugi::xml_node font = found.node();
        auto set = [&font](const char* name, const char* value) {
            if (!font.attribute(name))
                font.append_attribute(name);
            font.attribute(name).set_value(value);
        };
        set("family", "Arial");
        set("displayName", "Arial+Regular");
        set("postScript", "ArialMT");
        set("weightStyle", "Regular");
        set("weight", "400");
    }
}

// The "control" elements of a page as written on the other computer.
QString ForeignControls(const TKindFamilyPage& family)
{
    TKindPage samples;
    const QString controls = ControlsInColumns(family.Build(samples), FamilyPageHeight);
    pugi::xml_document doc;
    const QByteArray bytes = controls.toUtf8();
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    UseForeignFonts(doc);
    std::ostringstream inner;
    for (pugi::xml_node control : doc.document_element().children())
        control.print(inner, "", pugi::format_raw);
    return QString::fromStdString(inner.str());
}

// One difference between an element as read and as written, named by the
// kind it belongs to and the path below its "control" element.
struct TDifference {
    QString Kind;
    QString Path;
    QString Read;
    QString Written;
};

QString Describe(const TDifference& d)
{
    return QStringLiteral("%1 %2: \"%3\" -> \"%4\"").arg(d.Kind, d.Path, d.Read, d.Written);
}

void CompareElements(const QString& kind, const QString& path, pugi::xml_node read, pugi::xml_node written,
                     QList<TDifference>& out);

void CompareChildren(const QString& kind, const QString& path, pugi::xml_node read, pugi::xml_node written,
                     QList<TDifference>& out)
{
    pugi::xml_node a = read.first_child(), b = written.first_child();
    for (; a || b; a = a.next_sibling(), b = b.next_sibling()) {
        if (a && b && a.type() == pugi::node_pcdata && b.type() == pugi::node_pcdata) {
            if (QString::fromUtf8(a.value()) != QString::fromUtf8(b.value()))
                out.append({kind, path + "/text()", QString::fromUtf8(a.value()), QString::fromUtf8(b.value())});
            continue;
        }
        const QString name = QString::fromUtf8(a ? a.name() : b.name());
        if (!a || !b || std::strcmp(a.name(), b.name()) != 0) {
            out.append({kind, path + "/" + name, a ? QString::fromUtf8(a.name()) : "<none>",
                        b ? QString::fromUtf8(b.name()) : "<none>"});
            return; // the rest is shifted; one entry says enough
        }
        CompareElements(kind, path + "/" + name, a, b, out);
    }
}

void CompareElements(const QString& kind, const QString& path, pugi::xml_node read, pugi::xml_node written,
                     QList<TDifference>& out)
{
    if (std::strcmp(read.name(), "control") == 0 && std::strcmp(written.name(), "control") == 0) {
        const QString inner = QString::fromUtf8(read.attribute("controlTypeID").value());
        for (pugi::xml_attribute attr : read.attributes())
            if (QString::fromUtf8(attr.value()) != QString::fromUtf8(written.attribute(attr.name()).value()))
                out.append({inner, "@" + QString::fromUtf8(attr.name()), attr.value(),
                            written.attribute(attr.name()).value()});
        for (pugi::xml_attribute attr : written.attributes())
            if (!read.attribute(attr.name()))
                out.append({inner, "@" + QString::fromUtf8(attr.name()), "<none>", attr.value()});
        CompareChildren(inner, QString(), read, written, out);
        return;
    }
    for (pugi::xml_attribute attr : read.attributes())
        if (QString::fromUtf8(attr.value()) != QString::fromUtf8(written.attribute(attr.name()).value()))
            out.append({kind, path + "@" + attr.name(), attr.value(), written.attribute(attr.name()).value()});
    for (pugi::xml_attribute attr : written.attributes())
        if (!read.attribute(attr.name()))
            out.append({kind, path + "@" + attr.name(), "<none>", attr.value()});
    CompareChildren(kind, path, read, written, out);
}

QList<TDifference> Differences(const QString& read, const QString& written)
{
    pugi::xml_document a, b;
    const QByteArray ra = read.toUtf8(), wb = written.toUtf8();
    a.load_buffer(ra.constData(), size_t(ra.size()));
    b.load_buffer(wb.constData(), size_t(wb.size()));
    QList<TDifference> out;
    CompareChildren(QStringLiteral("page"), QString(), a.document_element(), b.document_element(), out);
    return out;
}

// The changes that reading and writing a page may make, each with the
// reason it is made; anything else is a fault.
struct TNormalisation {
    const char* Kind; // a type id, or "*" for every kind
    const char* Path;
    const char* Why;
};

const TNormalisation Normalisations[] = {
    // Auto-size kinds measure their text when shown on the editing canvas,
    // with the font drawn here: the fallback, for a family not installed.
    {"Label", "@w", "auto-size measure of the text with the font drawn here"},
    {"Label", "@h", "auto-size measure of the text with the font drawn here"},
    {"CheckBox", "@w", "auto-size measure of the caption with the font drawn here"},
    {"CheckBox", "@h", "auto-size measure of the caption with the font drawn here"},
    // "selectedIndex" is read through its setter, which stores -1 while the
    // text has no items; -1 is not the default 0, so it is written.
    {"*", "/selectedIndex", "read through the setter: -1 without items, then written"},
    // A combo box gives the parts it is made of its family; a family set on a
    // text is no longer the page's default family.
    {"TextInput", "/font@useDefaultFontFamily", "the family of the combo box it is part of"},
    {"List", "/font@useDefaultFontFamily", "the family of the combo box it is part of"},
    // The check box URL-encodes a space as "+", which reads back the same.
    {"CheckBox", "/text/text()", "space URL-encoded as +"},
};

bool IsListed(const TDifference& d)
{
    for (const TNormalisation& n : Normalisations)
        if ((QLatin1String(n.Kind) == QLatin1String("*") || d.Kind == QLatin1String(n.Kind)) &&
            d.Path == QLatin1String(n.Path) && *n.Path)
            return true;
    return false;
}

class ForeignFileRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    }
    void TearDown() override { TProjectManagerFactory::FreeCurrentFactory(); }
};

} // namespace ForeignFileTest

using namespace ForeignFileTest;

TEST_F(ForeignFileRoundTripTest, EveryKindKeepsWhatTheFileSaysWithFontsNotInstalledHere)
{
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Arial")))
        << "the fonts of the other computer must be missing here";
    TVellDocument doc;
    doc.ProjectParam().Title = QStringLiteral("Foreign");
    doc.MainModule()->SetTitle(QStringLiteral("Foreign"));
    doc.ProjectParam().Params.VellPlatform = TVellPlatform::MtDesktop;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(1200, FamilyPageHeight);
    QMap<QString, QString> stored;
    for (const TKindFamilyPage& family : KindFamilyPages) {
        TVellPage* page = doc.AddPage(doc.MainModule(), QString::fromUtf8(family.Title));
        SetContent(page, ForeignControls(family));
        stored.insert(page->ID(), GroupTest::TFakeGroupWorker::Text(page->AbstractPageDocument()->ControlsData()));
        // The picture kinds write no text and so no font; they still travel.
        if (std::string_view(family.Title) != "Picture kinds")
            ASSERT_TRUE(stored.value(page->ID()).contains("family=\"Arial\"")) << family.Title;
    }

    std::unique_ptr<TVellDocument> reopened = OpenProject(SaveProject(doc), QStringLiteral("Foreign"));
    QStringList unlisted, listed;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        TVellPage* page = reopened->FindPageByID(it.key());
        ASSERT_NE(page, nullptr);
        const QString read = GroupTest::TFakeGroupWorker::Text(page->AbstractPageDocument()->ControlsData());
        const QString written = DrawAndWriteBack(read);
        for (const TDifference& d : Differences(it.value(), written))
            (IsListed(d) ? listed : unlisted) << page->Title() + ": " + Describe(d);
    }
    for (const QString& line : listed)
        std::printf("normalised: %s\n", qPrintable(line));
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join('\n').toStdString();
}

// Written by hand as the Part's writer writes these kinds on a computer with
// Arial: sizes as that computer measured them, no "lineSpacing" element (an
// older file), bold set in the font and in the styles.
TEST_F(ForeignFileRoundTripTest, HandWrittenTextKindsKeepTheirFontsSizesAndElements)
{
    const QString font = R"(<font family="Arial" displayName="Arial+Bold" postScript="Arial-BoldMT" )"
                         R"(weightStyle="Bold" weight="700" isBold="True" isItalic="False"/>)";
    const QString page =
        "<controls>"
        R"(<control controlID="L1" controlTypeID="Label" x="10" y="10" w="37" h="17" zOrder="0">)" + font +
        R"(<text>Hello</text><textStyles>[fsBold]</textStyles></control>)"
        R"(<control controlID="C1" controlTypeID="CheckBox" x="10" y="40" w="93" h="18" zOrder="1">)" + font +
        R"(<text>Remember%20me</text><textStyles>[fsBold]</textStyles></control>)"
        R"(<control controlID="B1" controlTypeID="Button" x="10" y="70" w="100" h="30" zOrder="2">)" + font +
        R"(<text>OK</text><textStyles>[fsBold]</textStyles></control>)"
        "</controls>";
    QStringList unlisted, listed;
    for (const TDifference& d : Differences(page, DrawAndWriteBack(page)))
        (IsListed(d) ? listed : unlisted) << Describe(d);
    for (const QString& line : listed)
        std::printf("normalised: %s\n", qPrintable(line));
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join('\n').toStdString();
}
