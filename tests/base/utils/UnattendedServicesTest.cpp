/*
 * Checks what the alert and file dialog services answer once a null service has been set: dialogs
 * report a cancel, and file choices come back as an empty name.
 */
#include "base/utils/UAlertService.h"
#include "base/utils/UFileDialogService.h"

#include <gtest/gtest.h>

// A program or tool that installed no user interface must never take
// silence for consent: every question is declined.
TEST(UnattendedServices, WithoutAnInstalledServiceEveryQuestionIsDeclined)
{
    // The services are process-wide, so one set by an earlier test would otherwise answer here.
    SetAlertService(nullptr);
    SetFileDialogService(nullptr);
    EXPECT_EQ(AlertService().ShowMessage({{TDialogButtonType::BtYes, TDialogButtonType::BtNo}, "Delete?", "Prompt"}),
              mrCancel);
    const TAlertInputAnswer input = AlertService().ShowInput({false, "kept", "Name", false, {}, {}});
    EXPECT_EQ(input.ModalResult, mrCancel);
    EXPECT_EQ(input.Text, "kept");
    // Cancel comes back even though OK is the only button offered.
    const TPromptAgainAnswer again = AlertService().ShowPromptAgain({{TDialogButtonType::BtOk}, "x", false, {}, {}, {}});
    EXPECT_EQ(again.ModalResult, mrCancel);
    EXPECT_FALSE(again.PromptAgain) << "the user's choice is handed back unchanged";
    EXPECT_TRUE(FileDialogService().GetOpenFileName("(*.vx)").isEmpty());
    EXPECT_TRUE(FileDialogService().GetSaveFileName("Shop.vd", "(*.vd)").isEmpty());
}
