// The property area on a page of the editor's worker: rows filled for one
// and several components, mixed values, edits written to the whole
// selection as one undo step, and the open state of sections.
#include "PropertyPanelFixture.h"
#include "common/TeamPageLock.h"

#include "ui/controls/TQxComboColorBox.h"
#include "base/options/UOptionSectionsMaps.h"
#include "platform/rtl/TPublished.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UQxAccordionItem.h"
#include "ui/props/UStateCalloutPanel.h"
#include "ui/props/UVellPropStateManager.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using namespace PropPanelTest;
using TestSupport::TTeamPageLock;

namespace {

QString SpinText(TQxSpinBox* box)
{
    return box->findChild<QLineEdit*>()->text();
}

// Types a number into a spin box as the user does: select all, type, key.
void TypeInto(TQxSpinBox* box, const QString& text, Qt::Key key = Qt::Key_Return)
{
    QLineEdit* edit = box->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, key);
}

class PropertyPanelTest : public PropertyPanelFixture {
protected:
    QVariant Prop(const QString& id, const QString& name) { return H.Com(id)->GetComponentPropValue(name); }
};

} // namespace

TEST_F(PropertyPanelTest, OneComponentShowsItsValues)
{
    H.Com("A")->SetComponentPropValue("Color", 0xFF112233u);
    Select({"A"});
    EXPECT_FALSE(Container.PagePropertyFrame()->isVisibleTo(&Container));
    EXPECT_EQ(SpinText(Editor<TQxSpinBox>("X")), "10");
    EXPECT_EQ(SpinText(Editor<TQxSpinBox>("Width")), "50");
    EXPECT_EQ(Editor<TQxComboColorBox>("Color")->Color(), 0xFF112233u);
    // Every property the button publishes and the panels offer has a filled row.
    for (const char* name : {"X", "Y", "Width", "Height", "Color", "IsShow"})
        EXPECT_TRUE(Shown(name)) << name;
}

TEST_F(PropertyPanelTest, SeveralComponentsShowTheirCommonValueOrNothing)
{
    H.Com("B")->SetComponentPropValue("IsShow", false);
    Select({"A", "B"});
    EXPECT_EQ(SpinText(Editor<TQxSpinBox>("X")), "");      // 10 and 20
    EXPECT_EQ(SpinText(Editor<TQxSpinBox>("Width")), "50"); // both 50
    EXPECT_EQ(Editor<QCheckBox>("IsShow")->checkState(), Qt::PartiallyChecked);
    // Filling changes no component.
    EXPECT_EQ(Prop("A", "X").toFloat(), 10);
    EXPECT_EQ(Prop("B", "X").toFloat(), 20);
    EXPECT_FALSE(H.Page->IsModified());
}

TEST_F(PropertyPanelTest, MixedKindsShowOnlyWhatAllPublish)
{
    Select({"A", "L"});
    for (TVellPropPanelBase* panel : Container.PropPanels())
        for (TPropLayout* row : panel->Rows())
            if (Shown(row->PropName()))
                EXPECT_TRUE(Rtl::HasPublishedProperty(*H.Com("A"), row->PropName()) &&
                            Rtl::HasPublishedProperty(*H.Com("L"), row->PropName()))
                    << row->PropName().toStdString();
    EXPECT_TRUE(Shown("X"));
    // Selecting nothing shows the page's properties.
    Container.LoadComProperties(H.Page, {});
    EXPECT_TRUE(Container.PagePropertyFrame()->isVisibleTo(&Container));
}

TEST_F(PropertyPanelTest, ATypedNumberReachesEveryComponentOnceAsOneStep)
{
    Select({"A", "B"});
    const int before = Steps();
    TypeInto(Editor<TQxSpinBox>("X"), "120");
    EXPECT_EQ(Prop("A", "X").toFloat(), 120);
    EXPECT_EQ(Prop("B", "X").toFloat(), 120);
    EXPECT_EQ(Steps(), before + 1);
    // Leaving the box afterwards writes nothing more.
    QTest::keyClick(Editor<TQxSpinBox>("X"), Qt::Key_Tab);
    Q_EMIT Editor<TQxSpinBox>("X")->editingFinished();
    EXPECT_EQ(Steps(), before + 1);
    H.Manager().Undo();
    EXPECT_EQ(Prop("A", "X").toFloat(), 10);
    EXPECT_EQ(Prop("B", "X").toFloat(), 20);
}

TEST_F(PropertyPanelTest, EditorsOfEveryKindWriteToTheWholeSelection)
{
    Select({"A", "B"});
    const int before = Steps();
    Editor<QCheckBox>("IsShow")->click();
    EXPECT_EQ(Prop("A", "IsShow").toBool(), Prop("B", "IsShow").toBool());

    auto* colour = Editor<TQxComboColorBox>("Color");
    const QVariant oldA = Prop("A", "Color");
    colour->SetColor(0xFF00FF00);
    colour->OnChanged(colour);
    EXPECT_EQ(Prop("A", "Color").toUInt(), 0xFF00FF00u);
    EXPECT_EQ(Prop("B", "Color").toUInt(), 0xFF00FF00u);
    EXPECT_EQ(Steps(), before + 2);
    H.Manager().Undo();
    EXPECT_EQ(Prop("A", "Color"), oldA);

    Select({"L"});
    auto* text = Editor<QLineEdit>("Text");
    ASSERT_NE(text, nullptr);
    text->setText("Hello");
    Q_EMIT text->editingFinished();
    EXPECT_EQ(Prop("L", "Text").toString(), "Hello");
}

