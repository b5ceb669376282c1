// What the user sees of a web page in the editing area: the page with a few
// components, the two rulers with the red page origin, the two pale buttons
// new guide lines are dragged out of (on each ruler, 10 px past the corner),
// and a guide line with its handle. The reference picture was rendered by
// this test offscreen with the DejaVu fonts, looked at by eye (rulers
// labelled 100, 200, ... from the page corner, the line one pixel wide across
// the page at y = 160 with its handle on the left ruler, the corner buttons
// pointing down and right, borders crisp) and kept; a change of the
// rendering beyond a small tolerance fails here and needs a new look.
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const char* ScreenshotPageXml = R"(<vellup version="5.0" minAllowVersion="5.0" measureW="640" measureH="480" defaultW="640" defaultH="480">
  <controls controlCount="4">
    <control controlID="B1" controlTypeID="Border" x="40" y="40" w="240" h="120" zOrder="0">
      <borderColor>4278190335</borderColor>
      <thickness>2</thickness>
    </control>
    <control controlID="B2" controlTypeID="Border" x="320" y="60" w="200" h="200" zOrder="1">
      <borderColor>4294901760</borderColor>
      <thickness>4</thickness>
    </control>
    <control controlID="B3" controlTypeID="Border" x="60" y="220" w="180" h="80" zOrder="2">
      <borderColor>4278222848</borderColor>
      <thickness>1</thickness>
    </control>
  </controls>
</vellup>)";

TEST(CanvasScreenshotTest, WebPageWithRulersAndAGuideLine)
{
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Web");
    QBuffer buffer;
    buffer.setData(ScreenshotPageXml);
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
    page->PageDocument()->SetPageSize(QSize(640, 480));
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = QSize(640, 480);
    TVellPageWorker worker(params);
    TVellPageWorkContainer container;
    container.resize(720, 560);
    container.SetIsShowRuler(true);
    container.show();
    container.SetWorker(&worker);
    ASSERT_TRUE(worker.Session().LoadPage(page, false, false));
    container.SetIsShowGuideLines(true);
    container.AddGuideLine({false, false, 160});
    QApplication::processEvents();

    const QImage shot = container.grab().toImage().convertToFormat(QImage::Format_RGB32);
    TestSupport::SaveImageForReview(shot, "web_page_rulers_guide_line");
    const QImage reference(TestSupport::FixturePath("editor/web_page_rulers_guide_line.png"));
    ASSERT_FALSE(reference.isNull()) << "no reference picture; look at the one saved for review";
    EXPECT_LT(TestSupport::DifferingShare(shot, reference.convertToFormat(QImage::Format_RGB32), 24), 0.005);
    container.SetWorker(nullptr);
}

} // namespace
