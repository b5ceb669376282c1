// The player in a real browser: headless Chromium opens the unpacked package
// from disk and is driven through its DevTools pipe by drive_player.py. The
// tests skip where Chromium is not installed.
#include "HtmlExportFixture.h"

#include "model/flowchart/UVellComCreator.h"
#include "model/flowchart/UVellQuickPreviewWorkerLayer.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "TestPaths.h"
#include "common/InteractionsRegistration.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <sstream>

using namespace HtmlExportTest;

namespace {

// Looks the names up on the PATH in order, so a chromium binary wins over google-chrome when both
// are installed. An empty string means that none was found; the tests check for it first and turn
// it into a skip, before they export anything.
QString FindChromium()
{
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Runs the steps in Chromium on the page; the results in order.
QJsonArray Drive(const QString& chromium, const QString& startPage, const QJsonArray& steps)
{
    QProcess process;
    // The steps travel to the script as one compact JSON argument, and the page as a file URL. The
    // 400 and 300 are the page size that the layers in these tests load and that the shot steps
    // ask for, so changing it here means changing it there, together with the click coordinates
    // and expected places.
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(PLV_SOURCE_DIR "/tests/model/htmlexport/drive_player.py"), chromium,
                   QUrl::fromLocalFile(startPage).toString(), QStringLiteral("400"), QStringLiteral("300"),
                   QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact))});
    // The 60 seconds cover the whole run, browser start and page waits included. The call also
    // returns false when python could not be started, so that case is reported by the same
    // message.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // kill() only sends the request, so the second wait lets the process really end before the
        // QProcess object is destroyed at the return.
        process.waitForFinished();
        ADD_FAILURE() << "Chromium did not finish";
        return {};
    }
    // Only standard output is read and it must be one JSON object. Anything that doesn't parse
    // gives an empty object and so an empty result array, which the callers' size assertions then
    // report.
    const QJsonObject reply = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    if (reply.contains(QStringLiteral("error")))
        ADD_FAILURE() << reply[QStringLiteral("error")].toString().toStdString();
    // An error in the reply marks the test as failed but doesn't stop it here, since ADD_FAILURE
    // goes on. Results that came with the error are still returned, and the size assertion in the
    // caller decides whether the checks can go on.
    return reply[QStringLiteral("results")].toArray();
}

// Builds one step for Drive: the operation under "op" and the parameters beside it in the same
// object. Values are QJsonValue, so coordinates stay numbers and expressions stay strings. A
// parameter that was itself named "op" would replace the operation.
QJsonObject Step(const char* op, std::initializer_list<std::pair<const char*, QJsonValue>> params = {})
{
    QJsonObject step{{"op", QString::fromLatin1(op)}};
    for (const auto& [name, value] : params)
        step[QString::fromLatin1(name)] = value;
    return step;
}

// The page as the editor paints it in run mode, without decorations.
QImage DesktopPicture(const QByteArray& pageXml)
{
    pugi::xml_document document;
    document.load_buffer(pageXml.constData(), size_t(pageXml.size()));
    TVellQuickPreviewWorkerLayer layer;
    // The size and platform are loaded before the components are made, so that they are created on
    // a page like the exported one: 400 x 300 and web.
    layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
    QList<TVellComponent*> created;
    layer.RootGroup().CreateComItemsByXMLNode(document.document_element().child("controls"), &created,
                                              QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    // The created list, filled by the call above, is what makes this pass possible: the components
    // are stilled one by one before the layer paints, so the order of the two steps matters.
    for (TVellComponent* com : created)
        MakePictureStill(*com);
    return layer.PaintPicture();
}

} // namespace

// Drives one browser session through the fixture's own two pages: first paint, hover, click,
// typing, page link, addresses and the way back. The steps build on each other, since the page
// keeps its state between them, so a step that is moved or removed changes what the later ones
// see.
TEST(HtmlPlayer, PlaysThePackageInChromium)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    // Without the zip the package stays a folder, which gives the browser an index.html to open
    // and lets the tests read exported pictures and the manifest from disk.
    f.Options.IsCompressZip = false;
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    const QString shot = f.SourceFolder + QStringLiteral("/page-a.png");
    // JavaScript fragments kept as strings, to be joined into larger expressions. They are
    // evaluated in the page when their step runs, so they find the element as it is at that
    // moment.
    const QString input = QStringLiteral("document.querySelector('.plv-input')");
    const QString hoverImg = QStringLiteral("document.querySelector('[data-com=HOVER] img')");
    // Drive gives one result for each step, so the checks below address results by position. The
    // click on the text input is step 11, the typing step 12, and results[13] is the value read
    // afterwards. Inserting or removing a step shifts the later indices and the expected size with
    // them.
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}),
             Step("wait", {{"expr", "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)"}}),
             Step("shot", {{"file", shot}, {"w", 400}, {"h", 300}}),
             Step("eval", {{"expr", "JSON.stringify(window.config)"}}),
             Step("eval", {{"expr", "typeof window.pwned + ' ' + document.title"}}),
             // A state: the hover picture while the mouse is over the shape.
             Step("move", {{"x", 260}, {"y", 60}}),
             Step("eval", {{"expr", hoverImg + ".getAttribute('src')"}}),
             Step("move", {{"x", 390}, {"y", 290}}),
             Step("eval", {{"expr", hoverImg + ".getAttribute('src')"}}),
             // An interaction: clicking the shape hides the label.
             Step("click", {{"x", 260}, {"y", 60}}),
             Step("eval", {{"expr", "getComputedStyle(document.querySelector('[data-com=HOSTILE]')).display"}}),
             // Typing into the text input.
             Step("click", {{"x", 200}, {"y", 166}}),
             Step("type", {{"text", "Bob"}}),
             Step("eval", {{"expr", input + ".value + ' ' + (document.activeElement === " + input + ")"}}),
             // The page link, then the way back.
             Step("click", {{"x", 100}, {"y", 60}}),
             Step("wait", {{"expr", "document.body.dataset.page === '" PageB "' && document.title"}}),
             Step("eval", {{"expr", "document.querySelectorAll('.plv-page').length"}}),
             // Addresses: a web one opens, a script one is refused.
             Step("eval", {{"expr", "window.opened = []; window.open = u => { window.opened.push(u); }; true"}}),
             Step("click", {{"x", 170}, {"y", 40}}),
             Step("click", {{"x", 250}, {"y", 40}}),
             Step("eval", {{"expr", "window.opened.join() + '|' + typeof window.pwned + '|' + "
                                    "document.querySelector('.plv-toast').textContent"}}),
             Step("click", {{"x", 70}, {"y", 40}}),
             Step("wait", {{"expr", "document.body.dataset.page === '" PageA "'"}}),
             // "Show toolbar" is not ticked: no tool bar over the page.
             Step("eval", {{"expr", "document.getElementById('plv-tools') === null"}})});
    // Checked before the indexed reads: a run that broke off early would otherwise show up as a
    // string of misleading mismatches, because reading past the end of a const QJsonArray gives an
    // undefined value.
    ASSERT_EQ(results.size(), 24);
    EXPECT_EQ(results[0].toString(), QStringLiteral(PageA));
    EXPECT_EQ(results[3].toString(), DescriptorJson);
    // typeof gives "undefined" as long as nothing in the page has set window.pwned. The title
    // comes back with its ampersand and <b> as plain characters, neither shown as entities nor
    // taken as markup.
    EXPECT_EQ(results[4].toString(), QStringLiteral("undefined Home & <b>")) << "project texts stay text";
    // The picture under the mouse at (260, 60) has its own file, 1_1.png. After the move to (390,
    // 290), away from the shape, results[8] must be the normal 1.png again, so both entering and
    // leaving are covered.
    EXPECT_EQ(results[6].toString(), QStringLiteral("pics/" PageA "/1_1.png"));
    EXPECT_EQ(results[8].toString(), QStringLiteral("pics/" PageA "/1.png"));
    EXPECT_EQ(results[10].toString(), QStringLiteral("none"));
    // The field already holds "Ann" and the typed "Bob" lands behind it, which also shows that the
    // click put the caret at the end. The "true" is the comparison with document.activeElement, so
    // the focus is still in the field.
    EXPECT_EQ(results[13].toString(), QStringLiteral("AnnBob true"));
    // In JavaScript && gives its last operand when those before it are true. The wait therefore
    // ends on page B and hands back the document title, which makes one step check both.
    EXPECT_EQ(results[15].toString(), QStringLiteral("Detail"));
    // One page element is left after the link was followed, so the player doesn't pile page B on
    // top of page A.
    EXPECT_EQ(results[16].toInt(), 1);
    // Step 17 replaces window.open with a recorder before the two address clicks, so no real
    // window opens. The joined list holds just the web address, typeof shows that the script
    // address did not run, and the toast text is what the user sees for the refused one.
    EXPECT_EQ(results[20].toString(), QStringLiteral("https://example.com/x|undefined|Target page doesn't exist. "
                                                     "Please check if it has been deleted."));
    EXPECT_TRUE(results[22].toBool());
    EXPECT_TRUE(results[23].toBool());

    // The browser shows what the editor paints.
    const QImage browser = QImage(shot).convertToFormat(QImage::Format_ARGB32);
    // The screenshot was the third step, taken before the first mouse move, so it shows the
    // freshly loaded page. The desktop side paints the same page XML that was exported. Both
    // images are brought to one pixel format before they are compared.
    const QImage desktop = DesktopPicture(f.PageAXml).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(browser.size(), desktop.size());
    TestSupport::SaveImageForReview(browser, QStringLiteral("html-player-browser"));
    TestSupport::SaveImageForReview(desktop, QStringLiteral("html-player-desktop"));
    // On 400 x 300 = 120,000 pixels the limit of 0.005 allows fewer than 600 differing ones, which
    // leaves room for small rendering differences at edges and in text but not for a missing or
    // shifted component.
    EXPECT_LT(TestSupport::DifferingShare(browser, desktop, 16), 0.005);
    // Not a blank page on both sides: the linked shape's blue is there.
    EXPECT_GT(TestSupport::MatchingCount(browser, QRect(20, 20, 160, 80),
                                         [](QRgb c) { return qBlue(c) > 0xB0 && qRed(c) < 0x60; }),
              160 * 80 / 2);
}