TEST_F(PropertyPanelTest, AnEnumerationChoiceIsWrittenByItsValueName)
{
    Select({"N"});
    auto* dash = Editor<QComboBox>("DashMode");
    ASSERT_NE(dash, nullptr);
    ASSERT_TRUE(Shown("DashMode"));
    const int dashed = dash->findText("Dashed");
    ASSERT_GE(dashed, 0);
    Q_EMIT dash->activated(dashed);
    EXPECT_EQ(Prop("N", "DashMode").toString(), "SdDash");
    // The same choice again is another report, and changes nothing.
    const int steps = Steps();
    Q_EMIT dash->activated(dashed);
    EXPECT_EQ(Prop("N", "DashMode").toString(), "SdDash");
    EXPECT_LE(Steps(), steps + 1);
}

TEST_F(PropertyPanelTest, NothingIsReportedWhileThePanelsLoad)
{
    Select({"A"});
    const int before = Steps();
    Select({"B"});
    Select({"A", "B"});
    EXPECT_EQ(Steps(), before);
    EXPECT_FALSE(H.Page->IsModified());
}

TEST_F(PropertyPanelTest, SectionsKeepTheirOpenStatePerComponentType)
{
    TMapBoolean states;
    TVellPropPanelBase* common = Container.CommonPanel();
    common->SetExpandStates(&states);
    Select({"A"});
    TQxAccordionItem* border = common->FindItem("msgPropGroupIdBorder");
    ASSERT_NE(border, nullptr);
    ASSERT_TRUE(border->IsExpand());
    common->OnExpandChange(border, false);
    border->SetIsExpand(false);
    Select({"B"});
    EXPECT_FALSE(border->IsExpand());
    Select({"L"});
    EXPECT_TRUE(border->IsExpand());
    // A mixed selection opens every section and remembers nothing.
    Select({"A", "L"});
    EXPECT_TRUE(border->IsExpand());
    common->OnExpandChange(border, true);
    Select({"A"});
    EXPECT_FALSE(border->IsExpand());
}

TEST_F(PropertyPanelTest, SectionTitlesFollowTheLanguageButKeepTheirKeys)
{
    Select({"A"});
    TQxAccordionItem* base = Container.CommonPanel()->FindItem("msgPropGroupIdBase");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)->text(), MessageText(TVellMessageID::msgPropGroupIdBase));
    LanguageManager().LoadDefaultLanguage();
    Container.NotifyLanguageChanged();
    EXPECT_EQ(Container.CommonPanel()->FindItem("msgPropGroupIdBase"), base);
    // The rows still report after the map was made anew.
    TypeInto(Editor<TQxSpinBox>("Y"), "77");
    EXPECT_EQ(Prop("A", "Y").toFloat(), 77);
}

TEST_F(PropertyPanelTest, StateValuesAreSetAndClearedInThePopup)
{
    Select({"A"});
    struct TStateReport {
        QString PropName;
        QString StateType;
        bool IsChecked;
        QVariant Value;
    };
    QList<TStateReport> reports;
    Container.OnStateValueChange = [&](const QList<TVellComponent*>&, const QString& name, const TVellComState& state) {
        reports.append({name, state.StateType(), state.IsChecked(), state.Value()});
    };
    TPropLayout* row = Row("Alpha100");
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->StateButton()->isHidden());
    row->StateButton()->click();
    TVellPropStateManager& popup = Container.StateManager();
    ASSERT_TRUE(popup.IsPopup());
    const QList<QCheckBox*> boxes = popup.MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck"));
    ASSERT_EQ(boxes.size(), int(H.Com("A")->StatesSupported().size()));
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_FALSE(boxes[0]->isChecked()); // never defined: off, with the component's own value

    boxes[0]->setChecked(true);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].PropName, "Alpha100");
    EXPECT_TRUE(reports[0].IsChecked);
    // A range's state value is its number, never a reference to the range.
    EXPECT_EQ(reports[0].Value.toDouble(), H.Com("A")->GetComponentPropValue("Alpha100").toDouble());
    EXPECT_NE(reports[0].Value.typeId(), QMetaType::ULongLong);
    boxes[0]->setChecked(false);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_FALSE(reports[1].IsChecked);
    EXPECT_EQ(reports[1].StateType, reports[0].StateType);

    // The same button again closes the popup; nothing reached the components.
    row->StateButton()->click();
    EXPECT_FALSE(popup.IsPopup());
    EXPECT_EQ(H.Com("A")->States().Count(), 0);
}

