// The property area of the running window: selecting components on the
// canvas fills it, and its editors change position, size, text, colour and
// font of the selection; without a selection it shows the page's properties.
#include "RealWindowFixture.h"

#include "ui/controls/TColorBlock.h"
#include "ui/controls/TColorSelector.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TRectPopup.h"
#include "ui/controls/TQxSpinBox.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "common/TestSupport.h"
#include "model/components/GroupTestWorker.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UQxAccordionItem.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UFontSelector.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "app/FormMain.h"
#include "MainWindowProbe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

class PropertyWindowTest : public TRealWindowTest {
protected:
    PropertyWindowTest() : TRealWindowTest(QSize(1100, 700)) {}
    // The program loads its language before the window; the property rows come from it.
    static void SetUpTestSuite() { LanguageManager().LoadDefaultLanguage(); }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    template <class T>
    T* Editor(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName); row && row->Editor())
                return dynamic_cast<T*>(row->Editor());
        return nullptr;
    }
    void OpenPageWith(const QString& controls)
    {
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), "Designed");
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\">" + controls + "</vellup>").toUtf8());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        ASSERT_EQ(Worker().CurrentPage(), page);
    }
    void Select(const QStringList& ids)
    {
        TVellRootGroup* root = Worker().RootGroup();
        root->SelNone(true);
        for (const QString& id : ids)
            root->AddToSelection(root->GetComByID(id, true));
        QCoreApplication::processEvents();
    }
    // A colour property's value, whether a plain colour or a colour value.
    static Fmx::TAlphaColor ColorOf(TVellComponent& com, const QString& propName)
    {
        const QVariant value = com.GetComponentPropValue(propName);
        if (value.typeId() != QMetaType::QString)
            return Fmx::TAlphaColor(value.toUInt());
        TColorValue parsed;
        parsed.ParseValue(value);
        return parsed.Color;
    }
    // A left click where the point of the widget shows in the window, found
    // by the window as a user's click is.
    void ClickInWindow(const QWidget& widget, QPoint at) const
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget.mapTo(window.get(), at));
        QCoreApplication::processEvents();
    }
    static void TypeInto(TQxSpinBox* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

} // namespace

TEST_F(PropertyWindowTest, TheUserEditsTheSelectionAndThePageThroughThePropertyArea)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NE(TMainWindowProbe::PropWindow(*window), nullptr);
    OpenPageWith(GroupTest::Controls(GroupTest::Ctl("Label", "L1", 40, 40, 120, 24, 0) +
                                     GroupTest::Ctl("Button", "B1", 40, 100, 100, 30, 1)));
    EXPECT_TRUE(Props().PagePropertyFrame()->isVisibleTo(&Props()));

    Select({"B1"});
    ASSERT_FALSE(Props().PagePropertyFrame()->isVisibleTo(&Props()));
    TypeInto(Editor<TQxSpinBox>("Width"), "180");
    TypeInto(Editor<TQxSpinBox>("Height"), "44");
    TVellComponent* button = Worker().RootGroup()->GetComByID("B1", true);
    EXPECT_EQ(button->GetComponentPropValue("Width").toFloat(), 180);
    EXPECT_EQ(button->GetComponentPropValue("Height").toFloat(), 44);

    // The label sizes itself to its text: its width and height are not offered.
    Select({"L1"});
    TVellComponent* label = Worker().RootGroup()->GetComByID("L1", true);
    TypeInto(Editor<TQxSpinBox>("X"), "60");
    auto* text = Editor<QLineEdit>("Text");
    ASSERT_NE(text, nullptr);
    text->setText("Welcome back");
    Q_EMIT text->editingFinished();
    auto* colour = Editor<TQxComboColorBox>("TextColor");
    ASSERT_NE(colour, nullptr);
    colour->SetColor(0xFFD03030);
    colour->OnChanged(colour);
    auto* font = Editor<TFontSelector>("TextFontFamily");
    ASSERT_NE(font, nullptr);
    font->OpenList();
    font->ComboBox()->hidePopup();
    const int dejavu = font->ComboBox()->findText("DejaVu Serif");
    ASSERT_GE(dejavu, 0);
    font->ComboBox()->setCurrentIndex(dejavu);
    QCoreApplication::processEvents();

    EXPECT_EQ(label->GetComponentPropValue("X").toFloat(), 60);
    EXPECT_EQ(label->GetComponentPropValue("Text").toString(), "Welcome back");
    EXPECT_EQ(label->GetComponentPropValue("TextColor").toUInt(), 0xFFD03030u);
    EXPECT_EQ(label->GetComponentPropValue("TextFontFamily").toString(), "DejaVu Serif");

    // tests/data/shell/property_area_label.png was rendered by this test and
    // checked by eye: the label on the canvas in red serif type, the property
    // area showing X 60 and the label's own size greyed out, the button
    // 180 x 44 below it, the three tabs, the font row with DejaVu Serif, the
    // style and alignment picture rows beside the red swatch, and the
    // sections of the remaining properties; at the left the component
    // library scrolled to its top, the basic kinds whole and two rows of
    // the open Interaction group below them.
    const QImage screen = window->grab().toImage();
    const QString written = TestSupport::SaveImageForReview(screen, QStringLiteral("property_area_label"));
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/shell/property_area_label.png")));
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture; candidate written to " << written.toStdString();
    EXPECT_LT(TestSupport::DifferingShare(screen, reviewed, 48), 0.01) << "written to " << written.toStdString();

    // Nothing selected: the page's own properties.
    Select({});
    EXPECT_TRUE(Props().PagePropertyFrame()->isVisibleTo(&Props()));
    EXPECT_EQ(Props().PagePropertyFrame()->Page(), Worker().CurrentPage());
}