namespace {

// Writes one command element with its parameters in the given order. The names and values go into
// the XML as they are, so a caller must pass them already escaped, as the "After &amp; more" of a
// later test does. An empty list gives a command without parameters, as Terminate is used here.
QString Command(const char* name, std::initializer_list<std::pair<const char*, const char*>> params)
{
    QString xml = QStringLiteral(R"(<command name="%1" isChecked="True" descrition="">)").arg(QLatin1String(name));
    for (const auto& [param, value] : params)
        xml += QStringLiteral(R"(<param name="%1" value="%2" varType="3" description=""/>)")
                       .arg(QLatin1String(param), QLatin1String(value));
    return xml + QStringLiteral("</command>");
}

QString Target(const char* id, const char* execMode, const QString& commands, bool recovers = false)
{
    // The four texts go in through a single arg() call, which replaces the markers together. A
    // percent sign followed by a digit inside the commands is therefore not taken for a marker.
    // The %4 stands before %2 in the text, but the numbers decide, not the order of appearance.
    return QStringLiteral(R"(<target targetID="%1" isChecked="True" isAutoRecovery="%4" isLoop="False" )"
                          R"(execMode="%2">%3</target>)")
            .arg(QLatin1String(id), QLatin1String(execMode), commands,
                 recovers ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

// A behaviour in sequence: the box moves, then after its delay is resized,
// and only then does the dot hide; a second click while it runs starts
// nothing. The box recovers: the next run undoes the resize and the move,
// in that order, the delay now between them. A third run is stopped by
// another component's Terminate before the resize.
TEST(HtmlPlayer, RunsABehavioursCommandsInOrderWithTheirDelays)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    // With these values a run takes about 700 ms: the move from 0 to 200, the delay until 500, the
    // resize until 700. The limits checked below follow from this timeline, so a changed duration
    // or delay needs new limits. The last argument sets isAutoRecovery, which makes the next run
    // undo this one.
    const QString box = Target("BOX", "emSequence",
                               Command("Move", {{"MoveMode", "0"}, {"ByX", "50"}, {"ByY", "0"}, {"AniDuration", "200"}})
                                       + Command("Resize", {{"ResizeDirection", "0"},
                                                            {"ValueMode", "1"},
                                                            {"ValueFromCurrent", "True"},
                                                            {"ToWidth", "60"},
                                                            {"ToHeight", "30"},
                                                            {"Delay", "300"},
                                                            {"AniDuration", "200"}}),
                               true);
    const QString dot = Target("DOT", "emSequence", Command("Change Visibility", {{"Value", "1"}}));
    // 4291559424 is 0xFFCC0000, an opaque red written as decimal ARGB. The PAINT shape starts as
    // 4281558732, which is 0xFF3366CC, a blue, so the centre pixel checked at the end can tell the
    // two apart.
    const QString paint = Target("PAINT", "emSequence", Command("Set Color", {{"ToValue", "4291559424"}}));
    // GO holds the three targets as %1 to %3 in one sequential behaviour, so the dot and the paint
    // come after the box is done. STOP holds %4, a Terminate aimed at the box and not at GO. Its
    // shape lies away from the others so that the two clicks can't be mistaken for each other.
    f.PageAXml = PageXml(
            QStringLiteral(PageA),
            QStringLiteral(R"(<control controlID="GO" controlTypeID="Shape" x="20" y="20" w="100" h="60" zOrder="0">)"
                           R"x(<interactiveData><entry title="Go"><area shape="0" alt="" ID="E1" coords="(0,0,100,60)"/>)x"
                           R"(<events title=""><event eventType="atClick" isChecked="True"><behaviour title="" )"
                           R"(isChecked="True" isWait="False" isLoop="False" execMode="emSequence">%1%2%3</behaviour>)"
                           R"(</event></events></entry></interactiveData></control>)"
                           R"(<control controlID="BOX" controlTypeID="Shape" x="20" y="150" w="100" h="60" zOrder="1"/>)"
                           R"(<control controlID="DOT" controlTypeID="Shape" x="200" y="150" w="40" h="40" zOrder="2"/>)"
                           R"(<control controlID="PAINT" controlTypeID="Shape" x="260" y="150" w="40" h="40" zOrder="3">)"
                           R"(<color>4281558732</color></control>)"
                           R"(<control controlID="STOP" controlTypeID="Shape" x="330" y="20" w="50" h="40" zOrder="4">)"
                           R"x(<interactiveData><entry title="Stop"><area shape="0" alt="" ID="E2" coords="(0,0,50,40)"/>)x"
                           R"(<events title=""><event eventType="atClick" isChecked="True"><behaviour title="" )"
                           R"(isChecked="True" isWait="False" isLoop="False" execMode="emSequence">%4</behaviour>)"
                           R"(</event></events></entry></interactiveData></control>)")
                    .arg(box, dot, paint, Target("BOX", "emSequence", Command("Terminate", {})))
                    .toUtf8());
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    const QString dotShown = QStringLiteral("getComputedStyle(document.querySelector('[data-com=DOT]')).display");
    // Values such as l0, w0 and t0 are kept on window, because later steps run in the same page
    // and compare with them. A wait is tried until its expression is true, and the "x &&
    // performance.now() - t0" form then gives the elapsed time. Expressions such as "window.t3 =
    // window.t3 || performance.now()" note the start on the first try only, so the wait becomes a
    // pause of a given length.
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}),
             Step("eval", {{"expr", "window.box = document.querySelector('[data-com=BOX]'); "
                                    "window.l0 = box.offsetLeft; window.w0 = box.offsetWidth; true"}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("eval", {{"expr", "window.t0 = performance.now(); " + dotShown}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("wait", {{"expr", "box.style.width === (w0 - 40) + 'px' && performance.now() - t0"}}),
             Step("eval", {{"expr", dotShown}}),
             Step("wait", {{"expr", dotShown + " === 'none' && performance.now() - t0"}}),
             Step("wait", {{"expr", "box.offsetWidth === w0 - 40 && (box.offsetLeft - l0)"}}),
             Step("eval", {{"expr", "document.querySelector('[data-com=PAINT] img').getAttribute('src')"}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("eval", {{"expr", "window.t1 = performance.now(); true"}}),
             Step("wait", {{"expr", "box.offsetWidth === w0 && box.offsetLeft === l0 && performance.now() - t1"}}),
             Step("wait", {{"expr", "(window.t3 = window.t3 || performance.now()) && performance.now() - t3 > 300"}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("click", {{"x", 355}, {"y", 40}}),
             Step("wait", {{"expr", "(window.t2 = window.t2 || performance.now()) && performance.now() - t2 > 900 && "
                                    "(box.offsetWidth === w0) + ' ' + (box.offsetLeft > l0)"}})});
    ASSERT_EQ(results.size(), 17);
    EXPECT_EQ(results[3].toString(), QStringLiteral("block")) << "the dot waits for the box";
    // style.width takes the final value when the resize starts, while the dot is still shown;
    // offsetWidth follows as the animation plays. This time should thus be near 200 + 300 = 500
    // ms. t0 is noted just after the click, so the measured time comes out a little shorter, and
    // the limit of 400 allows for that.
    const double resized = results[5].toDouble();
    EXPECT_GT(resized, 400) << "the move's 200 ms and the resize's 300 ms delay come first";
    EXPECT_EQ(results[6].toString(), QStringLiteral("block")) << "the dot waits for the resize to play";
    // The resize plays for 200 ms after its width is set, and the dot hides only then. The limit
    // of 150 leaves some slack for the moment at which the waits look.
    EXPECT_GT(results[7].toDouble(), resized + 150);
    // The wait asks for the resized width first and gives the offset only then, so this is the
    // move's full ByX of 50 and not a value read half-way.
    EXPECT_EQ(results[8].toInt(), 50) << "moved once: the second click started nothing";
    // Undoing the resize, the delay and undoing the move add up to 700 ms; the limit is 600
    // because t1 is noted only after the click has returned.
    EXPECT_GT(results[12].toDouble(), 600) << "undone: 200 ms, the 300 ms delay, 200 ms";
    // The stop click follows the start click at once, long before the resize would begin at 500
    // ms. After 900 ms an unstopped run would have been finished, so the unchanged width shows
    // that the resize did not come, and the larger offsetLeft shows that the move had begun.
    EXPECT_EQ(results[16].toString(), QStringLiteral("true true")) << "started, then stopped before the resize";
    // The new colour shows through a picture painted with it at export time.
    const QImage painted(f.Exporter.OutputPath() + QLatin1Char('/') + results[9].toString());
    // results[9] is the src attribute, a path relative to the package, so joining it to the output
    // folder gives the file. A null image means that the player points to a picture that was not
    // exported or can't be read.
    ASSERT_FALSE(painted.isNull()) << results[9].toString().toStdString();
    // The centre is read because it lies clear of the border and its smoothed edges. The wanted
    // 0xCC in red is above 0xB0, while the shape's first colour has just 0x33 there.
    const QRgb centre = painted.pixel(painted.width() / 2, painted.height() / 2);
    EXPECT_TRUE(qRed(centre) > 0xB0 && qGreen(centre) < 0x40 && qBlue(centre) < 0x40) << std::hex << centre;
}

// Turning, scaling and a new text: one click turns a bar a quarter about its
// centre, doubles a box from its top-left corner and gives a label a new
// text, which shows through a picture painted with it at export time. The
// player shows link areas and, under the mouse, remarks as text, when its
// configuration asks for them.
TEST(HtmlPlayer, TurnsScalesAndRetextsAsRunModeDoes)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    // replace() leaves the text as it is when the flag isn't found in exactly this spelling. The
    // checks on the remark and on the link area's shadow would then fail, as both need their flag
    // set to true.
    f.Options.ConfigJson = QString(DescriptorJson)
                                   .replace(QStringLiteral(R"("alwaysShowLinks":false)"),
                                            QStringLiteral(R"("alwaysShowLinks":true)"))
                                   .replace(QStringLiteral(R"("hoverShowRemarks":false)"),
                                            QStringLiteral(R"("hoverShowRemarks":true)"));
    // No delay or duration is given, and the boxes are read right after the click without a wait.
    // Adding one here would need a wait before those reads. The ampersand in the new text is
    // escaped because Command puts values into the XML unchanged.
    const QString targets =
            Target("SPIN", "emSequence",
                   Command("Rotate", {{"RotateDirection", "0"}, {"ValueMode", "1"}, {"ToAngle", "90"},
                                      {"CenterMode", "4"}, {"ValueFromCurrent", "True"}}))
            + Target("GROW", "emSequence",
                     Command("Scale", {{"ScaleDirection", "1"}, {"ValueMode", "1"}, {"ToScaleX", "2"},
                                       {"ToScaleY", "2"}, {"ValueFromCurrent", "True"}}))
            + Target("TEXT", "emSequence", Command("Set Text", {{"ToValue", "After &amp; more"}}));
    // The remark is stored percent-encoded, and %20, %3C and %2F also look like arg() markers. The
    // single arg() call replaces only the lowest number, %1, so they survive. A second arg() on
    // this string would replace the %2 of %2F and damage the remark.
    f.PageAXml = PageXml(
            QStringLiteral(PageA),
            QStringLiteral(R"(<control controlID="GO" controlTypeID="Shape" x="20" y="20" w="100" h="60" zOrder="0">)"
                           R"x(<interactiveData><entry title="Go"><area shape="0" alt="" ID="E1" coords="(0,0,100,60)"/>)x"
                           R"(<events title=""><event eventType="atClick" isChecked="True"><behaviour title="" )"
                           R"(isChecked="True" isWait="False" isLoop="False" execMode="emParallel">%1</behaviour>)"
                           R"(</event></events></entry></interactiveData></control>)"
                           R"(<control controlID="SPIN" controlTypeID="Shape" x="200" y="100" w="80" h="20" zOrder="1">)"
                           R"(<remarkText>Turns%20%3Cb%3Ea%3C%2Fb%3E</remarkText></control>)"
                           R"(<control controlID="GROW" controlTypeID="Shape" x="20" y="120" w="50" h="30" zOrder="2">)"
                           R"(<links eventType="AtClick"><link targetPageID=")" PageB R"(" linkType="ltPageLink">)"
                           R"x(<area coords="(0,0,50,30)"/></link></links></control>)x"
                           R"(<control controlID="TEXT" controlTypeID="Label" x="200" y="220" w="150" h="24" zOrder="3">)"
                           R"(<text>Before</text></control>)")
                    .arg(targets)
                    .toUtf8());
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    // Gives an expression that reads "left top width height" as rounded numbers.
    // getBoundingClientRect includes CSS transforms, so a turned or scaled element is measured as
    // it appears on the screen, which offsetWidth would not show.
    const auto box = [](const char* id) {
        return QStringLiteral("(r => [r.left, r.top, r.width, r.height].map(Math.round).join(' '))("
                              "document.querySelector('[data-com=%1]').getBoundingClientRect())")
                .arg(QLatin1String(id));
    };
    const QString textImg = QStringLiteral("document.querySelector('[data-com=TEXT] img').getAttribute('src')");
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}),
             Step("eval", {{"expr", box("SPIN")}}),
             Step("eval", {{"expr", box("GROW")}}),
             Step("eval", {{"expr", textImg}}),
             Step("move", {{"x", 240}, {"y", 110}}),
             Step("eval", {{"expr", "document.querySelector('.plv-remark').textContent"}}),
             Step("eval", {{"expr", "getComputedStyle(document.querySelector('.plv-hot[data-link]')).boxShadow"}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("eval", {{"expr", box("SPIN")}}),
             Step("eval", {{"expr", box("GROW")}}),
             Step("eval", {{"expr", textImg}})});
    ASSERT_EQ(results.size(), 11);
    // textContent leaves out tags that were parsed as markup, so the result would be "Turns a" if
    // the remark had been inserted as HTML. The visible <b> shows that it was set as text.
    EXPECT_EQ(results[5].toString(), QStringLiteral("Turns <b>a</b>"));
    EXPECT_NE(results[6].toString(), QStringLiteral("none")) << "the link area shows";
    // Turns the "left top width height" string back into numbers. A step that gave something else
    // leads to a list of another length, or to zeros, which the size assertions and comparisons
    // below catch.
    const auto numbers = [](const QJsonValue& value) {
        QList<int> list;
        for (const QString& part : value.toString().split(QLatin1Char(' ')))
            list << part.toInt();
        return list;
    };
    const QList<int> bar = numbers(results[1]);
    const QList<int> turned = numbers(results[8]);
    ASSERT_EQ(bar.size(), 4);
    ASSERT_EQ(turned.size(), 4);
    // By the numbers of the page the bar is 80 x 20 at (200, 100), with its centre at (240, 110).
    // A quarter turn about the centre makes it 20 x 80 at (230, 70). The tolerance of 1 absorbs
    // the rounding in the page.
    EXPECT_NEAR(turned[2], bar[3], 1) << "width and height swap";
    EXPECT_NEAR(turned[3], bar[2], 1);
    EXPECT_NEAR(turned[0] + turned[2] / 2.0, bar[0] + bar[2] / 2.0, 1) << "about the centre";
    EXPECT_NEAR(turned[1] + turned[3] / 2.0, bar[1] + bar[3] / 2.0, 1);
    const QList<int> small = numbers(results[2]);
    const QList<int> grown = numbers(results[9]);
    // The box of 50 x 30 at (20, 120) becomes 100 x 60 with the corner unmoved; scaled about its
    // centre it would start at (-5, 105) instead. The tolerances are wider than for the bar
    // because doubling a rounded size doubles its rounding error too.
    EXPECT_NEAR(grown[0], small[0], 2) << "from the top-left corner";
    EXPECT_NEAR(grown[1], small[1], 2);
    EXPECT_NEAR(grown[2], 2 * small[2], 3);
    EXPECT_NEAR(grown[3], 2 * small[3], 3);
    // Checked apart from the manifest comparison below: the label must have left the picture it
    // started with, not merely show one that the manifest knows.
    EXPECT_NE(results[10].toString(), results[3].toString());
    // The new picture is the label painted with the new text.
    QFile start(f.Exporter.OutputPath() + QStringLiteral("/index.html"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    // The manifest is read out of the exported index.html. The components stand in it in page
    // order, so index 3 is the fourth control, TEXT. Adding a control before it on the page means
    // changing this index.
    const QJsonObject label = f.Manifest(QString::fromUtf8(start.readAll()))[PageA]
                                      .toObject()[QStringLiteral("coms")]
                                      .toArray()[3]
                                      .toObject();
    // The key joins the changed property and its value, with the text in its plain form: the &amp;
    // of the page XML is a bare ampersand here.
    EXPECT_EQ(label[QStringLiteral("states")].toObject()[QStringLiteral("Text=After & more")].toString(),
              results[10].toString());
}

namespace {

// A pop-up container as the editor stores it, its content a red box at the
// given place; ID answers the container's ID.
QString PopupControl(TVellQuickPreviewWorkerLayer& layer, const QRectF& content, TPopupPanelPositionPolicy policy,
                     TPopupPanelCloseByClickMode close, bool background, QString* id,
                     const std::function<void(TVellPopupPanelBase&)>& adjust = {},
                     const QString& kind = QStringLiteral("PopupPanel"))
{
    // Creates the panel on the caller's layer, and so in its page size and platform. When the kind
    // is no pop-up or has no content, the function returns an empty string and leaves *id
    // untouched. A caller that starts with an empty id can therefore tell failure by it.
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(layer.RootGroup().CreateNewCom(kind, QPointF(), false, QString()));
    if (!popup || !popup->Content())
        return {};
    popup->Content()->SetBounds(float(content.x()), float(content.y()), float(content.width()),
                                float(content.height()));
    TVellGroup* inside = AsVellGroup(popup->Content());
    TVellComponent* box = inside ? inside->CreateNewCom(QStringLiteral("Shape"), QPointF(), false, QString()) : nullptr;
    if (!box)
        return {};
    // The box is placed relative to the content, so (0, 0) with the content's own size fills it
    // completely. Any pixel read inside the content then shows the box's colour.
    box->SetBounds(0, 0, float(content.width()), float(content.height()));
    box->SetColor(0xFFCC2222);
    popup->SetIsShowBackground(background);
    popup->SetPositionPolicy(policy);
    // Set on every panel, but the place below the opener is expected only of the one with
    // ppSourceCom; those placed on the screen or freely are expected elsewhere.
    popup->SetPositionComMode(TPopupPositoinComMode::pcBottom);
    popup->SetCloseByClickMode(close);
    // Runs after the common settings and before the panel is written out, so a test can override a
    // setting or read the finished content, and its changes are part of the XML.
    if (adjust)
        adjust(*popup);
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("control");
    popup->ComPropertyToXML(node);
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    *id = popup->ID();
    // The panel is written as a lone control element without added line breaks, ready to be pasted
    // into PageXml beside hand-written controls. The ID returned through id is the one in that
    // XML, which commands and page selectors must use.
    return QString::fromStdString(text.str());
}

// A shape whose click opens the pop-up.
QString Opener(const char* id, const QRect& r, const QString& popup, int z)
{
    // The arg() calls fill the markers in ascending order, so their order must follow the numbers.
    // Width and height are used twice, which makes the click area cover the whole shape. The
    // target comes last, so nothing in its text can be taken for a marker that is still open. Its
    // Value of 0 asks for opening, not switching.
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="Shape" x="%2" y="%3" w="%4" h="%5" zOrder="%6">)"
                          R"x(<interactiveData><entry title="Open"><area shape="0" alt="" ID="E%1" )x"
                          R"x(coords="(0,0,%4,%5)"/><events title=""><event eventType="atClick" isChecked="True">)x"
                          R"(<behaviour title="" isChecked="True" isWait="False" isLoop="False" execMode="emSequence">)"
                          R"(%7</behaviour></event></events></entry></interactiveData></control>)")
            .arg(QLatin1String(id))
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(z)
            .arg(Target(popup.toUtf8().constData(), "emSequence", Command("Popup State Change", {{"Value", "0"}})));
}

} // namespace

// Pop-ups: a click opens one centred on the screen over its dimming
// background; a click in its content leaves it open, one outside closes it.
// Another, without a background, opens below its opener and closes by a
// click anywhere, while that click still reaches the page beneath.
TEST(HtmlPlayer, OpensPopupsWhereRunModeDoesAndClosesThemByClick)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
    QString centred, below;
    // Both contents are stored at places that differ from where they must appear. The first lies
    // at (10, 10) and belongs at the middle of the screen, the second at (250, 200) and belongs
    // under its opener. A player that just used the stored place would fail both checks.
    const QString popups =
            PopupControl(layer, QRectF(10, 10, 120, 80), TPopupPanelPositionPolicy::ppScreenFix,
                         TPopupPanelCloseByClickMode::cmClickOutSizeArea, true, &centred)
            + PopupControl(layer, QRectF(250, 200, 100, 50), TPopupPanelPositionPolicy::ppSourceCom,
                           TPopupPanelCloseByClickMode::cmClickAllArea, false, &below);
    ASSERT_FALSE(centred.isEmpty());
    ASSERT_FALSE(below.isEmpty());
    f.PageAXml = PageXml(QStringLiteral(PageA), Opener("ONE", QRect(20, 20, 100, 60), centred, 0)
                                                        + Opener("TWO", QRect(250, 20, 100, 40), below, 1) + popups);
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    const auto shown = [](const QString& id) {
        return QStringLiteral("getComputedStyle(document.querySelector('[data-popup=\"%1\"]')).display").arg(id);
    };
    const auto box = [](const QString& id) {
        return QStringLiteral("(r => [r.left, r.top, r.width, r.height].map(Math.round).join(' '))("
                              "document.querySelector('[data-popup=\"%1\"] .plv-popup-content').getBoundingClientRect())")
                .arg(id);
    };
    const QString shot = f.SourceFolder + QStringLiteral("/popup.png");
    // Before the box is read and the shot is taken, a wait lets the pictures load and the opening
    // animation end; otherwise a half-grown pop-up could be measured.
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}),
             Step("eval", {{"expr", shown(centred) + " + ' ' + " + shown(below)}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("wait", {{"expr", "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) && "
                                    "document.getAnimations().length === 0"}}),
             Step("eval", {{"expr", box(centred)}}),
             Step("shot", {{"file", shot}, {"w", 400}, {"h", 300}}),
             Step("click", {{"x", 200}, {"y", 150}}),
             Step("eval", {{"expr", shown(centred)}}),
             Step("click", {{"x", 30}, {"y", 280}}),
             Step("eval", {{"expr", shown(centred)}}),
             Step("click", {{"x", 300}, {"y", 40}}),
             Step("eval", {{"expr", box(below)}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("eval", {{"expr", shown(below) + " + ' ' + " + shown(centred)}})});
    ASSERT_EQ(results.size(), 14);
    EXPECT_EQ(results[1].toString(), QStringLiteral("none none")) << "closed until a command opens them";
    // (400 - 120) / 2 = 140 and (300 - 80) / 2 = 110, with the size unchanged.
    EXPECT_EQ(results[4].toString(), QStringLiteral("140 110 120 80")) << "centred on the 400 x 300 screen";
    // The click at (200, 150) falls within the content, which spans 140 to 260 across and 110 to
    // 190 down. The next one at (30, 280) is outside it and also clear of both openers, so closing
    // is the only effect to be seen.
    EXPECT_EQ(results[7].toString(), QStringLiteral("block")) << "a click in the content keeps it open";
    EXPECT_EQ(results[9].toString(), QStringLiteral("none")) << "a click outside closes it";
    // The opener TWO covers y 20 to 60, so the content starts at 60. Its left edge is the opener's
    // 250, and both are 100 wide.
    EXPECT_EQ(results[11].toString(), QStringLiteral("250 60 100 50")) << "below its opener";
    // The last click at (70, 50) hits the opener ONE while the second pop-up is open. That pop-up
    // has no background to hold the click back, so one click does both things.
    EXPECT_EQ(results[13].toString(), QStringLiteral("none block"))
            << "the click closed one pop-up and still opened the other";

    // What the browser shows: the red content over the dimmed page.
    const QImage browser = QImage(shot).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(browser.size(), QSize(400, 300));
    TestSupport::SaveImageForReview(browser, QStringLiteral("html-player-popup"));
    const QRgb content = browser.pixel(200, 150);
    EXPECT_TRUE(qRed(content) > 0xB0 && qGreen(content) < 0x50 && qBlue(content) < 0x50) << std::hex << content;
    // The corner lies outside the content and the openers, so it shows the page under the
    // background's dimming. The limit of 0xE0 is below plain white's 0xFF without fixing how
    // strong the dimming is.
    EXPECT_LT(qRed(browser.pixel(390, 290)), 0xE0) << "the page beneath is dimmed";
}

// Two clicks: one gives a label a colour and a shape inside a group a new
// colour, the other gives the label a text. The group shows the picture of
// its inner change, the label the picture painted with both of its own.
// Moving or hiding the shape inside cannot show in the group's picture: the
// group stays where and as it is.
TEST(HtmlPlayer, ShowsChangesInsideGroupsAndSeveralChangesTogether)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    // Like Opener, but with a free set of targets that run in parallel. The targets are again
    // filled in last, as marker %6, behind the numbers.
    const auto clickSets = [](const char* id, const QRect& r, const QString& targets) {
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="Shape" x="%2" y="%3" w="%4" h="%5" zOrder="0">)"
                              R"x(<interactiveData><entry title="Set"><area shape="0" alt="" ID="E%1" )x"
                              R"x(coords="(0,0,%4,%5)"/><events title=""><event eventType="atClick" isChecked="True">)x"
                              R"(<behaviour title="" isChecked="True" isWait="False" isLoop="False" )"
                              R"(execMode="emParallel">%6</behaviour></event></events></entry></interactiveData></control>)")
                .arg(QLatin1String(id))
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(targets);
    };
    // The colours are decimal ARGB: 4278242304 is 0xFF00CC00, a green for the label, and
    // 4291559424 is 0xFFCC0000, a red for the shape in the group. That shape also gets a move and
    // a hide, which have nothing to act on in the player, as the group is one picture.
    f.PageAXml = PageXml(
            QStringLiteral(PageA),
            clickSets("ONE", QRect(20, 20, 80, 40),
                      Target("LABEL", "emSequence", Command("Set Color", {{"ToValue", "4278242304"}}))
                              + Target("IN", "emSequence",
                                       Command("Set Color", {{"ToValue", "4291559424"}})
                                               + Command("Move", {{"MoveMode", "0"}, {"ByX", "50"}, {"ByY", "30"}})
                                               + Command("Change Visibility", {{"Value", "1"}})))
                    + clickSets("TWO", QRect(120, 20, 80, 40),
                                Target("LABEL", "emSequence", Command("Set Text", {{"ToValue", "Changed"}})))
                    + QStringLiteral(
                            R"(<control controlID="G" controlTypeID="__group__" x="20" y="120" w="100" h="50" )"
                            R"(zOrder="2"><groupChildrenDescriptors><control controlID="IN" controlTypeID="Shape" )"
                            R"(x="0" y="0" w="100" h="50" zOrder="0"/></groupChildrenDescriptors></control>)"
                            R"(<control controlID="LABEL" controlTypeID="Label" x="200" y="120" w="120" h="24" )"
                            R"(zOrder="3"><text>Hello</text></control>)"));
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    const auto src = [](const char* id) {
        return QStringLiteral("document.querySelector('[data-com=%1] img').getAttribute('src')").arg(QLatin1String(id));
    };
    // Reads the group's inline style rather than its measured box. An untouched group gives the
    // same string before and after the clicks, and a move or a hide applied to it by mistake would
    // change it.
    const char* groupPlace = "(function (s) { return s.left + ' ' + s.top + ' ' + s.display; })"
                             "(document.querySelector('[data-com=G]').style)";
    const QJsonArray results = Drive(chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
                                     {Step("wait", {{"expr", "document.body.dataset.page"}}),
                                      Step("eval", {{"expr", groupPlace}}),
                                      Step("click", {{"x", 60}, {"y", 40}}),
                                      Step("eval", {{"expr", src("G") + " + ' ' + " + src("LABEL")}}),
                                      Step("click", {{"x", 160}, {"y", 40}}),
                                      Step("eval", {{"expr", src("LABEL")}}),
                                      Step("eval", {{"expr", groupPlace}})});
    ASSERT_EQ(results.size(), 7);
    QFile start(f.Exporter.OutputPath() + QStringLiteral("/index.html"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    const QJsonArray coms = f.Manifest(QString::fromUtf8(start.readAll()))[PageA].toObject()["coms"].toArray();
    // Four entries for five controls: ONE, TWO, G and LABEL. The shape IN has no entry of its own
    // and is found only through the states of its group.
    ASSERT_EQ(coms.size(), 4);
    const QJsonObject group = coms[2].toObject();
    const QJsonObject label = coms[3].toObject();
    // A change inside the group is keyed by the inner component's ID, a bar and the property, as
    // in "IN|Color=4291559424". A change of a component itself has no such prefix. The expected
    // string joins the two paths with a space, as the step does.
    EXPECT_EQ(results[3].toString(), group["states"].toObject()["IN|Color=4291559424"].toString() + u' '
                                             + label["states"].toObject()["Color=4278242304"].toString());
    const QJsonArray combined = label["combined"].toArray();
    // The label is changed in two ways by different clicks, in colour and in text, which makes one
    // pair to paint together. The picture for both is kept apart from the states with a single
    // change.
    ASSERT_EQ(combined.size(), 1);
    EXPECT_EQ(results[5].toString(), combined[0].toObject()["src"].toString()) << "the colour stays with the text";
    // Guards the comparison that follows: two equal strings would prove nothing if the group had
    // been hidden from the start.
    EXPECT_FALSE(results[1].toString().endsWith(QStringLiteral("none")));
    EXPECT_EQ(results[6].toString(), results[1].toString()) << "the group neither moved nor hid";
}

// Opening animations, stopped half-way: a pop-up that zooms grows from its
// centre while its background fades in, and a drawer slides in from the
// right edge of the screen; each ends where the pop-up belongs.
TEST(HtmlPlayer, OpensPopupsWithTheirAnimations)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    // A phone page: drawers live there, and pop-ups take their mobile kinds.
    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(QSize(400, 300), TVellPlatform::MtMobile);
    // One second gives the steps time to reach the animation while it still runs; one that has
    // already ended may no longer be listed by getAnimations(). The values are then read at fixed
    // times, so the speed of the machine doesn't matter.
    const auto slow = [](TVellPopupPanelBase& popup) {
        popup.SetAniType_Mobile(UVellPopupPanels::TPopupPanelAniType_Mobile::aniZoomIn);
        popup.AniDuration()->SetValue(1000);
        popup.SetIsBackgroundFade(true);
    };
    QString zoom, drawer;
    // The drawer is stored at x 0 but slides from the right, so on a page 400 wide its 100 wide
    // content must end at x 300. It keeps its y of 100 and its height of 200.
    const QString popups =
            PopupControl(layer, QRectF(10, 10, 120, 80), TPopupPanelPositionPolicy::ppScreenFix,
                         TPopupPanelCloseByClickMode::cmClickOutSizeArea, true, &zoom, slow)
            + PopupControl(layer, QRectF(0, 100, 100, 200), TPopupPanelPositionPolicy::ppFree,
                           TPopupPanelCloseByClickMode::cmClickOutSizeArea, false, &drawer,
                           [](TVellPopupPanelBase& popup) {
                               // The cast to a reference throws when the kind is not a sliding
                               // drawer, so a wrong kind name ends the test here instead of
                               // leaving the direction unset.
                               dynamic_cast<TVellSlidingDrawer&>(popup).SetDrawerSlideDirection(
                                       TDrawerSlideDirecton::sdRight);
                           },
                           QStringLiteral("SlidingDrawer"));
    ASSERT_FALSE(zoom.isEmpty());
    ASSERT_FALSE(drawer.isEmpty());
    f.PageAXml = PageXml(QStringLiteral(PageA), Opener("ONE", QRect(20, 20, 100, 60), zoom, 0)
                                                        + Opener("TWO", QRect(20, 200, 100, 40), drawer, 1) + popups);
    // PageXml writes a web page, while the panels were made on a mobile layer. The platform in the
    // exported page must match that, or the mobile animation set above would not be the one in
    // use.
    f.PageAXml.replace("platform=\"MtWeb\"", "platform=\"MtMobile\"");
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    // Each animation of the pop-up's element stopped at that many ms; what
    // the expression then reads.
    const auto at = [](const QString& id, const char* element, int ms, const QString& read) {
        return QStringLiteral("(el => { const all = el.getAnimations(); all.forEach(a => { a.pause(); "
                              "a.currentTime = %3; }); return all.length + ' ' + %4; })"
                              "(document.querySelector('[data-popup=\"%1\"] %2'))")
                .arg(id, QLatin1String(element))
                .arg(ms)
                .arg(read);
    };
    const auto box = [](const QString& id) {
        return QStringLiteral("(r => [r.left, r.top, r.width, r.height].map(Math.round).join(' '))("
                              "document.querySelector('[data-popup=\"%1\"] .plv-popup-content').getBoundingClientRect())")
                .arg(id);
    };
    // Jumps to the end of the animations instead of waiting for them, which also ends those left
    // paused by the steps before. The comma makes the expression give true rather than the
    // undefined of forEach.
    const QString finish = QStringLiteral("document.getAnimations().forEach(a => a.finish()), true");
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("eval", {{"expr", at(zoom, ".plv-popup-content", 500, "el.getBoundingClientRect().width")}}),
             Step("eval", {{"expr", at(zoom, "> img", 100, "getComputedStyle(el).opacity")}}),
             Step("eval", {{"expr", finish}}),
             Step("eval", {{"expr", box(zoom)}}),
             Step("click", {{"x", 5}, {"y", 295}}),
             Step("click", {{"x", 70}, {"y", 220}}),
             Step("eval", {{"expr", at(drawer, ".plv-popup-content", 100, "el.getBoundingClientRect().left")}}),
             Step("eval", {{"expr", finish}}),
             Step("eval", {{"expr", box(drawer)}})});
    ASSERT_EQ(results.size(), 11);
    const QStringList zoomed = results[2].toString().split(QLatin1Char(' '));
    ASSERT_EQ(zoomed.size(), 2) << results[2].toString().toStdString();
    EXPECT_EQ(zoomed[0], QStringLiteral("1")) << "one animation on the content";
    // Half the time of a quadratic ease-in: about a quarter of the width.
    EXPECT_GT(zoomed[1].toDouble(), 120 * 0.15);
    // At 500 of 1000 ms the eased part is 0.5 x 0.5 = 0.25, so about 30 of the 120 pixels. The
    // limits are 18 and 54, which rules out both a linear growth, at 60, and a content shown at
    // full size.
    EXPECT_LT(zoomed[1].toDouble(), 120 * 0.45);
    const QStringList faded = results[3].toString().split(QLatin1Char(' '));
    ASSERT_EQ(faded.size(), 2) << results[3].toString().toStdString();
    EXPECT_EQ(faded[0], QStringLiteral("1")) << "the background fades in";
    // Strictly between 0 and 1: either end would mean that the background is still invisible or
    // already complete, and so not in the middle of its fade after 100 ms.
    EXPECT_GT(faded[1].toDouble(), 0.0);
    EXPECT_LT(faded[1].toDouble(), 1.0);
    EXPECT_EQ(results[5].toString(), QStringLiteral("140 110 120 80")) << "centred once grown";
    const QStringList slid = results[8].toString().split(QLatin1Char(' '));
    ASSERT_EQ(slid.size(), 2) << results[8].toString().toStdString();
    // The drawer's left edge travels from 400, just off the screen, to 300. A value between the
    // two shows that it has started and not yet arrived.
    EXPECT_GT(slid[1].toDouble(), 300.0) << "still coming in from the right edge";
    EXPECT_LT(slid[1].toDouble(), 400.0);
    EXPECT_EQ(results[10].toString(), QStringLiteral("300 100 100 200")) << "flush with the right edge";
}

