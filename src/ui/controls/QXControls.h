#pragma once
// The speed button and the button group together, for windows that use both.
#include "Libs/QxComs/TQXSpeedButton.h"
#include "Libs/QxComs/TQxButtonGroup.h"
