// The property area of a freshly started window, before any language change
// was announced: a component inserted into a new project shows its editors.
#include "ui/controls/TQXSpeedButton.h"
#include "ui/controls/TQxSpinBox.h"
#include "base/core/Logger.h"
#include "base/core/LoggingEvent.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellPropertyTypes.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"
#include "platform/rtl/TPublished.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UQxAccordionItem.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "common/QtPrinters.h"

#include "RealWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QCoreApplication>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// What reaches the main log while it lives.
class TLogLines {
public:
    TLogLines()
    {
        FAppender->SetName(QStringLiteral("property-area-test"));
        TLogger::GetInstance()->AddAppender(FAppender);
    }
    ~TLogLines() { TLogger::GetInstance()->RemoveAppender(QStringLiteral("property-area-test")); }
    const QStringList& Lines() const { return FAppender->Lines; }

private:
    class TAppenderToList : public TAppender {
    public:
        QStringList Lines;

    protected:
        void DoAppend(const TLoggingEvent& event) override { Lines << event.Msg(); }
    };
    std::shared_ptr<TAppenderToList> FAppender = std::make_shared<TAppenderToList>();
};

using UPlotvaneOptionsTypes::TVellComPropPanelType;

class MainWindowPropertyAreaTest : public TRealWindowTest {
protected:
    MainWindowPropertyAreaTest() : TRealWindowTest(QSize(1100, 700))
    {
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
        window->Act_ProjectNew->trigger();
        button = window->InsertComAtContentPoint("Button", QPointF(40, 40));
        QCoreApplication::processEvents();
    }
    ~MainWindowPropertyAreaTest() override { AppOption()->Properties()->ComPropertiesShow = savedTab; }

    TVellPropPanelContainer& Props() const { return *window->PropWindow(); }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    bool Shown(const QWidget* widget) const { return widget && widget->isVisibleTo(window.get()); }
    // The property object behind a row of the panel that shows it.
    TVellPropObject* PropObject(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (panel->FindRow(propName))
                if (TVellPropObject* object = panel->Builder().FindPropObject(propName))
                    return object;
        return nullptr;
    }
    QString YShown() const
    {
        auto* box = dynamic_cast<TQxSpinBox*>(Row(QStringLiteral("Y"))->Editor());
        return box ? box->findChild<QLineEdit*>()->text() : QStringLiteral("(no box)");
    }
    void TypeY(const QString& text) const
    {
        auto* box = dynamic_cast<TQxSpinBox*>(Row(QStringLiteral("Y"))->Editor());
        ASSERT_NE(box, nullptr);
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void ClickOn(const TVellComponent& com, Qt::KeyboardModifiers keys = {}) const
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, keys, FormPointOfCom(com, QPointF(8, 8)));
        QCoreApplication::processEvents();
    }
    // A kind as the library drops it, alone on the page and chosen.
    TVellComponent* DropAlone(const QString& typeID)
    {
        TVellGroup& root = *window->PageWorker()->ActiveGroup();
        root.SelAll();
        window->PageWorker()->UpdateSelection();
        window->Action(QStringLiteral("Act_DeleteCom"))->trigger();
        TVellComponent* com = window->InsertComAtContentPoint(typeID, QPointF(40, 40));
        QCoreApplication::processEvents();
        return com;
    }

    TVellComPropPanelType savedTab{};
    TVellComponent* button = nullptr;
};

TEST_F(MainWindowPropertyAreaTest, AnInsertedButtonShowsPositionSizeAndTheBasicSection)
{
    ASSERT_NE(button, nullptr);
    ASSERT_NE(window->PropWindow(), nullptr);
    ASSERT_FALSE(Props().IsShowingPageProperties());
    EXPECT_EQ(Props().ComPropChildPanel(), TVellComPropPanelType::PtProperty);

    for (const char* name : {"X", "Y", "Width", "Height"}) {
        SCOPED_TRACE(name);
        TPropLayout* row = Row(QString::fromLatin1(name));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(Shown(row));
        auto* box = dynamic_cast<TQxSpinBox*>(row->Editor());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Value(), button->GetComponentPropValue(QString::fromLatin1(name)).toFloat());
    }

    const TQxAccordionItem* basic =
        Props().CommonPanel()->FindItem(QString::fromLatin1(MessageIdName(TVellMessageID::msgPropGroupIdBase)));
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(Shown(basic));
    EXPECT_EQ(basic->Title(), QStringLiteral("Basic"));
    TPropLayout* caption = Row(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(Shown(caption));
    EXPECT_TRUE(basic->isAncestorOf(caption));
}

} // namespace

