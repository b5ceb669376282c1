/*
 * Builds a project archive from the byte arrays held in a fixture, runs the exporter on it and
 * reads the result back for checking. The documents are ordinary members, and each export writes
 * the archive again, so a test changes them first and then calls Export or ExportZip. ExportZip
 * returns the entries by name; Manifest takes the picture list out of a start page, and PictureOf
 * follows a name from that list back into the entries. The component models are shared through
 * ComModelManager, so the lifetimes of two fixtures must not overlap: the first one destroyed
 * would clear the models for the other.
 */
#pragma once
// A small project for the HTML package: page A with a linked shape, a shape
// that changes colour under the mouse and hides the label when clicked, a
// text input and a label whose text tries to end its script element; page B
// (in a folder) that links back, to a web address and to a script address,
// and holds an instance of the master; a picture; and an entry whose name is
// no page ID. The project is written as an archive and exported into a fresh
// folder.
#include "common/TestSupport.h"
#include "model/components/core/UVellComModels.h"
#include "model/htmlexport/UHtmlExporter.h"
#include "model/document/UZipFileEx.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>
#include <utility>
#include <vector>

namespace HtmlExportTest {

// These are macros and not constants because the texts below rely on the compiler joining
// neighbouring string literals, both inside the XML and in entry names such as "VBX/" PageA
// ".vbx".
#define PageA "AAAAAAAA-0000-0000-0000-00000000000A"
#define PageB "BBBBBBBB-0000-0000-0000-00000000000B"
#define MasterM "CCCCCCCC-0000-0000-0000-00000000000C"
#define PictureEntry "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/41FA08C7.png"

// The player configuration with every Boolean off, both strings empty and a
// transparent black background.
inline const QString DescriptorJson = QStringLiteral(
        R"({"logo":"","background":"#000000","shell":"","showControlPanel":false,"iOSGuide":false,)"
        R"("alwaysShowLinks":false,"hoverShowLinks":false,"hoverShowRemarks":false,"showComments":false,)"
        R"("showQRCode":false,"hintLinks":false,"scrollRemarks":false,"isShowAllPageNode":false,)"
        R"("isShowPreviewTools":false,"showRemarkFlag":false})");

inline QByteArray PageXml(const QString& id, const QString& controls)
{
    // Both places are filled by one call to arg, which does not scan the inserted text again.
    // Percent sequences in the controls, such as the %3C in page A's placeholder, therefore come
    // through unchanged.
    return QStringLiteral(R"(<vellup version="5.0" minAllowVersion="5.0" ID="%1" platform="MtWeb" )"
                          R"(measureW="400" measureH="300"><controls>%2</controls></vellup>)")
            .arg(id, controls)
            .toUtf8();
}

// The component models the painter needs, as the program loads them.
struct TComModels {
    TComModels()
    {
        // Old models are cleared before the skin is chosen, and Load comes last because it works
        // with the skin set by Init.
        ComModelManager().Clear();
        ComModelManager().Init(TVellComponentSkinType::McWireframe);
        ComModelManager().Load();
    }
    ~TComModels()
    {
        // Leaves no wireframe models behind for tests that run later in the same process; nothing
        // is loaded for the McNone skin here.
        ComModelManager().Clear();
        ComModelManager().Init(TVellComponentSkinType::McNone);
    }
};

struct TPackageFixture {
    // Declared first so that the models are loaded before the exporter is constructed and cleared
    // only after it is destroyed.
    TComModels Models;
    QString Folder = TestSupport::NewTempFolder();
    // The source archive gets a folder of its own, so that FilesBeside lists only what the export
    // left in Folder.
    QString SourceFolder = TestSupport::NewTempFolder();
    QString ProjectName = QStringLiteral("Shop prototype");
    THtmlExportOptions Options{DescriptorJson, QString(), true};
    THtmlExporter Exporter;
    THtmlExporter::TProgress Progress;
    std::vector<std::pair<QString, QByteArray>> ExtraEntries;
    QString Error;

