// Presenters: their views, their owner and deferred freeing.
#include "ui/presenters/MvpFramework.h"
#include "ui/presenters/ViewFrame.h"
#include "base/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace {

// Drives Mvp::TMvpPresenter and TPurgatory with views and presenters that record their own
// destruction: views bump this shared counter, presenters set a flag supplied by the test. The
// fixture zeroes the counter before each test and holds a manual clock, so a test decides when
// delayed freeing happens. The tests go from creating and showing views, through different orders
// of destruction among presenter, view, parent and owner, to Release, which parks the presenter in
// the holder returned by Mvp::Purgatory() until a tick. The last test fills a holder of its own
// with items that can declare themselves busy.
int ViewsFreed = 0;

class TCountedView : public TFrameView {
public:
    ~TCountedView() override { ++ViewsFreed; }
    void SetPresenter(Mvp::TMvpPresenter* presenter) override { Presenter = presenter; }
    Mvp::TMvpPresenter* Presenter = nullptr;
};

// A view with a button whose click closes the presenter from inside the click.
class TToolbarView : public TCountedView {
public:
    TToolbarView() : Other(new QPushButton(this)) {}
    QPushButton* Other;
};

class TFlagPresenter : public Mvp::TMvpPresenter {
public:
    // A null flag is allowed and means the destructor reports nothing; otherwise the bool must
    // outlive the presenter.
    TFlagPresenter(bool* freed, QObject* owner = nullptr) : TMvpPresenter(owner), FFreed(freed) {}
    ~TFlagPresenter() override
    {
        if (FFreed)
            *FFreed = true;
    }
    // Runs from CreateViews, so a test chooses which views are bound when CreateBinding is called.
    std::function<void(QWidget*)> OnCreateViews;

protected:
    void CreateViews(QWidget* parent) override
    {
        if (OnCreateViews)
            OnCreateViews(parent);
    }

private:
    bool* FFreed;
};

class MvpPresenterTest : public ::testing::Test {
protected:
    void SetUp() override { ViewsFreed = 0; }
    // Declared before Parent and so destroyed after it: the widgets still go away under the manual
    // clock.
    Rtl::TManualClockScope Clock;
    QWidget Parent;
    bool Freed = false;
};

TEST_F(MvpPresenterTest, ViewsAreAttachedHiddenFilledIntoTheParentAndShownTogether)
{
    TFlagPresenter presenter(nullptr);
    presenter.OnCreateViews = [&presenter](QWidget* parent) {
        presenter.BindingView<TCountedView>(parent);
        presenter.BindingView<TCountedView>(parent);
    };
    presenter.CreateBinding(&Parent);
    ASSERT_EQ(presenter.ViewCount(), 2);
    auto* first = dynamic_cast<TCountedView*>(presenter.View(0));
    EXPECT_EQ(first->GetViewParent(), &Parent);
    EXPECT_EQ(first->Presenter, &presenter);
    EXPECT_EQ(first->AlignLayout(), Fmx::TAlignLayout::Client);
    // indexOf gives -1 for a widget outside the layout, so 0 or more proves that binding inserted
    // the view.
    EXPECT_GE(Parent.layout()->indexOf(first), 0);
    EXPECT_FALSE(first->GetViewVisible());

    presenter.Show();
    EXPECT_TRUE(presenter.View(0)->GetViewVisible());
    EXPECT_TRUE(presenter.View(1)->GetViewVisible());

    // Attaching a view again does not list it twice.
    presenter.AttachView(first, &Parent);
    EXPECT_EQ(presenter.ViewCount(), 2);
}

TEST_F(MvpPresenterTest, BindingViewChecksItsArguments)
{
    Mvp::TMvpPresenter presenter;
    EXPECT_THROW(presenter.BindingView(Mvp::TViewClass(), &Parent), EAssertionFailed);
    EXPECT_THROW(presenter.BindingView(Mvp::ViewClassOf<TCountedView>(), nullptr), EAssertionFailed);
    QPointer<QWidget> made;
    // The QPointer turns null when the widget is deleted, so the isNull check below shows that a
    // refused widget is freed and not leaked.
    const Mvp::TViewClass notAView = [&made] { return made = new QWidget(); };
    EXPECT_THROW(presenter.BindingView(notAView, &Parent), EAssertionFailed);
    EXPECT_TRUE(made.isNull());
    EXPECT_THROW(presenter.AttachView(nullptr, &Parent), EAssertionFailed);
    EXPECT_EQ(presenter.ViewCount(), 0);
}

TEST_F(MvpPresenterTest, PresenterFreesItsViewsButNotThoseFreedBefore)
{
    auto* presenter = new Mvp::TMvpPresenter();
    auto* kept = presenter->BindingView<TCountedView>(&Parent);
    auto* dropped = presenter->BindingView<TCountedView>(&Parent);
    delete dropped;
    EXPECT_EQ(presenter->ViewCount(), 1);
    EXPECT_EQ(presenter->View(0), kept);
    // The view deleted by hand already counts as 1; GoBack frees the kept one within the call,
    // which makes 2.
    presenter->GoBack();
    EXPECT_EQ(ViewsFreed, 2);
    EXPECT_TRUE(Parent.findChildren<TCountedView*>().isEmpty());
}

