#include "ui/controls/UFormUtils.h"
#include "base/core/Error.h"
#include "platform/widgethost/TControlHost.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

TEST(FormUtils, ActiveOrMainForm)
{
    QWidget mainForm, other;
    SetMainForm(&mainForm);
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(GetActiveOrMainForm(), nullptr);

    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(GetActiveOrMainForm(), &mainForm);

    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(GetActiveOrMainForm(), &dialog);

    dialog.hide();
    other.hide();
    QApplication::setActiveWindow(nullptr);
    SetMainForm(nullptr);
}

TEST(FormUtils, FindParentFormWalksUpToTheWindow)
{
    QWidget form;
    QWidget* panel = new QWidget(&form);
    QWidget* button = new QWidget(panel);
    EXPECT_EQ(FindParentForm(button), &form);
    EXPECT_EQ(FindParentForm(&form), &form);
    EXPECT_EQ(FindParentForm(static_cast<QWidget*>(nullptr)), nullptr);
}

TEST(FormUtils, FindParentFormOfDrawnControlIsTheHostWindow)
{
    QWidget form;
    auto* host = new Fmx::TControlHost(&form);
    Fmx::TControl& root = host->SetRoot(std::make_unique<Fmx::TControl>());
    Fmx::TControl& child = root.Add<Fmx::TControl>();
    EXPECT_EQ(FindParentForm(&child), &form);

    Fmx::TControl loose;
    EXPECT_EQ(FindParentForm(&loose), nullptr);
    EXPECT_EQ(FindParentForm(static_cast<const Fmx::TControl*>(nullptr)), nullptr);
}

TEST(FormUtils, ControlPointsThroughHostWindow)
{
    QWidget form;
    auto* host = new Fmx::TControlHost(&form);
    host->move(7, 9);
    Fmx::TControl& root = host->SetRoot(std::make_unique<Fmx::TControl>());
    Fmx::TControl& child = root.Add<Fmx::TControl>();
    child.SetBounds(10, 20, 5, 5);
    const QPointF screen = ControlToScreenPoint(&form, child, QPointF(1, 1));
    EXPECT_EQ(screen, child.LocalToScreen(QPointF(1, 1)));
    EXPECT_EQ(ScreenToControlPoint(&form, child, screen), QPointF(1, 1));
}

TEST(FormUtils, ControlPointsThroughTheFormWithoutAHost)
{
    Fmx::TControl parent;
    parent.SetBounds(100, 50, 200, 200);
    Fmx::TControl& child = parent.Add<Fmx::TControl>();
    child.SetBounds(11, 21, 30, 12);
    QWidget form;
    form.move(300, 200);
    const QPointF screen = ControlToScreenPoint(&form, child, QPointF(1, 2));
    EXPECT_EQ(screen, form.mapToGlobal(QPointF(112, 73)));
    EXPECT_EQ(ScreenToControlPoint(&form, child, screen), QPointF(1, 2));
}

TEST(FormUtils, CaptureFormBitmap)
{
    QWidget form;
    form.resize(30, 20);
    form.setAutoFillBackground(true);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::green);
    form.setPalette(palette);
    const QImage captured = CaptureFormBitmap(&form);
    EXPECT_EQ(captured.size(), QSize(30, 20) * captured.devicePixelRatio());
    EXPECT_EQ(captured.convertToFormat(QImage::Format_ARGB32).pixel(15, 10), QColor(Qt::green).rgba());
    EXPECT_THROW(CaptureFormBitmap(nullptr), EPlainError);
}