    // The byte order mark stands in an ordinary literal because raw literals do not interpret
    // escapes. The x delimiter is needed wherever the text contains a bracket followed by a quote,
    // as in pageSize="(400,300)", which would end a plain raw literal. The folder is listed as a
    // page here, but WriteSource adds no entry for it.
    QByteArray IndexXml =
            "\xEF\xBB\xBF"
            R"(<project version="2.9" name="Shop" ID="ABCDEF01-2345-6789-ABCD-EF0123456789"><params>)"
            R"x(<projectParam version="2.9" minAllowVersion="2.9" platform="MtWeb" pageSize="(400,300)"/></params>)x"
            R"(<pages><page name="Home &amp; &lt;b&gt;" ID=")" PageA R"(" isfolder="False" isshownode="True"/>)"
            R"(<page name="Folder" ID="FFFFFFFF-0000-0000-0000-00000000000F" isfolder="True" isshownode="True">)"
            R"(<page name="Detail" ID=")" PageB R"(" isfolder="False" isshownode="True"/></page></pages>)"
            R"(<masters><master name="Header" ID=")" MasterM R"("/></masters></project>)";
    // HOVER's click command finds its label by the control ID HOSTILE, so the two must be renamed
    // together. Markup reaches the page in two ways: percent-encoded in the placeholder and as
    // CDATA in the label. Each script sets window.pwned to a different number, 1 for the label, 2
    // for the placeholder and 3 for the link on page B, so a test can tell which one ran.
    QByteArray PageAXml = PageXml(
            PageA,
            R"(<control controlID="LINK" controlTypeID="Shape" x="20" y="20" w="160" h="80" zOrder="0">)"
            R"(<color>4281558732</color><links eventType="AtClick" animate="AmNone" animateAutoDelay="0" )"
            R"(animateDuration="500"><link targetPageID=")" PageB R"(" linkType="ltPageLink" )"
            R"x(isApplyIncludePage="False" title="Next"><area shape="0" alt="" ID="L1" coords="(0,0,160,80)"/>)x"
            R"(</link></links></control>)"
            R"(<control controlID="HOVER" controlTypeID="Shape" x="200" y="20" w="120" h="80" zOrder="1">)"
            R"(<color>4281571635</color><states><state propName="Color" stateType="state_mouseOver" )"
            R"(isChecked="True" value="4291572531" varType="20"/></states>)"
            R"x(<interactiveData><entry title="Hide"><area shape="0" alt="" ID="E1" coords="(0,0,120,80)"/>)x"
            R"(<events title=""><event eventType="atClick" isChecked="True"><behaviour title="" isChecked="True" )"
            R"(isWait="False" isLoop="False" execMode="emParallel"><target targetID="HOSTILE" isChecked="True" )"
            R"(isAutoRecovery="False" isLoop="False" execMode="emSequence"><command name="Change Visibility" )"
            R"(isChecked="True" descrition=""><param name="Value" value="1" varType="3" description=""/>)"
            R"(</command></target></behaviour></event></events></entry></interactiveData></control>)"
            R"(<control controlID="INPUT" controlTypeID="TextInput" x="20" y="150" w="200" h="32" zOrder="2">)"
            R"(<text>Ann</text><canInput>True</canInput>)"
            R"(<placeHolder>%3C%2Fscript%3E%3Cscript%3Ewindow.pwned%3D2%3C%2Fscript%3E</placeHolder></control>)"
            R"(<control controlID="HOSTILE" controlTypeID="Label" x="20" y="220" w="300" h="24" zOrder="3">)"
            R"(<text><![CDATA[</script><script>window.pwned=1</script><!--]]></text></control>)");
    // The way back is the command:back target and not page A's ID. The master instance is tied to
    // its content through masterID, which must match the name of the entry written under Master/.
    QByteArray PageBXml = PageXml(
            PageB,
            R"(<control controlID="BACK" controlTypeID="Shape" x="20" y="20" w="100" h="40" zOrder="0">)"
            R"(<color>4288256409</color><links eventType="AtClick" animate="AmNone" animateDuration="500">)"
            R"(<link targetPageID="command:back" linkType="ltPageLink" isApplyIncludePage="False" title="Back">)"
            R"x(<area shape="0" alt="" ID="L2" coords="(0,0,100,40)"/></link></links></control>)x"
            R"x(<control controlID="WEB" controlTypeID="Shape" x="140" y="20" w="60" h="40" zOrder="1">)x"
            R"x(<links><link targetPageID="https://example.com/x"><area coords="(0,0,60,40)"/></link></links>)x"
            R"x(</control><control controlID="EVIL" controlTypeID="Shape" x="220" y="20" w="60" h="40" zOrder="2">)x"
            R"x(<links><link targetPageID="javascript:window.pwned=3"><area coords="(0,0,60,40)"/></link></links>)x"
            R"x(</control>)x"
            R"(<control controlID="MI" controlTypeID="Master" masterID=")" MasterM R"(" x="300" y="200" w="60" )"
            R"(h="20" zOrder="3"/>)");
    // The shape sits inside a group, so its picture depends on the walk through
    // groupChildrenDescriptors. Group, shape and the instance on page B share the size 60 x 20, so
    // no scaling comes into play.
    QByteArray MasterXml =
            R"(<master><controls><control controlID="MG" controlTypeID="__group__" x="0" y="0" w="60" h="20">)"
            R"(<groupChildrenDescriptors><control controlID="MM" controlTypeID="Shape" x="0" y="0" w="60" h="20" )"
            R"(zOrder="0"><color>4291572531</color></control></groupChildrenDescriptors></control></controls></master>)";
    QByteArray PictureBytes = QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
            "1f15c4890000000d49444154789c6360f8cf0000020101001dc2b6e40000000049454e44ae426082");

