// The presenters of the account views and the mind map: one view each, a
// dialog or a control.
#include "ui/presenters/OldMvpFramework.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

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
    void ViewCreated() override { ++ViewsCreated; }

private:
    bool FAsForm;
};

// Runs dialogs without blocking: shows them and answers at once.
class OldMvpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPreviousRunner = OldMvp::SetModalRunner([this](QDialog& dialog) {
            Shown.push_back(&dialog);
            dialog.show();
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override { OldMvp::SetModalRunner(FPreviousRunner); }

    QWidget Parent;
    std::vector<QDialog*> Shown;

private:
    OldMvp::TModalRunner FPreviousRunner;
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

    view->hide();
    presenter.Show();
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(Shown.empty());
    presenter.CloseView();
    EXPECT_TRUE(view->isHidden());
}

TEST_F(OldMvpTest, FormViewRunsModallyAndIsClosedByCloseView)
{
    TLoginPresenter presenter(true);
    presenter.CreateView(&Parent);
    auto* form = dynamic_cast<TFormView*>(presenter.View());
    ASSERT_NE(form, nullptr);
    presenter.Show();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], form);
    EXPECT_TRUE(form->isVisible());
    presenter.CloseView();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OldMvpTest, ViewFreedElsewhereLeavesThePresenterWithoutView)
{
    TLoginPresenter presenter(true);
    presenter.CreateView(&Parent);
    delete presenter.ViewControl();
    EXPECT_EQ(presenter.View(), nullptr);
    presenter.Show();
    presenter.CloseView();
    EXPECT_TRUE(Shown.empty());
}

TEST_F(OldMvpTest, PresenterFreesItsViewAndSecondViewReplacesTheFirst)
{
    auto* presenter = new TLoginPresenter(false);
    presenter->CreateView(&Parent);
    QPointer<QWidget> first = presenter->ViewControl();
    presenter->CreateView(&Parent);
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = presenter->ViewControl();
    presenter->GoBack();
    EXPECT_TRUE(second.isNull());
}

} // namespace