// One click opens a pop-up and gives the shape inside its content a new
// colour: the content shows the picture painted with that colour.
TEST(HtmlPlayer, CommandsReachComponentsInsideAPopup)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
    QString popup, box;
    // The callback takes the ID of the red shape that PopupControl has already put into the
    // content. If the content is empty, value(0) gives null and the ID stays empty, so the
    // assertion below reports it instead of the test reading a missing item.
    const QString control = PopupControl(layer, QRectF(10, 10, 120, 80), TPopupPanelPositionPolicy::ppScreenFix,
                                         TPopupPanelCloseByClickMode::cmNone, false, &popup,
                                         [&box](TVellPopupPanelBase& p) {
                                             if (TVellGroup* content = AsVellGroup(p.Content()))
                                                 box = content->Items().value(0) ? content->Items()[0]->ID() : QString();
                                         });
    ASSERT_FALSE(popup.isEmpty());
    ASSERT_FALSE(box.isEmpty());
    const QByteArray blue = "4280427212"; // 0xFF2222CC
    // One behaviour with two parallel targets: the pop-up itself and the shape within it. The
    // inner shape is addressed by its plain ID, without naming the pop-up that holds it.
    const QString opener =
            QStringLiteral(R"(<control controlID="ONE" controlTypeID="Shape" x="20" y="20" w="100" h="60" zOrder="0">)"
                           R"x(<interactiveData><entry title="Open"><area shape="0" alt="" ID="EONE" )x"
                           R"x(coords="(0,0,100,60)"/><events title=""><event eventType="atClick" isChecked="True">)x"
                           R"(<behaviour title="" isChecked="True" isWait="False" isLoop="False" execMode="emParallel">)"
                           R"(%1</behaviour></event></events></entry></interactiveData></control>)")
                    .arg(Target(popup.toUtf8().constData(), "emSequence", Command("Popup State Change", {{"Value", "0"}}))
                         + Target(box.toUtf8().constData(), "emSequence",
                                  Command("Set Color", {{"ToValue", blue.constData()}})));
    f.PageAXml = PageXml(QStringLiteral(PageA), opener + control);
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    QFile start(f.Exporter.OutputPath() + QStringLiteral("/index.html"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    // Pop-ups have their own list in the page's manifest. A pop-up's content carries a normal
    // picture in src and the changed ones in states, keyed as for groups by inner ID, bar and
    // property.
    const QJsonObject content =
            f.Manifest(QString::fromUtf8(start.readAll()))[PageA].toObject()["popups"][0].toObject()["content"].toObject();
    const QString changed = content["states"].toObject()[box + QStringLiteral("|Color=") + QString::fromLatin1(blue)]
                                    .toString();
    // Fails before the browser is started when the exporter made no such picture. A failure
    // further down then points to the player instead.
    ASSERT_FALSE(changed.isEmpty()) << "a picture of the content with the new colour";

    const QString shot = f.SourceFolder + QStringLiteral("/popup-inner.png");
    const QString src = QStringLiteral("document.querySelector('[data-popup=\"%1\"] .plv-popup-content img')"
                                       ".getAttribute('src')")
                                .arg(popup);
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}), Step("eval", {{"expr", src}}),
             Step("click", {{"x", 70}, {"y", 50}}),
             Step("wait", {{"expr", "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) && "
                                    "document.getAnimations().length === 0"}}),
             Step("eval", {{"expr", src}}), Step("shot", {{"file", shot}, {"w", 400}, {"h", 300}})});
    ASSERT_EQ(results.size(), 6);
    // The content element already exists while the pop-up is closed and shows the normal picture.
    // The same expression gives the changed path after the click, so the switch is due to the
    // command.
    EXPECT_EQ(results[1].toString(), content["src"].toString());
    EXPECT_EQ(results[4].toString(), changed);
    const QImage browser = QImage(shot).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(browser.size(), QSize(400, 300));
    const QRgb centre = browser.pixel(200, 150);
    // The pop-up is centred, so its content lies around (200, 150). The new colour has 0xCC in
    // blue and 0x22 in red; the shape's first colour, 0xFFCC2222, is the other way round and would
    // fail both conditions.
    EXPECT_TRUE(qBlue(centre) > 0xB0 && qRed(centre) < 0x50) << std::hex << centre;
}