TEST_F(MvpPresenterTest, ParentFreedFirstTakesTheViewsAlong)
{
    Mvp::TMvpPresenter presenter;
    auto parent = std::make_unique<QWidget>();
    presenter.BindingView<TCountedView>(parent.get());
    // Qt deletes the view as a child of parent while the presenter lives on, so the presenter's
    // list has to lose the entry by itself.
    parent.reset();
    EXPECT_EQ(presenter.ViewCount(), 0);
    EXPECT_EQ(ViewsFreed, 1);
}

TEST_F(MvpPresenterTest, PresenterDiesWithItsOwner)
{
    {
        auto owner = std::make_unique<QWidget>();
        new TFlagPresenter(&Freed, owner.get());
    }
    EXPECT_TRUE(Freed);

    // A presenter freed before its owner is not freed again.
    QWidget owner;
    delete new TFlagPresenter(nullptr, &owner);
}

TEST_F(MvpPresenterTest, ReleaseFromInsideAHandlerFreesOnALaterTick)
{
    auto* presenter = new TFlagPresenter(&Freed);
    auto* view = presenter->BindingView<TToolbarView>(&Parent);
    // The handler runs inside click(), with the button and its view still on the call stack;
    // freeing the presenter right in Release would destroy both under their own signal.
    QObject::connect(view->Other, &QPushButton::clicked, [presenter] {
        presenter->Release();
        // A repeated Release adds no second entry: the holder's count is 1 afterwards.
        presenter->Release();
        // Still whole inside its own handler.
        presenter->Show();
    });
    view->Other->click();
    EXPECT_FALSE(Freed);
    EXPECT_TRUE(presenter->Released());
    EXPECT_TRUE(presenter->ObjectState().Contains(Mvp::TMvpPresenter::TObjectStateFlag::CallingRelease));
    EXPECT_EQ(Mvp::Purgatory()->Count(), 1);

    // Checks the exact boundary: one millisecond short of the interval nothing is freed, and the
    // next millisecond frees presenter and view.
    Clock.Advance(TPurgatory::ClearIntervalMs - 1);
    EXPECT_FALSE(Freed);
    Clock.Advance(1);
    EXPECT_TRUE(Freed);
    EXPECT_EQ(ViewsFreed, 1);
    EXPECT_EQ(Mvp::Purgatory()->Count(), 0);
    EXPECT_FALSE(Mvp::Purgatory()->IsTimerRunning());
}

TEST_F(MvpPresenterTest, ReleasedPresenterFreedByItsOwnerLeavesTheHolder)
{
    auto owner = std::make_unique<QWidget>();
    auto* presenter = new TFlagPresenter(&Freed, owner.get());
    presenter->Release();
    // The owner deletes a presenter that is still waiting in the holder, so its entry must go with
    // it or the next tick would free it again.
    owner.reset();
    EXPECT_TRUE(Freed);
    EXPECT_EQ(Mvp::Purgatory()->Count(), 0);
    Clock.Advance(100);
}

// A held object that is still busy stays until it says otherwise.
class TBusyItem : public Rtl::TFreeNotifier, public IPurgatoryItem {
public:
    TBusyItem(bool* busy, int* freed) : FBusy(busy), FFreed(freed) {}
    ~TBusyItem() override { ++*FFreed; }
    // Reads the test's variable at each call, so changing busy later lets the same item go.
    bool CanBeFreed() const override { return !*FBusy; }

private:
    bool* FBusy;
    int* FFreed;
};

TEST_F(MvpPresenterTest, HolderKeepsBusyItemsAndForgetsObjectsFreedElsewhere)
{
    TPurgatory holder;
    bool busy = true;
    bool idle = false;
    int freed = 0;
    auto* item = new TBusyItem(&busy, &freed);
    auto* other = new TBusyItem(&idle, &freed);
    holder.Add(item);
    holder.Add(other);
    // Neither the duplicate nor the null is stored, so the count stays at 2.
    holder.Add(item);
    holder.Add(nullptr);
    EXPECT_EQ(holder.Count(), 2);

    // This tick frees the idle item and passes over the busy one; the timer keeps running because
    // an item is left.
    Clock.Advance(50);
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(holder.Contains(item));
    EXPECT_TRUE(holder.IsTimerRunning());
    busy = false;
    Clock.Advance(TPurgatory::ClearIntervalMs);
    EXPECT_EQ(freed, 2);
    EXPECT_FALSE(holder.IsTimerRunning());

    // Freed elsewhere before the tick: dropped, not freed twice.
    auto* early = new TBusyItem(&busy, &freed);
    holder.Add(early);
    delete early;
    EXPECT_EQ(holder.Count(), 0);
    EXPECT_FALSE(holder.IsTimerRunning());
    Clock.Advance(50);
    // Two from before plus the direct delete make 3; a 4 would mean the tick freed it again.
    EXPECT_EQ(freed, 3);
}

} // namespace