// A state value the page refuses (a locked page) never reaches the row's own
// copy: toggling the state afterwards sends what the component holds in that
// state, not the refused number.
TEST_F(PropertyPanelTest, ARefusedStateValueIsNotSentAgainByTheNextToggle)
{
    Select({"A"});
    Row("Alpha100")->StateButton()->click();
    TVellPropStateManager& popup = Container.StateManager();
    ASSERT_TRUE(popup.IsPopup());
    QCheckBox* check = popup.MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck")).value(0);
    ASSERT_NE(check, nullptr);
    check->setChecked(true);
    ASSERT_EQ(H.Com("A")->States().Count(), 1);
    const double held = H.Com("A")->States().Item(0)->Value().toDouble();
    // The first state's row holds the first number box of the popup.
    auto* editor = dynamic_cast<TQxSpinBox*>(popup.MainPanel()->findChild<QDoubleSpinBox*>());
    ASSERT_NE(editor, nullptr);

    const int before = Steps();
    {
        TTeamPageLock team(*H.Page);
        TypeInto(editor, QString::number(held > 50 ? 20 : 80));
    }
    EXPECT_EQ(Steps(), before) << "refused";
    EXPECT_EQ(H.Com("A")->States().Item(0)->Value().toDouble(), held);

    check->setChecked(false);
    check->setChecked(true);
    ASSERT_EQ(H.Com("A")->States().Count(), 1);
    EXPECT_EQ(H.Com("A")->States().Item(0)->Value().toDouble(), held);
    EXPECT_TRUE(H.Com("A")->States().Item(0)->IsChecked());

    // An accepted value is what the next toggle sends.
    TypeInto(editor, QString::number(held > 50 ? 30 : 70));
    check->setChecked(false);
    check->setChecked(true);
    EXPECT_EQ(H.Com("A")->States().Item(0)->Value().toDouble(), held > 50 ? 30 : 70);
}

TEST_F(PropertyPanelTest, LinkRowsAreRetargetedAndRemovedOneStepEach)
{
    TVellPage* checkout = H.Doc.AddPage(H.Doc.MainModule(), "Checkout");
    TVellPage* cart = H.Doc.AddPage(H.Doc.MainModule(), "Cart");
    TPageLinkPanel* links = Container.PageLinkPanel();
    links->PageSource = [&] { return QList<TVellPage*>{H.Page, checkout, cart}; };
    IVellComLinks* comLinks = H.Com("A")->Links();
    ASSERT_NE(comLinks, nullptr);
    if (comLinks->Count() == 0)
        comLinks->AddLink(QString(), QRectF(0, 0, 50, 20));
    Select({"A"});
    Container.SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
    ASSERT_EQ(links->LinkCount(), comLinks->Count());
    EXPECT_EQ(links->LinkList()->itemWidget(links->LinkList()->item(0))->findChild<QLabel*>()->text(), H.Com("A")->DisplayName());
    EXPECT_EQ(links->findChild<QPushButton*>(QStringLiteral("LinkTarget"))->text(), "None");

    const int before = Steps();
    links->ChooseTarget(checkout);
    EXPECT_EQ(comLinks->TargetPageID(0), checkout->ID());
    EXPECT_EQ(links->findChild<QPushButton*>(QStringLiteral("LinkTarget"))->text(), "Checkout");
    links->ChooseTarget(checkout); // already the target: nothing
    EXPECT_EQ(Steps(), before + 1);
    links->ChooseTarget(cart);
    EXPECT_EQ(comLinks->TargetPageID(0), cart->ID());
    links->RemoveTarget();
    EXPECT_EQ(comLinks->TargetPageID(0), QString());
    EXPECT_EQ(links->findChild<QPushButton*>(QStringLiteral("LinkTarget"))->text(), "None");
    EXPECT_EQ(Steps(), before + 3);
    H.Manager().Undo();
    EXPECT_EQ(H.Com("A")->Links()->TargetPageID(0), cart->ID());

    // Two components: no link rows.
    Select({"A", "B"});
    EXPECT_EQ(links->LinkCount(), 0);
}

// Rows are made as kinds are first chosen, so a later kind's rows are made
// after rows that follow them in the panel: the focus chain, which Tab
// follows, still meets the rows in the panel's order.
TEST_F(PropertyPanelTest, TabMeetsRowsMadeLaterInThePanelsOrder)
{
    for (const QStringList& ids : {QStringList{"N"}, QStringList{"L"}, QStringList{"A"}})
        Select(ids);
    const QList<TPropLayout*> rows = Container.CommonPanel()->Rows();
    ASSERT_GT(rows.size(), 10);
    QList<int> met;
    for (QWidget* widget = rows.first()->nextInFocusChain(); widget != rows.first();
         widget = widget->nextInFocusChain()) {
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        for (QWidget* up = widget; up; up = up->parentWidget())
            if (auto* row = dynamic_cast<TPropLayout*>(up)) {
                // Rows of the other panels are not this panel's business.
                if (const int index = int(rows.indexOf(row)); index >= 0 && (met.isEmpty() || met.last() != index))
                    met << index;
                break;
            }
    }
    EXPECT_GT(met.size(), 10);
    EXPECT_TRUE(std::is_sorted(met.begin(), met.end())) << testing::PrintToString(std::vector<int>(met.begin(), met.end()));
}
