#pragma once
// The buttons of a modal box and the answers it gives. Declared apart from
// the dialogs so that code below the widgets can ask and read the answer.
#include "base/core/Types.h"

enum class TDialogButtonType { BtYes, BtNo, BtOk, BtCancel };
using TDialogButtonTypes = TEnumSet<TDialogButtonType>;

// The answers of a modal dialog.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
