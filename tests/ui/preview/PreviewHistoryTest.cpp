// The pages seen in one run: the lists behind Back, Forward, Home and
// Playback, and what each step loads.
#include "ui/preview/UVellPreviewHistory.h"

#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>

namespace {

using O = TVellPreviewHistory::TOutcome;

// Walks the history the way the controller does: a step that loads moves
// the current page.
struct TWalk {
    // Members initialize in declaration order, so Doc has to come before the pages it creates, and
    // A before Current.
    TMemoryDocument Doc;
    TVellPage* A = Doc.AddPage(Doc.MainModule(), "A");
    TVellPage* B = Doc.AddPage(Doc.MainModule(), "B");
    TVellPage* C = Doc.AddPage(Doc.MainModule(), "C");
    TVellPreviewHistory H{[](const TVellPage* page) { return page->ID(); }};
    TVellPage* Current = A;

    // FollowLink and PageChanged both receive the page being left, so Current may change only
    // after the two calls.
    void Link(TVellPage* target)
    {
        H.FollowLink(Current, target);
        H.PageChanged(Current);
        Current = target;
    }
    // Navigate only proposes a step. PageChanged is called and Current moves on O::Load alone, so
    // the other outcomes leave the walk where it was. A is passed as the home page.
    O Step(TNavigateType type)
    {
        const auto step = H.Navigate(type, Current, A);
        if (step.Outcome == O::Load) {
            H.PageChanged(Current);
            Current = step.Target;
        }
        return step.Outcome;
    }
    // Keeps the list's own order, so the last letter is the page the next step goes to.
    QString Names(const QList<TVellPage*>& pages) const
    {
        QString text;
        for (TVellPage* page : pages)
            text += page == A ? 'A' : page == B ? 'B' : 'C';
        return text;
    }
    QString Back() const { return Names(H.BackList()); }
    QString Next() const { return Names(H.NextList()); }
};

} // namespace

TEST(PreviewHistoryTest, LinksThenBackAndForward)
{
    TWalk w;
    w.Link(w.B);
    w.Link(w.C);
    EXPECT_EQ(w.Back(), "AB");
    EXPECT_EQ(w.Step(TNavigateType::stBack), O::Load);
    EXPECT_EQ(w.Step(TNavigateType::stBack), O::Load);
    EXPECT_EQ(w.Current, w.A);
    EXPECT_EQ(w.Back(), "");
    EXPECT_EQ(w.Next(), "CB") << "Forward goes to B first";
    EXPECT_EQ(w.Step(TNavigateType::stBack), O::NoPrevious);
    EXPECT_EQ(w.Step(TNavigateType::stForward), O::Load);
    // B now has "A" behind it and "C" ahead. The link to A puts B on the back list, giving "AB",
    // and empties the forward list.
    EXPECT_EQ(w.Current, w.B);
    // A link after going back drops what lay ahead.
    w.Link(w.A);
    EXPECT_EQ(w.Next(), "");
    EXPECT_EQ(w.Back(), "AB");
    EXPECT_EQ(w.Step(TNavigateType::stForward), O::NoNext);
}

TEST(PreviewHistoryTest, HomeOnlyMovesAwayFromTheFirstPage)
{
    TWalk w;
    EXPECT_EQ(w.Step(TNavigateType::stHome), O::Stay);
    EXPECT_EQ(w.Back(), "");
    w.Link(w.B);
    w.Link(w.C);
    // This leaves the walk on B with "A" behind. Home then works like a link: B joins the back
    // list and C is dropped from the forward one.
    w.Step(TNavigateType::stBack);
    ASSERT_EQ(w.Next(), "C");
    EXPECT_EQ(w.Step(TNavigateType::stHome), O::Load);
    EXPECT_EQ(w.Current, w.A);
    EXPECT_EQ(w.Back(), "AB");
    EXPECT_EQ(w.Next(), "");
}

TEST(PreviewHistoryTest, PlaybackReturnsToThePreviousPageAndBackAgain)
{
    TWalk w;
    EXPECT_EQ(w.Step(TNavigateType::stPlayback), O::Nothing) << "no page change yet";
    w.Link(w.B);
    w.Link(w.C);
    // Playback goes to the page left last, which is B. That step leaves C, so the second Playback
    // returns to C.
    EXPECT_EQ(w.Step(TNavigateType::stPlayback), O::Load);
    EXPECT_EQ(w.Current, w.B);
    EXPECT_EQ(w.Back(), "A") << "played back as a Back step";
    EXPECT_EQ(w.Next(), "C");
    EXPECT_EQ(w.Step(TNavigateType::stPlayback), O::Load);
    EXPECT_EQ(w.Current, w.C) << "and again as a Forward step";
    EXPECT_EQ(w.Back(), "AB");
    EXPECT_EQ(w.Next(), "");
}

TEST(PreviewHistoryTest, ALinkToTheCurrentPageLeavesTheListsAlone)
{
    TWalk w;
    w.Link(w.B);
    // Current is already B here, so a second "B" on the back list would show up in the check
    // below.
    w.Link(w.B);
    EXPECT_EQ(w.Back(), "A");
    EXPECT_EQ(w.Next(), "");
}
