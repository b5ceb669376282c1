#pragma once
// The page on a canvas: which page it shows, reading the page's document
// into components (load), writing them back (save) and letting go of them
// (clear). It follows the page's life, so a page that dies is never written
// into. The worker owns it and keeps its old entries as forwards.
#include "base/core/Types.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TVellPage;
class TVellPageDocument;
class TVellPageWorker;

class TPageSession : private IObserver {
public:
    explicit TPageSession(TVellPageWorker& worker) : FW(worker) {}
    ~TPageSession() override;
    TPageSession(const TPageSession&) = delete;
    TPageSession& operator=(const TPageSession&) = delete;

    // True when page was given and loaded. On failure the worker's OnError
    // is told "ErrLoadPage" and false is returned.
    bool LoadPage(TVellPage* page, bool delayFreeCom, bool needSave);
    // Reads the page shown again, dropping what the canvas holds.
    bool Reload();
    // Whether the canvas holds a tall page laid out for its screen (in run
    // mode only): such components are never written into the page.
    bool IsBuiltForScreen() const { return FBuiltForScreen; }
    // Writes the components back first when needSave; the canvas then
    // holds no page.
    void Clear(bool delayFreeCom, bool needSave);
    void SavePageComsData(bool endGroupEdit);

private:
    // The worker's own entries.
    friend class TVellPageWorker;
    // The page's components go from the canvas; the page stays shown.
    void ClearComponents(bool delayFreeCom, bool needSave);
    void SetCurrentPage(TVellPage* page);
    // A notice about the page: held while the page loads and told together,
    // naming the page, once it is open.
    void NoticeUser(const QString& text);

    void DoLoad(TVellPage* page, bool delayFreeCom, bool needSave);
    void BuildComponents(TVellPageDocument& document);
    void FillMissingPageValues(TVellPageDocument& document);
    // Tells the user that components of the page hold states that could not
    // be read (they are kept and saved unchanged).
    void TellUnreadStates(const TVellPage& page);
    void TellHeldNotices(const TVellPage& page);
    void FailLoad(const QString& reason);
    void RestoreScrollPosition();
    void DoObserverNotify(Rtl::TMessage& message) override;

    TVellPageWorker& FW;
    QSet<QString> FToldUnreadStatePages;
    QStringList FHeldNotices;
    bool FBuiltForScreen = false;
};
