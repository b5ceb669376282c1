// A page that holds components of kinds this program does not know (a newer
// kind, a misspelt or wrongly cased type id) and a label with a text style it
// does not know (which the label refuses to read): the page opens with
// everything else in place and drawn, the others stand in where they lie,
// and saving writes them back exactly as they were stored.
#include "UndoTestHarness.h"

#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellUnknownCom.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// The element of a control by id in a page's written controls.
QString WrittenElement(const QString& controls, const char* id)
{
    pugi::xml_document doc;
    const QByteArray bytes = controls.toUtf8();
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    for (pugi::xml_node control : doc.document_element().children("control"))
        if (QLatin1String(control.attribute("controlID").value()) == QLatin1String(id))
            return TFakeGroupWorker::Text(control);
    return QStringLiteral("<missing>");
}

int InkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
    return ink;
}

// Attributes and children of their own, in an order of their own.
const QString NewerKind =
    R"(<control controlID="U1" controlTypeID="Shap" zOrder="1" x="40" y="200" w="120" h="60" futureFlag="7">)"
    R"(<fill kind="ftSolid" color="4294901760"/><text>hi%20there</text><states><state name="x"/></states></control>)";
const QString WrongCase = R"(<control controlID="U2" controlTypeID="shape" x="200" y="200" w="80" h="40" zOrder="2"/>)";
const QString UnknownStyle = R"(<control controlID="L" controlTypeID="Label" x="10" y="100" w="120" h="24" zOrder="3">)"
                             R"(<text>Hello</text><textStyles>[fsBold,fsGlow]</textStyles></control>)";

} // namespace

TEST(UnknownKindPage, OpensWithTheOthersDrawnAndWritesTheUnknownBackUnchanged)
{
    TRealHarness H;
    H.Load(Controls(Ctl("Button", "A", 10, 10, 120, 40, 0) + NewerKind + WrongCase + UnknownStyle +
                    Ctl("Border", "C", 300, 10, 100, 80, 4, "<borderColor>4278190335</borderColor><thickness>3</thickness>")));
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,U1,U2,L,C");
    EXPECT_NE(dynamic_cast<TVellUnknownCom*>(H.Root()->GetComByID("U1", false)), nullptr);
    EXPECT_NE(dynamic_cast<TVellUnknownCom*>(H.Root()->GetComByID("U2", false)), nullptr);
    EXPECT_NE(dynamic_cast<TVellUnknownCom*>(H.Root()->GetComByID("L", false)), nullptr);
    EXPECT_EQ(H.Root()->GetComByID("U1", false)->BoundsRect(), QRectF(40, 200, 120, 60));

    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    H.Root()->PaintTo(screen);
    EXPECT_GT(InkIn(screen, QRect(10, 10, 120, 40)), 100) << "the button";
    EXPECT_GT(InkIn(screen, QRect(300, 10, 100, 80)), 100) << "the border";
    EXPECT_GT(InkIn(screen, QRect(10, 100, 120, 24)), 20) << "the label's stand-in";
    EXPECT_GT(InkIn(screen, QRect(40, 200, 120, 60)), 100) << "the stand-in shows where it lies";

    const QString written = H.PageXml();
    EXPECT_EQ(WrittenElement(written, "U1"), NewerKind);
    EXPECT_EQ(WrittenElement(written, "U2"), WrongCase);
    EXPECT_EQ(WrittenElement(written, "L"), UnknownStyle);

    // Moved, it keeps everything but its place.
    H.Root()->GetComByID("U1", false)->SetPosition(QPointF(60, 220));
    QString moved = NewerKind;
    moved.replace(R"(x="40" y="200")", R"(x="60" y="220")");
    EXPECT_EQ(WrittenElement(H.PageXml(), "U1"), moved);
}