namespace {

// Writes a component as it is now into a lone control element for PageXml. Changes made to the
// component after this call are not in the text, so it must be set up completely first.
QString ControlXml(TVellComponent& com)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("control");
    com.ComPropertyToXML(node);
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    return QString::fromStdString(text.str());
}

// Components made while it lives have the interaction entries and supported
// commands the editor gives them.
struct TInteractionsScope {
    TInteractionsScope() { RegisterInteractions(); }
    ~TInteractionsScope() { UnregisterInteractions(); }
};

} // namespace

// A button whose click has the pop-up panel as its target with the command
// the panel offers, as the Interactions tab adds it: the first click shows
// the panel's content where it was put, the second hides it again.
TEST(HtmlPlayer, APopUpPanelsOwnCommandShowsItAndHidesItAgain)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    // Must stay above the layer. Components get their commands from the registration when they are
    // made, and since locals are destroyed in reverse order, the layer and its components are gone
    // before it is taken back.
    TInteractionsScope interactions;
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    TVellQuickPreviewWorkerLayer layer;
    layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
    QString popupID;
    // With cmNone a click outside doesn't close the panel. The hiding after the second click,
    // which lands on the button and thus outside the content, can then be put down to the command
    // alone.
    const QString popupXml = PopupControl(layer, QRectF(150, 120, 120, 80), TPopupPanelPositionPolicy::ppFree,
                                          TPopupPanelCloseByClickMode::cmNone, false, &popupID);
    TVellComponent* popup = layer.RootGroup().GetComByID(popupID, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->InteractiveCmdsSupported(), nullptr);
    // Exactly one command is expected, so its name at index 0 can be used without a search. The
    // name itself is compared with "Popup State Change" further down.
    ASSERT_EQ(popup->InteractiveCmdsSupported()->CommandCount(), 1);
    const QString command = popup->InteractiveCmdsSupported()->CommandName(0);
    TVellComponent* button = layer.RootGroup().CreateNewCom(QStringLiteral("Button"), QPointF(), false, QString());
    ASSERT_NE(button, nullptr);
    button->SetBounds(20, 20, 100, 40);
    // Unlike Opener, which writes the command with a Value of 0, this takes the command with the
    // settings it gets by default. That is why the second click is expected to hide the panel and
    // not to open it again.
    button->AddInteractiveCmd(0, QStringLiteral("atClick"), popup, command, true);
    f.PageAXml = PageXml(QStringLiteral(PageA), ControlXml(*button) + popupXml);
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();

    const QString shown =
            QStringLiteral("getComputedStyle(document.querySelector('[data-popup=\"%1\"]')).display").arg(popupID);
    // Waits until the pictures have loaded and no animation is running. The display value and the
    // screenshot then belong to the settled state and not to a moment during opening or closing.
    const QString settled = QStringLiteral(
            "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) && "
            "document.getAnimations().length === 0");
    const QString shot = f.SourceFolder + QStringLiteral("/popup-toggled.png");
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {Step("wait", {{"expr", "document.body.dataset.page"}}), Step("eval", {{"expr", shown}}),
             Step("click", {{"x", 70}, {"y", 40}}), Step("wait", {{"expr", settled}}), Step("eval", {{"expr", shown}}),
             Step("shot", {{"file", shot}, {"w", 400}, {"h", 300}}), Step("click", {{"x", 70}, {"y", 40}}),
             Step("wait", {{"expr", settled}}), Step("eval", {{"expr", shown}})});
    ASSERT_EQ(results.size(), 9);
    EXPECT_EQ(command, QStringLiteral("Popup State Change"));
    EXPECT_EQ(results[1].toString(), QStringLiteral("none"));
    EXPECT_EQ(results[4].toString(), QStringLiteral("block")) << "the first click shows it";
    EXPECT_EQ(results[8].toString(), QStringLiteral("none")) << "the second click hides it";
    const QImage browser = QImage(shot).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(browser.size(), QSize(400, 300));
    // The panel is placed freely, so the content stays at its stored 150, 120, 120 x 80, and (210,
    // 160) is its middle, where the red box must show.
    const QRgb content = browser.pixel(210, 160);
    EXPECT_TRUE(qRed(content) > 0xB0 && qGreen(content) < 0x50) << std::hex << content;
}

