#pragma once
// What a component asks of the layer it lives on (the page worker, or a
// quick-preview layer). Implemented by the page editor canvas.
#include "model/components/core/UVellTypes.h"
#include "base/utils/UGlobalTypes.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TVellComponent;
class IComUndoRecorder;

// The property panel as the editor offers it to components.
class IWorkerEditor {
public:
    virtual ~IWorkerEditor() = default;
    virtual void DisplayPropertiesInInspector(const QString& propName, bool visible, bool flag) = 0;
    virtual void EnabledPropertiesInInspector(const QString& propName, bool enabled) = 0;
    virtual void NotifyPropertiesChange(TVellComponent* com, const QStringList& propNames) = 0;
    // A component asks for one of the side libraries (the icon library when
    // its icon is double-clicked); editors without libraries ignore it.
    virtual void DispatchLibraryChange(TLibType libType) {}
};

// The page document as components see it (project document subsystem).
class IVellPageDocument {
public:
    virtual ~IVellPageDocument() = default;
    virtual TVellScreenOrientation GetScreenOrientation() const = 0;
};

// The page worker's state that components read and set.
class IVellPageWorker {
public:
    virtual ~IVellPageWorker() = default;
    // While true, interactions and states do nothing.
    virtual bool IsLoadingContentPanelData() const = 0;
    // Set while a property is being set by name.
    virtual bool IsValueFromInspector() const = 0;
    virtual void SetIsValueFromInspector(bool value) = 0;
    // The page's undo history; null when none is kept.
    virtual IComUndoRecorder* UndoRecorder() = 0;
    // How far inner snap rectangles (framed kinds) move inward on every side.
    virtual float SnapAlignMargin() const { return 0; }
    // A kind with quick actions changed after one of them ran: the bar and
    // the selection frame follow it, and the page counts as changed.
    virtual void updateAssistToolbar() {}
    // Something the user must hear of (a part of the page opened otherwise
    // than stored, a request the component could not carry out): the window
    // shows it. Told while the page loads, it waits until the page is open.
    virtual void NoticeUser(const QString& text) {}
    // A component's page link fired in run mode: the page tells whoever
    // follows its links. Nothing of the component may be touched after.
    virtual void LinkTriggered(TVellComponent* com, int linkIndex) {}
    // While a component is dragged in run mode (a slider's thumb), the
    // scrolling content around it stays still.
    virtual void SetStopScrollWhenDrag(bool value) {}
    // A press (its screen point) or a wheel turn anywhere in the window
    // reaches the owner's handlers before the control under the pointer
    // hears of it: a drop-down list closes when the user presses or scrolls
    // elsewhere. Hooking again replaces the handlers; the owner unhooks
    // itself before it goes.
    virtual void HookWindowPointer(const void* owner, std::function<void(const QPointF& screen)> onPress,
                                   std::function<void()> onWheel) {}
    virtual void UnhookWindowPointer(const void* owner) {}
    // The screen of the project's device (its default page size); empty
    // when the layer knows no project.
    virtual QSizeF ProjectScreenSize() const { return {}; }
    // In run mode, how far the page's scrolling clip area is scrolled when
    // the component lies inside it; nothing otherwise.
    virtual std::optional<QPointF> ClipAreaScrollOf(const TVellComponent* com) const { return std::nullopt; }
};

class IPageWorkerLayer {
public:
    virtual ~IPageWorkerLayer() = default;
    // Null when the layer offers no editor services.
    virtual IWorkerEditor* GetWorkerEditor() = 0;
    // May be null.
    virtual IVellPageDocument* GetPageDocument() = 0;
    // The zoom factor, 1 for 100 %.
    virtual float GetScaleValue() const = 0;
    virtual TVellPlatform GetPageDocumentPlatform() const = 0;
    // Run mode.
    virtual bool GetIsPreview() const = 0;
    // The layer as a page worker, or null when it is another kind of layer.
    virtual IVellPageWorker* GetPageWorker() = 0;
};
