#pragma once
// The non-modal feedback of the program: toasts, the bubble under a control,
// the rename warning, the information panel, the full-window overlay and the
// busy indicator.
#include "Libs/QxComs/UFullScreenAlertWindow.h"
#include "Libs/QxComs/UPageRenameAlert.h"
#include "Libs/QxComs/UPopInfo.h"
#include "Libs/QxComs/UProgressIndicator.h"
#include "Libs/QxComs/UPromptMessage.h"
#include "Libs/QxComs/UToast.h"
