#pragma once
// Run mode from the main window: F5 starts a run of the prototype in the
// page area, the window puts its panels, menus and rulers away and goes full
// screen, and Esc gives everything back as it was. While a run lasts, Home,
// Left, Right and Enter move through the pages seen, W shows or hides the
// control panel, P the page remark, C copies the page's text, and F11
// toggles full screen. "Loading..." shows over the window until the page
// has been built and the run takes input. A new run may start 1.5 s after the last one ended, so that a key
// held down does not start the next run at once.
#include "platform/rtl/TFreeNotifier.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <Qt>

#include <functional>
#include <memory>

class QLabel;
class QMainWindow;
class QWidget;
class TVellAbstractDocument;
class TVellComponent;
class TVellPageWorkContainer;
class TVellPageWorker;
class TPreviewPanelSet;
class TProjectManager;
class TVellPreviewController;

// What run mode needs of the main window.
struct TMainRunModeHost {
    QMainWindow* Window = nullptr;
    std::function<TVellPageWorker*()> Worker;
    std::function<TVellPageWorkContainer*()> Container;
    std::function<TVellAbstractDocument*()> Document;
    std::function<TProjectManager*()> ProjectManager;
    // The window's own full-screen toggle (F11), which keeps its button in step.
    std::function<void()> ToggleFullScreen;
    // The panels, bars and menus that make way for the page during a run.
    std::function<QList<QWidget*>()> Chrome;
    // Told as a run takes the window over.
    std::function<void()> OnRunStarts;
};

class TMainRunMode : public QObject {
public:
    static constexpr int StartDelayMs = 1000;
    static constexpr int FreeDelayMs = 10;
    static constexpr int RestartLockMs = 1500;

    explicit TMainRunMode(TMainRunModeHost host);
    ~TMainRunMode() override;

    // F5.
    void Execute();
    // Esc, and the window closing.
    void StopPreview();
    // From F5 until the controller is freed.
    bool IsRunning() const { return FPreviewController != nullptr; }
    bool CanStartPreview() const { return FCanStartPreview; }
    TVellPreviewController* Controller() const { return FPreviewController.get(); }
    // The control panel, navigation bar and page remark of the run.
    TPreviewPanelSet* Panels() const { return FPanels.get(); }

    // Replaces the controller's messages in tests.
    std::function<void(TVellPreviewController&)> OnControllerCreated;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TryStartPreview();
    void StartPreview();
    void OnPreviewStartBefore();
    void OnPreviewControllerEndAfter();
    void ToggleFullScreen();
    void ShowLoadingNotice();
    void HideLoadingNotice();
    void CreatePanels();
    bool HandlesKey(int key) const;
    void LetterKeyDown(int key);
    static bool IsTextEditor(const QWidget* widget);
    static bool IsTypingComponentHost(const QWidget* widget);

    struct TPreviewStatusData {
        bool ShowGuide = false;
        bool ShowRule = false;
        bool FullScreen = false;
        Qt::WindowStates WindowState;
        QList<QWidget*> HiddenChrome;
        bool ContentClipped = false;
    };

    TMainRunModeHost FHost;
    std::unique_ptr<TVellPreviewController> FPreviewController;
    std::unique_ptr<TPreviewPanelSet> FPanels;
    bool FCanStartPreview = true;
    bool FLetterKeyHeld = false;
    TPreviewStatusData FPreviewStattusData;
    QPointer<QLabel> FLoadingNotice;
    Rtl::TFreeNotifier FLifeToken;
};
