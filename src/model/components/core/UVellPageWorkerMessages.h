#pragma once
// Messages the page worker sends through the default message manager that
// components listen to. The sender is the page worker itself.
#include "platform/rtl/TMessage.h"

// Sent while the canvas is being emptied, before its components go.
class TClearPageWorkerMessage : public Rtl::TMessage {};
