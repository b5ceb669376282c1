#pragma once
// A personal-cloud synchronisation that cannot go on; its message is shown
// to the user as it is.
#include "base/core/Error.h"

class ECloudSyncError : public EKarvexError {
public:
    using EKarvexError::EKarvexError;
};
