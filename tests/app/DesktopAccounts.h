#pragma once
// The account views are shown through the program's display, which the user
// manager takes when it is made: a test fixture that shows them takes this
// as a base before the window and its Account menu.
#include "ui/accounts/UUserManager.h"
#include "ui/accountviews/UDesktopUserDisplay.h"

#include <memory>

struct TDesktopAccounts {
    TDesktopAccounts()
    {
        TDesktopUserDisplay::Register();
        FreeUserManager();
    }
    ~TDesktopAccounts()
    {
        FreeUserManager();
        // As before: no display, so later managers keep their views hidden.
        TUserManager::RegisterDisplayClass([] { return std::unique_ptr<IUserDisplay>(); });
    }
};
