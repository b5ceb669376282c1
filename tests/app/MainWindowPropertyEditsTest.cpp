// Editing in the property area with the mouse and keys, as a signed-in user
// does in the program's window: a value typed and confirmed, then a click on
// another row, a colour picked, Escape, in every order, leaves the area
// showing the component and the window running; the area stays where it was
// scrolled; a typed number beyond what the page allows is taken whole, held
// to the limit at once, and the field says why.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TQxSpinBox.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"
#include "ProgramWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <functional>

namespace {

class MainWindowPropertyEdits : public TProgramWindowTest {
protected:
    MainWindowPropertyEdits() : TProgramWindowTest(QSize(1200, 800))
    {
        // A phone page, as most users start: 375 wide.
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(375, 667);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName); row && row->isVisibleTo(&Props()))
                return row;
        return nullptr;
    }
    TQxSpinBox* Spin(const QString& propName) const
    {
        TPropLayout* row = Row(propName);
        return row ? dynamic_cast<TQxSpinBox*>(row->Editor()) : nullptr;
    }
    QString Shown(const QString& propName) const
    {
        TQxSpinBox* box = Spin(propName);
        return box ? box->findChild<QLineEdit*>()->text() : QStringLiteral("(no box)");
    }
    TVellComponent* Drop(const QString& kind, QPointF at = QPointF(40, 40))
    {
        TVellComponent* com = window->InsertComAtContentPoint(kind, at);
        QApplication::processEvents();
        return com;
    }
    void ClickCom(const TVellComponent& com)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(com, QPointF(6, 6)));
        QApplication::processEvents();
    }
    // A click in the middle of a widget, as the pointer makes it.
    void ClickOn(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(widget, Qt::LeftButton, {}, local);
        QApplication::processEvents();
    }
    // Click in the field, select its text, type, Return.
    void Type(const QString& propName, const QString& text)
    {
        TQxSpinBox* box = Spin(propName);
        ASSERT_NE(box, nullptr) << qPrintable(propName);
        QLineEdit* edit = box->findChild<QLineEdit*>();
        ClickOn(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    TQxComboColorBox* ColorBox(const QString& propName) const
    {
        TPropLayout* row = Row(propName);
        return row ? dynamic_cast<TQxComboColorBox*>(row->Editor()) : nullptr;
    }
    QScrollArea* PropScroll() const
    {
        for (QScrollArea* area : Props().findChildren<QScrollArea*>())
            if (area->isVisibleTo(&Props()) && area->verticalScrollBar()->maximum() > 0)
                return area;
        return nullptr;
    }
};

} // namespace

// A value typed and confirmed that the page holds back, then a press on the
// colour row where it showed: the drop-down opens, the area still shows
// the shape where it was scrolled, and leaving the field changed nothing.
TEST_F(MainWindowPropertyEdits, AHeldValueThenAClickOnTheColourRowOpensTheColours)
{
    TVellComponent* shape = Drop(QStringLiteral("Shape"));
    ASSERT_NE(shape, nullptr);
    ClickCom(*shape);
    QScrollArea* scroll = PropScroll();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    TQxComboColorBox* color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    const QPoint colorAt = window->mapFromGlobal(color->mapToGlobal(color->rect().center()));

    // Inside the field's limits, but the shape would stick out of the page.
    const QRectF area = window->PageWorker()->GetComsAvailablePositionArea();
    Type(QStringLiteral("X"), QString::number(int(area.right()) - 10));
    EXPECT_NEAR(shape->X() + shape->Width(), area.right(), 1);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 40) << "the area stays where the user scrolled it";
    const float heldX = shape->X();
    const TCommandBase* lastStep = window->PageWorker()->UndoManager()->LastCommand();

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, colorAt);
    QApplication::processEvents();
    EXPECT_TRUE(color->IsDropDownVisible());
    EXPECT_EQ(shape->X(), heldX);
    EXPECT_EQ(window->PageWorker()->UndoManager()->LastCommand(), lastStep) << "leaving the field is no edit";
    EXPECT_EQ(Shown(QStringLiteral("X")), QString::number(std::round(heldX)));
    color->Close(false);
}

// A number beyond what fits is typed whole; the field shows the number the
// page held it to at once, and its hint says why. A number that fits is
// taken as typed, with no hint.
TEST_F(MainWindowPropertyEdits, ATypedNumberIsTakenWholeAndHeldWithItsReason)
{
    TVellComponent* shape = Drop(QStringLiteral("Shape"));
    ASSERT_NE(shape, nullptr);
    ClickCom(*shape);
    const QRectF area = window->PageWorker()->GetComsAvailablePositionArea();
    const int beyond = int(area.right()) + 100;
    struct TCase {
        const char* Prop;
        QString Typed;
        std::function<double()> Expected;
        bool Held;
    };
    const std::vector<TCase> cases = {
        {"X", QString::number(beyond), [&] { return area.right() - shape->Width(); }, true},
        {"X", QStringLiteral("100"), [] { return 100.0; }, false},
        {"Height", QStringLiteral("90"), [] { return 90.0; }, false},
        {"Width", QString::number(beyond), [&] { return area.right() - shape->X(); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(qPrintable(c.Prop + QStringLiteral(" ") + c.Typed));
        const QString prop = QLatin1String(c.Prop);
        Type(prop, c.Typed);
        const double expected = std::round(c.Expected());
        EXPECT_EQ(std::round(shape->GetComponentPropValue(prop).toDouble()), expected);
        EXPECT_EQ(Shown(prop), QString::number(expected));
        const QString hint = Spin(prop)->toolTip();
        if (c.Held) {
            EXPECT_TRUE(hint.contains(c.Typed) && hint.contains(QString::number(expected))) << qPrintable(hint);
            EXPECT_TRUE(hint.contains(QStringLiteral("stays on the page"))) << qPrintable(hint);
        } else {
            EXPECT_EQ(hint, QString());
        }
    }
}
