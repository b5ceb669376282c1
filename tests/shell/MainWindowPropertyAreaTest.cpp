// The property area of a freshly started window, before any language change
// was announced: a component inserted into a new project shows its editors.
#include "Libs/QxComs/TQxSpinBox.h"
#include "PCommon/Consts/UAppRuntimeOptions.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UMessageID.h"
#include "components/UVellComponent.h"
#include "panels/props/UPropLayout.h"
#include "panels/props/UQxAccordionItem.h"
#include "panels/props/UVellPropPanelBase.h"
#include "panels/props/UVellPropPanelContainer.h"

#include "common/QtPrinters.h"

#include "RealWindowFixture.h"

#include <QAction>
#include <QCoreApplication>

namespace {

using UPlotvaneOptionsTypes::TVellComPropPanelType;

// Inserts one button into a new project and inspects the property panels that the window then
// shows for it. The constructor picks the property tab, creates the project, inserts the button
// and runs pending events, so the test body starts with the panels filled. Rows are looked up by
// property name across the panels, and their editors are compared with the component's own values.
class MainWindowPropertyAreaTest : public TRealWindowTest {
protected:
    MainWindowPropertyAreaTest() : TRealWindowTest(QSize(1100, 700))
    {
        // The option belongs to the application and outlives this window, so the destructor puts
        // the old tab back for later tests.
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
        // The first panel that has the row wins; null means that none has it.
        return nullptr;
    }
    // isVisibleTo asks about the widget and its parents below the window, so a collapsed or hidden
    // section counts as not shown. Null counts as not shown too.
    bool Shown(const QWidget* widget) const { return widget && widget->isVisibleTo(window.get()); }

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
        // Compared with the component's property and not with the 40 passed to the insertion, so
        // the check holds wherever the button lands.
        EXPECT_EQ(box->Value(), button->GetComponentPropValue(QString::fromLatin1(name)).toFloat());
    }

    // The section is found by its message identifier, which does not depend on the language; its
    // visible title is checked separately.
    const TQxAccordionItem* basic =
        Props().CommonPanel()->FindItem(QString::fromLatin1(MessageIdName(TVellMessageID::msgPropGroupIdBase)));
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(Shown(basic));
    EXPECT_EQ(basic->Title(), QStringLiteral("Basic"));
    TPropLayout* caption = Row(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(Shown(caption));
    // True at any depth, so the row may sit in nested layout widgets inside the section.
    EXPECT_TRUE(basic->isAncestorOf(caption));
}

} // namespace
