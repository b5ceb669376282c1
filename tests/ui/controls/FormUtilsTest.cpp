/*
 * Checks which window GetActiveOrMainForm returns: null while none is active, the main form while
 * a non-modal window is active, and the active window itself when it is application-modal.
 */
#include "ui/controls/UFormUtils.h"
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
    // mainForm lives on this stack, so its registration ends before it does.
    SetMainForm(nullptr);
}
