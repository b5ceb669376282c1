#pragma once
// Keeps the scrolling band of the phone or tablet page on the canvas: makes
// the band's overlay on the page worker, lays it over each page loaded and
// reports the band when the user has moved a handle. The window stores the
// reported band in the page document (not an undo step).
#include <QRectF>

#include <functional>

class TClipScrollWorker;
class TVellPageWorker;

class TScrollClipManager {
public:
    using TScrollClipAreaChangeEvent =
        std::function<void(TScrollClipManager* sender, const QRectF& oldRect, const QRectF& newRect)>;
    using TNotifyEvent = std::function<void(TScrollClipManager* sender)>;

    TScrollClipManager() = default;
    ~TScrollClipManager();
    TScrollClipManager(const TScrollClipManager&) = delete;
    TScrollClipManager& operator=(const TScrollClipManager&) = delete;

    // Null until a page worker is set; the worker owns it.
    TClipScrollWorker* ClipScrollWorker() const { return FClipScrollWorker; }
    TVellPageWorker* PageWorker() const { return FPageWorker; }
    // Makes the overlay on the worker (null: forgets the worker).
    void SetPageWorker(TVellPageWorker* worker);

    // Over the page now on the canvas, the whole page as the band.
    void Reset();
    // Lays the overlay out again with the band from top to bottom (both 0:
    // the whole page); changeValue is not used.
    void ChangeLayout(bool changeValue, qreal topValue, qreal bottomValue);

    // Whether the window's automatic updates may run (off while a page loads).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool IsPreview() const { return FIsPreview; }
    // The overlay is hidden in preview and nothing moves it then.
    void SetIsPreview(bool value);

    qreal TopValue() const;
    qreal BottomValue() const;
    // The band while its handles show, else empty.
    QRectF ClipAreaRect() const;

    TScrollClipAreaChangeEvent OnClipAreaRectChanged;
    TNotifyEvent OnCtrlPointPressDown;

private:
    void Detach();
    void OverlayChanged();
    void SendShellBack();

    TClipScrollWorker* FClipScrollWorker = nullptr;
    int FOverlayNotify = 0;
    TVellPageWorker* FPageWorker = nullptr;
    // The band last reported (or laid out): the next report's old value.
    QRectF FOldClipAreaRectValue;
    bool FEnabled = true;
    bool FIsPreview = false;
};