// "Show / Hide" aimed at a pop-up, as files made when the editor still
// offered it hold, does what the pop-up's own command does: 0 shows it, 2
// switches it, 1 hides it. One shape gives the row's value, the other hides.
TEST(HtmlPlayer, ShowHideAimedAtAPopUpShowsSwitchesAndHidesIt)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    struct TRow {
        const char* Value;
        const char* After[3]; // the first shape twice, then the hiding one
    };
    // Clicking the first shape twice is what tells the values apart: 2 switches and so hides on
    // the second click, while 0 leaves the pop-up open. The third click hides; in the first row
    // the pop-up is closed by then and must stay so.
    const TRow rows[] = {{"2", {"block", "none", "none"}}, {"0", {"block", "block", "none"}}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Value);
        // Each row gets its own fixture, layer and browser run, so the pop-up starts closed and no
        // state passes from one row to the next. SCOPED_TRACE adds the row's value to the failure
        // messages.
        TPackageFixture f;
        f.Options.IsCompressZip = false;
        TVellQuickPreviewWorkerLayer layer;
        layer.LoadPageData(QSize(400, 300), TVellPlatform::MtWeb);
        QString popupID;
        const QString popupXml = PopupControl(layer, QRectF(150, 120, 120, 80), TPopupPanelPositionPolicy::ppFree,
                                              TPopupPanelCloseByClickMode::cmNone, false, &popupID);
        // ONE stands at y 20 and TWO at y 200, both 60 high, so the clicks at y 50 and 230 hit
        // their middles. TWO has the fixed value 1, the hiding one.
        const auto opener = [&popupID](const char* id, int y, const char* value) {
            return QStringLiteral(R"(<control controlID="%1" controlTypeID="Shape" x="20" y="%2" w="100" h="60" )"
                                  R"(zOrder="0"><interactiveData><entry title="Open"><area shape="0" alt="" )"
                                  R"x(ID="E%1" coords="(0,0,100,60)"/><events title=""><event eventType="atClick" )x"
                                  R"(isChecked="True"><behaviour title="" isChecked="True" isWait="False" )"
                                  R"(isLoop="False" execMode="emParallel">%3</behaviour></event></events></entry>)"
                                  R"(</interactiveData></control>)")
                    .arg(QLatin1String(id))
                    .arg(y)
                    .arg(Target(popupID.toUtf8().constData(), "emSequence",
                                Command("Change Visibility", {{"Value", value}})));
        };
        f.PageAXml = PageXml(QStringLiteral(PageA), opener("ONE", 20, row.Value) + opener("TWO", 200, "1") + popupXml);
        ASSERT_TRUE(f.Export()) << f.Error.toStdString();

        const QString shown =
                QStringLiteral("getComputedStyle(document.querySelector('[data-popup=\"%1\"]')).display").arg(popupID);
        const QString settled = QStringLiteral(
                "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) && "
                "document.getAnimations().length === 0");
        QJsonArray steps{Step("wait", {{"expr", "document.body.dataset.page"}}), Step("eval", {{"expr", shown}})};
        // Adds three steps for a click: the click itself, the wait until the page has settled, and
        // the reading of the display value.
        for (int y : {50, 50, 230}) {
            steps.append(Step("click", {{"x", 70}, {"y", y}}));
            steps.append(Step("wait", {{"expr", settled}}));
            steps.append(Step("eval", {{"expr", shown}}));
        }
        const QJsonArray results = Drive(chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"), steps);
        ASSERT_EQ(results.size(), 11);
        EXPECT_EQ(results[1].toString(), QStringLiteral("none"));
        // Two steps come before the loop, so the readings stand at 4, 7 and 10, which is 4 + 3 *
        // i, and the total is 2 + 3 * 3 = 11.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(results[4 + 3 * i].toString(), QLatin1String(row.After[i])) << "after click " << i + 1;
    }
}

