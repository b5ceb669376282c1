#pragma once
// A container that shows one of several panels (content panel, scroll area
// content, image slider). Implemented by those kinds; the editing tools ask
// it to rebuild its display after panels were added or removed.

class IVellMultiPanelContainer {
public:
    virtual ~IVellMultiPanelContainer() = default;
    virtual void Refresh() = 0;
};
