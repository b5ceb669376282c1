#pragma once
// The non-modal feedback of the program: toasts, the bubble under a control,
// the rename warning, the information panel, the full-window overlay and the
// busy indicator.
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/controls/UPageRenameAlert.h"
#include "ui/controls/UPopInfo.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/controls/UPromptMessage.h"
#include "ui/controls/UToast.h"