TEST_F(PropertyWindowTest, AColourIsChosenInTheDropDownOfTheSelectionsColourBox)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> coms = FillMixedPage();
    ASSERT_EQ(coms.size(), 30);
    TVellComponent* shape = coms.at(3);
    // The picture dropped after it is pulled back onto the phone page and
    // covers the shape but for a strip at its left edge.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*shape, QPointF(3, 60)));
    QCoreApplication::processEvents();
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{shape});
    const Fmx::TAlphaColor before = ColorOf(*shape, "Color");

    // The area's colour boxes make their drop-downs only when opened.
    QList<TQxComboColorBox*> boxes;
    for (QWidget* each : Props().findChildren<QWidget*>())
        if (auto* colour = dynamic_cast<TQxComboColorBox*>(each))
            boxes << colour;
    ASSERT_GT(boxes.size(), 3);
    for (const TQxComboColorBox* each : boxes)
        EXPECT_FALSE(each->HasDropDown());
    auto* box = Editor<TQxComboColorBox>("Color");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    ClickInWindow(*box, QPoint(10, 10));
    ASSERT_TRUE(box->IsDropDownVisible());
    // The window shows the drop-down over whatever lies below it.
    TRectPopup* drop = box->DropDown();
    const QImage shown = window->grab(drop->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = drop->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(TestSupport::DifferingShare(shown, own, 16), 0.01);

    TColorBlock* red = box->ColorGrid()->Items().at(216 + 8);
    ClickInWindow(*red, red->rect().center());
    EXPECT_EQ(ColorOf(*shape, "Color") & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(box->IsDropDownVisible());
    for (const TQxComboColorBox* each : boxes)
        EXPECT_EQ(each->HasDropDown(), each == box);

    // Closed by a second click on the box; the choice is one step of history.
    ClickInWindow(*box, QPoint(10, 10));
    EXPECT_FALSE(box->IsDropDownVisible());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(ColorOf(*shape, "Color"), before);
}

// The area makes a row when the row first shows. A project's page on the
// canvas with nothing chosen shows the page's properties and has made no
// component row; a chosen button makes the rows it shows and no others; its
// Basic section, closed for buttons in an earlier run, shows its bar, and a
// click on the bar makes the section's rows, filled with the button's values.
TEST_F(PropertyWindowTest, RowsAreMadeWhenTheyFirstShow)
{
    TMapBoolean& expandStates = AppOption()->Worker()->PropPanelCategoryExpandState;
    const auto restore = qScopeGuard([&expandStates, saved = expandStates] { expandStates = saved; });
    const QString basic = QString::fromLatin1(MessageIdName(TVellMessageID::msgPropGroupIdBase));
    expandStates.Push(basic + QStringLiteral("_Button"), false);
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    OpenPageWith(GroupTest::Controls(GroupTest::Ctl("Label", "L1", 40, 40, 120, 24, 0) +
                                     GroupTest::Ctl("Button", "B1", 40, 100, 100, 30, 1)));
    ASSERT_TRUE(Props().PagePropertyFrame()->isVisibleTo(&Props()));
    const auto rows = [this](bool shownOnly) {
        int count = 0;
        for (TVellPropPanelBase* panel : Props().PropPanels())
            for (TPropLayout* row : panel->Rows())
                count += !shownOnly || row->isVisibleTo(window.get()) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(rows(false), 0) << "nothing chosen, no component row made";

    Select({"B1"});
    TVellComponent* button = Worker().RootGroup()->GetComByID("B1", true);
    EXPECT_GT(rows(true), 10);
    EXPECT_EQ(rows(false), rows(true)) << "every row made shows";
    TQxAccordionItem* section = Props().CommonPanel()->FindItem(basic);
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->IsExpand());
    EXPECT_TRUE(section->isVisibleTo(window.get())) << "the closed section shows its bar";
    EXPECT_EQ(Props().CommonPanel()->FindRow(QStringLiteral("Caption")), nullptr);
    const int beforeOpening = rows(false);

    auto* bar = section->findChild<QToolButton*>();
    ASSERT_NE(bar, nullptr);
    ClickInWindow(*bar, bar->rect().center());

    EXPECT_TRUE(section->IsExpand());
    EXPECT_TRUE(expandStates.Get(basic + QStringLiteral("_Button")));
    EXPECT_GT(rows(false), beforeOpening);
    EXPECT_EQ(rows(false), rows(true));
    TPropLayout* caption = Props().CommonPanel()->FindRow(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisibleTo(window.get()));
    EXPECT_TRUE(section->isAncestorOf(caption));
    auto* captionText = dynamic_cast<QLineEdit*>(caption->Editor());
    ASSERT_NE(captionText, nullptr);
    EXPECT_EQ(captionText->text(), button->GetComponentPropValue("Caption").toString());
    // The row made late takes edits like any other.
    captionText->setText(QStringLiteral("Send"));
    Q_EMIT captionText->editingFinished();
    EXPECT_EQ(button->GetComponentPropValue("Caption").toString(), "Send");
}