// On a page of mixed kinds, each kind's rows fit the common panel's column:
// a long choice in a combo box (Radio Button's state) must not push the
// value column past the panel's edge.
TEST_F(MainWindowPropertyAreaTest, EveryKindsRowsFitThePanelsWidth)
{
    const QList<TVellComponent*> page = FillMixedPage(10);
    TVellPropPanelBase* common = Props().CommonPanel();
    ASSERT_NE(common, nullptr);
    const auto* scroll = dynamic_cast<QScrollArea*>(common->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    for (TVellComponent* com : page) {
        SCOPED_TRACE(com->TypeID().toStdString());
        window->PageWorker()->ActiveGroup()->SelOneItem(com);
        QCoreApplication::processEvents();
        const int edge = scroll->viewport()->width();
        EXPECT_LE(common->width(), edge);
        for (TPropLayout* row : common->Rows()) {
            if (!Shown(row) || !row->Editor())
                continue;
            const QRect editor(row->Editor()->mapTo(common, QPoint(0, 0)), row->Editor()->size());
            EXPECT_LE(editor.right(), edge) << row->objectName().toStdString();
        }
    }
}

// A group has few properties: its rows stack at their own height from the
// top instead of spreading over the panel.
TEST_F(MainWindowPropertyAreaTest, AGroupsRowsStackAtTheirOwnHeight)
{
    TVellComponent* second = window->InsertComAtContentPoint("Button", QPointF(40, 140));
    TVellGroup& root = *window->PageWorker()->ActiveGroup();
    root.SelNone(false);
    root.AddToSelection(button);
    root.AddToSelection(second);
    window->PageWorker()->UpdateSelection();
    window->Act_Group->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(root.SelItems().size(), 1);
    QList<int> tops;
    for (TPropLayout* row : Props().CommonPanel()->Rows())
        if (Shown(row) && row->parentWidget() == Row(QStringLiteral("Caption"))->parentWidget())
            tops << row->mapTo(window.get(), QPoint(0, 0)).y();
    ASSERT_GE(tops.size(), 3) << "caption, visible and opacity";
    std::sort(tops.begin(), tops.end());
    for (int i = 1; i < tops.size(); ++i)
        EXPECT_LE(tops[i] - tops[i - 1], 30) << "rows " << i - 1 << " and " << i;
}

// The pictures of a direction row: one per direction, the device's own
// chosen, and a click on the other turns the device as an undoable edit.
TEST_F(MainWindowPropertyAreaTest, ADevicesDirectionIsChosenByItsPicture)
{
    TVellComponent* phone = DropAlone(QStringLiteral("IPhone2"));
    ASSERT_NE(phone, nullptr);
    const QSizeF upright(phone->Width(), phone->Height());
    TPropLayout* row = Row(QStringLiteral("ScreenDirection"));
    ASSERT_NE(row, nullptr);
    auto* group = dynamic_cast<TIconEnumGroup*>(row->Editor());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Items().size(), 2u);
    for (TQXSpeedButton* button : group->Items())
        EXPECT_FALSE(button->Bitmap().isNull());
    EXPECT_EQ(group->ValueText(), QStringLiteral("SmVert"));

    QTest::mouseClick(group->Items().front(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(phone->GetComponentPropValue(QStringLiteral("ScreenDirection")).toString(), QStringLiteral("SmHori"));
    EXPECT_EQ(QSizeF(phone->Width(), phone->Height()), upright.transposed());
    EXPECT_EQ(group->ValueText(), QStringLiteral("SmHori"));

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(phone->GetComponentPropValue(QStringLiteral("ScreenDirection")).toString(), QStringLiteral("SmVert"));
    EXPECT_EQ(QSizeF(phone->Width(), phone->Height()), upright);
}

// An alert's button choice names its buttons by their own words.
TEST_F(MainWindowPropertyAreaTest, AnAlertsButtonChoiceShowsTheButtonsWords)
{
    auto* alert = dynamic_cast<TVellAlert*>(DropAlone(QStringLiteral("Alert")));
    ASSERT_NE(alert, nullptr);
    TPropLayout* row = Row(QStringLiteral("BtnSelection"));
    ASSERT_NE(row, nullptr);
    auto* box = dynamic_cast<QComboBox*>(row->Editor());
    ASSERT_NE(box, nullptr);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    const QString yes = alert->GetButtonSelectionText(TVellYesAndNo::MBYes);
    const QString no = alert->GetButtonSelectionText(TVellYesAndNo::MBNo);
    EXPECT_FALSE(yes.isEmpty());
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(items, QStringList({QStringLiteral("None"), yes, no}));
}