// Run mode's keys and, with "Show toolbar" ticked, its tool bar: after a
// link from A to B, Left goes back to A, Right forward to B, Home to the
// first page and Enter back to the page left last; the tool bar's Back does
// what Left does. Keys typed into a text field stay there.
TEST(HtmlPlayer, KeysAndTheToolBarStepThroughThePagesSeen)
{
    const QString chromium = FindChromium();
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; the HTML player's browser tests need it "
                        "(apt-get install chromium).";
    TPackageFixture f;
    f.Options.IsCompressZip = false;
    f.Options.ConfigJson.replace(QStringLiteral("\"isShowPreviewTools\":false"),
                                 QStringLiteral("\"isShowPreviewTools\":true"));
    // replace() does nothing when the flag isn't found, so this makes sure that the tool bar is
    // really switched on before the package is exported. A renamed flag is then reported here and
    // not as a missing tool bar.
    ASSERT_TRUE(f.Options.ConfigJson.contains(QStringLiteral("\"isShowPreviewTools\":true")));
    ASSERT_TRUE(f.Export()) << f.Error.toStdString();
    // Builds a wait for the given page to be the current one. The wait serves as a check and also
    // as a barrier: the next key is pressed only after the page change has happened.
    const auto on = [](const char* page) {
        return Step("wait", {{"expr", QStringLiteral("document.body.dataset.page === '%1'").arg(QLatin1String(page))}});
    };
    const QString page = QStringLiteral("document.body.dataset.page");
    // Describes the tool bar in one string: its display value, then the title of each button with
    // + when enabled and - when disabled. Without a tool bar the result is "none" instead of an
    // error from a null element.
    const QString tools = QStringLiteral(
            "(b => b ? getComputedStyle(b).display + ' ' + Array.from(b.querySelectorAll('button'))"
            ".map(x => x.title + (x.disabled ? '-' : '+')).join(',') : 'none')(document.getElementById('plv-tools'))");
    const QJsonArray results = Drive(
            chromium, f.Exporter.OutputPath() + QStringLiteral("/index.html"),
            {on(PageA), Step("eval", {{"expr", tools}}), Step("click", {{"x", 100}, {"y", 60}}), on(PageB),
             Step("eval", {{"expr", tools}}), Step("key", {{"key", "ArrowLeft"}}), on(PageA),
             Step("key", {{"key", "ArrowRight"}}), on(PageB), Step("key", {{"key", "Home"}}), on(PageA),
             Step("key", {{"key", "Enter"}}), on(PageB), Step("click", {{"selector", "#plv-tools [data-step=back]"}}),
             on(PageA),
             // The text input keeps its own Left.
             Step("click", {{"x", 200}, {"y", 166}}), Step("key", {{"key", "ArrowLeft"}}),
             Step("wait", {{"expr", "(window.t0 = window.t0 || Date.now(), Date.now() - window.t0 > 300) && " + page}})});
    ASSERT_EQ(results.size(), 18);
    EXPECT_EQ(results[1].toString(), QStringLiteral("flex Home+,Back-,Forward-,Replay+"));
    // Following the link makes Back available. Forward remains disabled, because nothing has been
    // stepped back from yet.
    EXPECT_EQ(results[4].toString(), QStringLiteral("flex Home+,Back+,Forward-,Replay+"));
    // These are the positions of the page waits after the link, the four keys and the Back button.
    // The wait at 0 is left out, as the test could not have got past it on another page.
    for (int i : {3, 6, 8, 10, 12, 14})
        EXPECT_TRUE(results[i].toBool()) << "step " << i;
    // After the key in the text input the last step lets 300 ms pass and then gives the current
    // page; the comma returns just its last part. The pause gives an unwanted page change time to
    // happen, so that it would be noticed.
    EXPECT_EQ(results[17].toString(), QStringLiteral(PageA));
}
