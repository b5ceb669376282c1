#pragma once
// Shown when a page's data cannot be read: where to get help restoring it.
// Asked through the alert service: a box of its own would be one that
// nothing headless closes.
#include "base/utils/UAlertService.h"

TAlertLinkRequest PageErrorHintRequest();
