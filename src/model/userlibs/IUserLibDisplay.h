#pragma once
// The side panel as the library manager sees it, so that the manager (and
// its tests) need no widgets.
#include <QString>

class IUserLibDisplay {
public:
    virtual ~IUserLibDisplay() = default;
    // Rebuilds the panel, optionally the list of libraries too, and opens
    // the library of the given id when it is shown.
    virtual void BuildLibrary(bool isRefreshDrawerInfo, const QString& showLibGuid) = 0;
    virtual void SetSearchFocus() = 0;
};