    QString WriteSource()
    {
        const QString path = SourceFolder + QStringLiteral("/Shop.vd");
        // A second export in the same test must start from an empty archive and not from the
        // entries of the previous run.
        QFile::remove(path);
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmWrite);
        zip.Add(IndexXml, QStringLiteral("Main.vdk"));
        zip.Add(QByteArray(), QStringLiteral("VBX/"));
        zip.Add(PageAXml, QStringLiteral("VBX/" PageA ".vbx"));
        zip.Add(PageBXml, QStringLiteral("VBX/" PageB ".vbx"));
        // The quote and angle brackets in this name would break out of an attribute if they were
        // copied into a page unescaped.
        zip.Add(PageXml(QStringLiteral("x"), QString()), QStringLiteral("VBX/x'><b>.vbx"));
        zip.Add(MasterXml, QStringLiteral("Master/" MasterM ".vbx"));
        zip.Add(PictureBytes, QStringLiteral(PictureEntry));
        // Extra entries go in after the fixed ones, in the order the test added them.
        for (const auto& [name, bytes] : ExtraEntries)
            zip.Add(bytes, name);
        // The archive has to be complete on disk before the path is returned, because Export
        // passes it straight to the exporter.
        zip.Close();
        return path;
    }

    bool Export()
    {
        // Error is passed by address, so a test can look at it after a false result; ExportZip
        // shows a failure only as an empty map.
        return Exporter.Export(WriteSource(), ProjectName, Folder, Options, Progress, &Error);
    }

    // The entries of the exported zip; empty when the export failed.
    std::map<QString, QByteArray> ExportZip()
    {
        std::map<QString, QByteArray> entries;
        if (!Export())
            return entries;
        TZipFileEx zip;
        zip.Open(Exporter.OutputPath(), TZipMode::zmRead);
        // The map sorts by name, so the order inside the zip is lost, and if a name occurred twice
        // only the later content would remain.
        for (int i = 0; i < zip.FileCount(); ++i)
            entries[zip.GetFileName(i)] = zip.Read(i);
        return entries;
    }

    // The pictures' manifest of a start page.
    static QJsonObject Manifest(const QString& page)
    {
        // The match is lazy and ends at the first closing script tag, so the JSON must not contain
        // that tag literally. The dot also has to match line breaks, or a manifest spread over
        // several lines would not be found.
        static const QRegularExpression element(
                QStringLiteral("<script id='plv-pictures' type='application/json'>(.*?)</script>"),
                QRegularExpression::DotMatchesEverythingOption);
        // Without a match the captured text is empty and the result is an empty object, not an
        // error.
        return QJsonDocument::fromJson(element.match(page).captured(1).toUtf8()).object();
    }

    static QImage PictureOf(const std::map<QString, QByteArray>& entries, const QJsonObject& com, const QString& state)
    {
        // com is one component's object from the manifest, whose states map a state name to an
        // entry name. A state that is missing or names no entry gives a null image, which a test
        // should check before it reads pixels.
        const auto it = entries.find(com[QStringLiteral("states")].toObject()[state].toString());
        return it == entries.end() ? QImage() : QImage::fromData(it->second, "PNG");
    }

    QStringList FilesBeside() const
    {
        // Hidden files are included so that leftovers of an export show up too, and sorting by
        // name makes the list comparable with a fixed one. Subfolders are listed but not entered.
        return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace HtmlExportTest
