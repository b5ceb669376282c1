#pragma once
// The pages seen in one run: Back, Forward, Home and Playback move through
// them, a link adds to them. Pure bookkeeping: it says which page to load
// and keeps the lists; loading is the controller's. Pages are compared by
// identity in the lists and by ID before a load.
#include <QList>
#include <QString>

#include <functional>

class TVellPage;

enum class TNavigateType { stHome, stBack, stForward, stPlayback };

class TVellPreviewHistory {
public:
    using TPageID = std::function<QString(const TVellPage*)>;

    enum class TOutcome {
        Load,       // load Target
        Stay,       // Target is the current page: nothing loads
        NoPrevious, // Back with an empty back list: the user is told
        NoNext,     // Forward with an empty forward list
        Nothing,    // Playback before any page change
    };
    struct TStep {
        TOutcome Outcome = TOutcome::Nothing;
        TVellPage* Target = nullptr;
    };

    explicit TVellPreviewHistory(TPageID pageID) : FPageID(std::move(pageID)) {}

    // A history step from the current page; first is the project's first page.
    TStep Navigate(TNavigateType type, TVellPage* current, TVellPage* first);
    // A link (or a page picked) from the current page to target; a link to
    // the current page reloads it and leaves the lists as they are.
    void FollowLink(TVellPage* current, TVellPage* target);
    // Every page change: the page left becomes the one Playback returns to.
    void PageChanged(TVellPage* left) { FLastOpenPage = left; }

    const QList<TVellPage*>& BackList() const { return FBackPageList; }
    const QList<TVellPage*>& NextList() const { return FNextPageList; }
    TVellPage* LastOpenPage() const { return FLastOpenPage; }

private:
    TStep Step(TVellPage* target, TVellPage* current) const;
    TStep Back(TVellPage* current);
    TStep Forward(TVellPage* current);

    TPageID FPageID;
    QList<TVellPage*> FBackPageList;
    QList<TVellPage*> FNextPageList;
    TVellPage* FLastOpenPage = nullptr;
};
