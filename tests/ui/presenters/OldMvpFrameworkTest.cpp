// The presenters of the account views and the mind map: one view each, a
// dialog or a control.
#include "ui/presenters/OldMvpFramework.h"
#include "ui/controls/QxModalWatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {

// Drives OldMvp::TMVPPresenter through a small subclass whose NewView makes either a plain widget
// or a dialog, chosen by a constructor flag. Each test first calls CreateView, which puts the view
// under the fixture's Parent, then shows, closes, replaces or deletes it. A control is merely
// shown and hidden, whereas Show on a dialog blocks until the modal run ends.
class TControlView : public QWidget, public OldMvp::IMVPView {
public:
    explicit TControlView(QWidget* parent) : QWidget(parent) {}
    void SetPresenter(OldMvp::IMVPPresenter* presenter) override { Presenter = presenter; }
    OldMvp::IMVPPresenter* Presenter = nullptr;
};

class TFormView : public QDialog, public OldMvp::IMVPView {
public:
    explicit TFormView(QWidget* parent) : QDialog(parent) {}
    void SetPresenter(OldMvp::IMVPPresenter* presenter) override { Presenter = presenter; }
    OldMvp::IMVPPresenter* Presenter = nullptr;
};

class TLoginPresenter : public OldMvp::TMVPPresenter {
public:
    explicit TLoginPresenter(bool asForm) : FAsForm(asForm) {}

    int ViewsCreated = 0;

protected:
    OldMvp::IMVPView* NewView(QWidget* parent) override
    {
        if (FAsForm)
            return new TFormView(parent);
        return new TControlView(parent);
    }
    // Counts the hook's calls, so a test can tell that one CreateView reports one view.
    void ViewCreated() override { ++ViewsCreated; }

private:
    bool FAsForm;
};

class OldMvpTest : public ::testing::Test {
protected:
    QWidget Parent;
};

TEST_F(OldMvpTest, ControlViewIsMadeByThePresenterAndShownHiddenClosed)
{
    TLoginPresenter presenter(false);
    presenter.CreateView(&Parent);
    auto* view = dynamic_cast<TControlView*>(presenter.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Presenter, &presenter);
    EXPECT_EQ(view->parentWidget(), &Parent);
    EXPECT_EQ(presenter.ViewsCreated, 1);

    // Hidden explicitly first, so that Show must be what clears the state. isHidden looks at the
    // widget's own flag and works although Parent is not on screen.
    view->hide();
    presenter.Show();
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a control is shown, not run modally";
    presenter.CloseView();
    EXPECT_TRUE(view->isHidden());
}

TEST_F(OldMvpTest, FormViewRunsModallyAndIsClosedByCloseView)
{
    TLoginPresenter presenter(true);
    presenter.CreateView(&Parent);
    auto* form = dynamic_cast<TFormView*>(presenter.View());
    ASSERT_NE(form, nullptr);
    bool ranModally = false;
    // Must be set up before Show, which does not return while the dialog runs; the callback checks
    // the modal state from inside and then ends it through CloseView.
    QxComsTest::AnswerModal<TFormView>([&](TFormView& shown) {
        ranModally = &shown == form && QApplication::activeModalWidget() == form;
        presenter.CloseView();
    });
    presenter.Show();
    EXPECT_TRUE(ranModally);
    EXPECT_FALSE(form->isVisible()) << "CloseView ended the modal run";
}

TEST_F(OldMvpTest, ViewFreedElsewhereLeavesThePresenterWithoutView)
{
    TLoginPresenter presenter(true);
    presenter.CreateView(&Parent);
    // With the dialog gone, Show has to return at once; a modal run here would have nobody to end
    // it.
    delete presenter.ViewControl();
    EXPECT_EQ(presenter.View(), nullptr);
    // Neither shows nor closes anything, nor blocks.
    presenter.Show();
    presenter.CloseView();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(OldMvpTest, PresenterFreesItsViewAndSecondViewReplacesTheFirst)
{
    auto* presenter = new TLoginPresenter(false);
    presenter->CreateView(&Parent);
    QPointer<QWidget> first = presenter->ViewControl();
    // The second CreateView frees the first view, which the QPointer shows by turning null.
    presenter->CreateView(&Parent);
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = presenter->ViewControl();
    presenter->GoBack();
    EXPECT_TRUE(second.isNull());
}

} // namespace
