/*
 * Builds a page with a loaded catalogue, makes kinds on it through the factory, and turns them
 * into the texts and pictures that tests compare. Constructing the page fills the message texts
 * and loads the catalogue before any kind is made; the helpers then click, write, read back or
 * draw the components created under its root. The message texts and the catalogue are shared by
 * the whole program, so pages in different skins have to live one after another. Pictures and
 * strings are returned by value and outlive the page.
 */
#include "KindTestSupport.h"
#include "common/ComPlacement.h"

#include "GroupTestWorker.h"

#include "base/texts/UMessageID.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <sstream>

namespace KindTest {

namespace {

// The English texts the kinds take their defaults and event captions from,
// as the language files hold them (the tests load no language).
void UseEnglishKindTexts()
{
    const struct {
        TVellMessageID id;
        const char* text;
    } texts[] = {
        {TVellMessageID::msgComDefaultTextTextInput, "Text Input"},
        {TVellMessageID::msgComDefaultTextTextArea,
         "This is a multi-line text,\r\nYou could input multiple lines of words"},
        {TVellMessageID::msgComDefaultTextLabelTextInput, "Name, Matt"},
        {TVellMessageID::msgComDefaultTextButton, "OK"},
        {TVellMessageID::msgComDefaultTextRadioButtonGroup, "RadioButton1\r\nRadioButton2\r\nRadioButton3"},
        {TVellMessageID::msgComDefaultTextCheckBoxGroup, "[]Checkbox1\r\n[x]Checkbox2\r\n-[]Checkbox3-"},
        {TVellMessageID::msgEventCheckTrue, "Check"},
        {TVellMessageID::msgEventCheckFalse, "Uncheck"},
        {TVellMessageID::msgEventClick, "OnClick"},
        {TVellMessageID::msgEventLoad, "OnLoad"},
    };
    // Only empty entries are filled, so a text already there wins. The filled entries stay after
    // the page is gone.
    for (const auto& t : texts)
        if (MessageText(t.id).isEmpty())
            MessageTexts[MessageIndex(t.id)] = QString::fromUtf8(t.text);
}

} // namespace

TKindPage::TKindPage(TVellPlatform platform, TVellComponentSkinType skin)
{
    UseEnglishKindTexts();
    ComModelManager().Clear();
    ComModelManager().Init(skin);
    // A failed load is recorded as a test failure, but construction goes on.
    EXPECT_TRUE(ComModelManager().Load());
    Layer.Platform = platform;
    Root = ComTest::NewRoot(&Layer);
}

TKindPage::~TKindPage()
{
    // The root group goes first, while the catalogue its components were made from is still
    // loaded.
    Root.reset();
    ComModelManager().Clear();
    ComModelManager().Init(TVellComponentSkinType::McNone);
}

TVellComponent* TKindPage::New(const QString& typeID)
{
    // Ownership moves on into Place; the caller gets a plain pointer and must not delete it.
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent(typeID, Root.get(), &Layer, -1);
    return TestSupport::Place(std::move(com));
}

TVellComponent* TKindPage::ReadBack(TVellComponent& com)
{
    // Reading from a copy in its own document keeps com's element out of reach. The new component
    // lands on the same page, so every call adds one there.
    pugi::xml_document doc;
    doc.append_copy(com.XmlNode());
    TVellComponent* copy = New(com.TypeID());
    copy->ComXMLToProperty(doc.first_child());
    return copy;
}

// Nothing switches back afterwards: the page and the component stay in run mode for the rest of
// the test.
void ClickInRunMode(TKindPage& page, TVellComponent& com, QPointF point)
{
    page.Layer.Preview = true;
    com.SetIsPreview(true);
    com.MouseMove({}, point.x(), point.y());
    com.MouseDown(Fmx::TMouseButton::Left, {}, point.x(), point.y());
    com.MouseUp(Fmx::TMouseButton::Left, {}, point.x(), point.y());
}

std::string XmlText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

TVellComponent* ExpectSameElementAfterReadBack(TKindPage& page, TVellComponent& com)
{
    const std::string first = XmlText(com.XmlNode());
    TVellComponent* copy = page.ReadBack(com);
    // The copy was made with an id of its own. Without taking over com's, the two texts would
    // differ even when every property survived.
    copy->_ResetID_(com.ID());
    EXPECT_EQ(first, XmlText(copy->XmlNode()));
    return copy;
}

QStringList ChildNames(pugi::xml_node node)
{
    QStringList names;
    for (pugi::xml_node child : node.children())
        names << QString::fromUtf8(child.name());
    return names;
}

QString Child(pugi::xml_node node, const char* name)
{
    // An element that is present but empty gives an empty string, so a test can tell it from an
    // absent one.
    const pugi::xml_node child = node.child(name);
    return child ? QString::fromUtf8(child.text().get()) : QStringLiteral("<missing>");
}

QImage Draw(TVellComponent& com, qreal zoom)
{
    // Sides are rounded to whole pixels: 138 x 24 at zoom 2 gives 276 x 48. They are at least 1
    // because a QImage with a zero side is null and cannot be painted on.
    QImage image(qMax(1, qRound(com.Width() * zoom)), qMax(1, qRound(com.Height() * zoom)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    com.PaintTo(image, zoom);
    return image;
}

QImage FamilySheet(TVellPlatform platform, const TFamilyBuilder& build)
{
    const TVellComponentSkinType skins[] = {TVellComponentSkinType::McNone, TVellComponentSkinType::McSketch,
                                            TVellComponentSkinType::McWireframe};
    QList<QList<QImage>> columns;
    for (TVellComponentSkinType skin : skins) {
        // The page ends with each turn of the loop, before the next skin is loaded; the finished
        // images stay.
        TKindPage page(platform, skin);
        QList<QImage> pictures;
        for (TVellComponent* com : build(page)) {
            pictures << Draw(*com, 1);
            pictures << Draw(*com, 2);
        }
        columns << pictures;
    }
    const int gap = 8;
    // The first pass only measures. One kind of 100 x 24 in every skin gives columns 200 wide, so
    // the sheet is 8 + 3 * 208 = 632 wide and 8 + 32 + 56 = 96 high. The drawing pass must step in
    // the same way, or pictures would fall outside the sheet.
    int width = gap, height = 0;
    for (const QList<QImage>& column : columns) {
        int w = 0, h = gap;
        for (const QImage& picture : column) {
            w = qMax(w, picture.width());
            h += picture.height() + gap;
        }
        width += w + gap;
        height = qMax(height, h);
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&sheet);
    int x = gap;
    for (const QList<QImage>& column : columns) {
        int y = gap, w = 0;
        for (const QImage& picture : column) {
            painter.drawImage(x, y, picture);
            y += picture.height() + gap;
            w = qMax(w, picture.width());
        }
        x += w + gap;
    }
    return sheet;
}

void ExpectLooksLike(const QImage& image, const QString& name)
{
    const QString path = TestSupport::FixturePath(QStringLiteral("components/kinds/") + name + QStringLiteral(".png"));
    const QImage expected(path);
    if (expected.isNull()) {
        ADD_FAILURE() << "no reviewed picture " << path.toStdString() << "; candidate written to "
                      << TestSupport::SaveImageForReview(image, name).toStdString();
        return;
    }
    // A size mismatch ends the function here, before any pixel is compared or a picture saved.
    ASSERT_EQ(expected.size(), image.size()) << name.toStdString();
    const double share = TestSupport::DifferingShare(expected, image, 48);
    // Of 10000 pixels, 40 differing ones pass and 60 fail.
    if (share > 0.005)
        ADD_FAILURE() << name.toStdString() << ": " << share * 100 << " % of the pixels differ; written to "
                      << TestSupport::SaveImageForReview(image, name + QStringLiteral("_actual")).toStdString();
}

QString ControlsInColumns(const QList<TVellComponent*>& coms, qreal pageHeight)
{
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    qreal x = 10, y = 10, columnWidth = 0;
    for (TVellComponent* com : coms) {
        // With pageHeight 300 and components 120 high, the tops are 10 and 144. A third at 278
        // would end at 398, beyond 290, so it starts a new column. A component taller than a
        // column is still placed at the top of one.
        if (y + com->Height() > pageHeight - 10) {
            x += columnWidth + 20;
            y = 10;
            columnWidth = 0;
        }
        com->SetPosition(QPointF(x, y));
        y += com->Height() + 14;
        columnWidth = std::max<qreal>(columnWidth, com->Width());
        // Has to come before the element is copied, or the copy would lack what drawing stores;
        // the picture itself is dropped.
        Draw(*com, 1);
        pugi::xml_node element = controls.append_copy(com->XmlNode());
        // The element just appended is already counted, so taking one off numbers the controls
        // from 0 in list order.
        element.attribute("zOrder").set_value(int(controls.select_nodes("control").size()) - 1);
    }
    return GroupTest::TFakeGroupWorker::Text(controls);
}

} // namespace KindTest
