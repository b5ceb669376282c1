#pragma once
// What the interaction run time asks of kinds that some commands drive:
// panels that switch between pages of content and views that scroll. The
// kinds implement these; the run time sees nothing else of them.
#include <QString>

class TVellComponent;

// A panel that shows one of several items at a time.
class IVellSwitchableItems {
public:
    virtual ~IVellSwitchableItems() = default;
    virtual int SwitchItemCount() const = 0;
    virtual int SwitchCurrentIndex() const = 0;
    // Shows the item; the caller has checked the index.
    virtual void SwitchToIndex(int index) = 0;
    // A content panel remembers its index for the way back; a stack panel
    // switches to the same index on every run.
    virtual bool SwitchKeepsRecovery() const = 0;
    // The published property that holds the index, restored when run mode ends.
    virtual QString SwitchIndexPropName() const = 0;
};

// A view whose content scrolls vertically.
class IVellVertScrollable {
public:
    virtual ~IVellVertScrollable() = default;
    virtual bool CanVertScroll() const = 0;
    // The content's height and the visible height.
    virtual float VertMaxValue() const = 0;
    virtual float VertViewportHeight() const = 0;
    virtual float VertPosition() const = 0;
    virtual void SetVertPosition(float value) = 0;
};

// A container driven by a state value that a command hands over before it
// fires the container's own "atFire" interaction (pop-ups, hover panels).
class IVellCmdParamPanel {
public:
    virtual ~IVellCmdParamPanel() = default;
    // source: the component whose interaction drives the container, or null.
    virtual void SetCurrentCmdParamValue(int value, TVellComponent* source) = 0;
};

class TVellPopupPanelBase;

// Writes the commands a pop-up runs to show (value 0) or hide (1) itself
// into its first interaction entry. The interactions subsystem provides it.
class IVellPopupCommandBuilder {
public:
    virtual ~IVellPopupCommandBuilder() = default;
    virtual void BuildPopupCommands(TVellPopupPanelBase& popup, int value) = 0;
};
void SetPopupCommandBuilder(IVellPopupCommandBuilder* builder);
IVellPopupCommandBuilder* PopupCommandBuilder();
