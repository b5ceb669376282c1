#pragma once
// The speed button and the button group together, for windows that use both.
#include "ui/controls/TQXSpeedButton.h"
#include "ui/controls/TQxButtonGroup.h"
