// The presenters of the account views and the mind map: one view each, a
// dialog or a control; one-way bindings; click bindings.
#include "ui/presenters/OldMvpBindingEvent.h"
#include "ui/presenters/OldMvpFramework.h"
#include "ui/presenters/MvpFramework.h"
#include "base/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace {

class TControlView : public QWidget, public OldMvp::IMVPView {
    Q_OBJECT
    Q_PROPERTY(QLineEdit* Edit MEMBER Edit)
public:
    explicit TControlView(QWidget* parent) : QWidget(parent), Edit(new QLineEdit(this)) {}
    void SetPresenter(OldMvp::IMVPPresenter* presenter) override { Presenter = presenter; }
    OldMvp::IMVPPresenter* Presenter = nullptr;
    QLineEdit* Edit;
};

class TFormView : public QDialog, public OldMvp::IMVPView {
public:
    explicit TFormView(QWidget* parent) : QDialog(parent) {}
    void SetPresenter(OldMvp::IMVPPresenter* presenter) override { Presenter = presenter; }
    OldMvp::IMVPPresenter* Presenter = nullptr;
};

class TLoginPresenter : public OldMvp::TMVPPresenter {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(bool Busy READ Busy WRITE SetBusy)

public:
    explicit TLoginPresenter(bool asForm, bool* freed = nullptr) : FAsForm(asForm), FFreed(freed) {}
    ~TLoginPresenter() override
    {
        if (FFreed)
            *FFreed = true;
    }
    using TMVPPresenter::PropertyChanged;

    QString UserName() const { return FUserName; }
    void SetUserName(const QString& value)
    {
        FUserName = value;
        PropertyChanged(QStringLiteral("UserName"));
    }
    bool Busy() const { return FBusy; }
    void SetBusy(bool value) { FBusy = value; }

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
    bool* FFreed;
    QString FUserName = QStringLiteral("guest");
    bool FBusy = false;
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

    Rtl::TManualClockScope Clock;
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
    presenter.Hide();
    EXPECT_TRUE(view->isHidden());
    presenter.Show();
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
    // Hide leaves a form alone; CloseView closes it.
    presenter.Hide();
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
    presenter.Hide();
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

// Records the order in which bound controls receive values.
class TTagConverter : public OldMvp::TConverterValue {
public:
    TTagConverter(QString tag, std::vector<QString>* log) : FTag(std::move(tag)), FLog(log) {}
    QVariant Convert(const QVariant& value) override
    {
        FLog->push_back(FTag);
        return FTag + QLatin1Char(':') + value.toString();
    }

private:
    QString FTag;
    std::vector<QString>* FLog;
};

TEST_F(OldMvpTest, BindingsOfOnePropertyAreCopiedInTheOrderAdded)
{
    TLoginPresenter presenter(false);
    presenter.CreateView(&Parent);
    auto* view = dynamic_cast<TControlView*>(presenter.View());
    QLabel label;
    std::vector<QString> log;
    presenter.Binding(&label, QStringLiteral("text"), QStringLiteral("UserName"),
                      std::make_unique<TTagConverter>(QStringLiteral("a"), &log));
    presenter.Binding(view, QStringLiteral(" Edit.text "), QStringLiteral(" UserName "),
                      std::make_unique<TTagConverter>(QStringLiteral("b"), &log));
    EXPECT_EQ(label.text(), QStringLiteral("a:guest"));
    EXPECT_EQ(view->Edit->text(), QStringLiteral("b:guest"));

    log.clear();
    presenter.SetUserName(QStringLiteral("kim"));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(view->Edit->text(), QStringLiteral("b:kim"));

    // The control side is never copied back.
    view->Edit->setText(QStringLiteral("typed"));
    EXPECT_EQ(presenter.UserName(), QStringLiteral("kim"));
}

TEST_F(OldMvpTest, PropertyChangedOfUnboundOrDisabledChangesNothing)
{
    TLoginPresenter presenter(false);
    QLabel label;
    auto* binding = presenter.Binding(&label, QStringLiteral("text"), QStringLiteral("UserName"));
    EXPECT_NO_THROW(presenter.PropertyChanged(QStringLiteral("Busy")));
    EXPECT_NO_THROW(presenter.PropertyChanged(QStringLiteral("Unknown")));
    EXPECT_THROW(presenter.PropertyChanged(QString()), EAssertionFailed);
    EXPECT_THROW(presenter.Binding(&label, QStringLiteral(" "), QStringLiteral("UserName")), EAssertionFailed);
    EXPECT_THROW(presenter.Binding(nullptr, QStringLiteral("text"), QStringLiteral("UserName")), EAssertionFailed);

    presenter.BindingList().SetEnable(false);
    presenter.SetUserName(QStringLiteral("lee"));
    EXPECT_EQ(label.text(), QStringLiteral("guest"));

    // A freed source is forgotten.
    presenter.BindingList().SetEnable(true);
    auto edit = std::make_unique<QLineEdit>();
    auto* second = presenter.Binding(edit.get(), QStringLiteral("text"), QStringLiteral("UserName"));
    edit.reset();
    EXPECT_EQ(second->Source(), nullptr);
    EXPECT_NO_THROW(presenter.SetUserName(QStringLiteral("max")));
    EXPECT_EQ(binding->Source(), &label);
}

TEST_F(OldMvpTest, ReleaseUsesThisFrameworksOwnHolder)
{
    bool freed = false;
    auto* presenter = new TLoginPresenter(false, &freed);
    presenter->Release();
    presenter->Release();
    EXPECT_TRUE(presenter->Released());
    EXPECT_EQ(OldMvp::Purgatory()->Count(), 1);
    EXPECT_NE(OldMvp::Purgatory(), Mvp::Purgatory());
    EXPECT_EQ(Mvp::Purgatory()->Count(), 0);
    Clock.Advance(TPurgatory::ClearIntervalMs);
    EXPECT_TRUE(freed);
    EXPECT_EQ(OldMvp::Purgatory()->Count(), 0);
}

class TParameter : public QObject {
public:
    explicit TParameter(QString text) : Text(std::move(text)) {}
    QString Text;
};

class TClickTarget {
public:
    void OnClick(QObject* parameter) { Clicked.push_back(static_cast<TParameter*>(parameter)->Text); }
    std::vector<QString> Clicked;
};

TEST_F(OldMvpTest, ClickBindingRunsWithItsParameterAndIsReplacedByTheNext)
{
    QPushButton button;
    TClickTarget target;
    auto* first = new OldMvp::TBindingEvent(&target, &TClickTarget::OnClick);
    QPointer<TParameter> firstParameter = new TParameter(QStringLiteral("one"));
    first->Binding(&button, firstParameter);
    button.click();
    EXPECT_EQ(target.Clicked, std::vector<QString>{QStringLiteral("one")});

    std::vector<QString> closureCalls;
    auto* second = new OldMvp::TBindingEvent([&closureCalls](QObject* parameter) {
        closureCalls.push_back(static_cast<TParameter*>(parameter)->Text);
    });
    second->Binding(&button, new TParameter(QStringLiteral("two")));
    EXPECT_EQ(OldMvp::TAbstractBindingEvent::ClickBindingOf(&button), second);
    // The replaced binding is gone with its parameter.
    EXPECT_TRUE(firstParameter.isNull());
    button.click();
    EXPECT_EQ(target.Clicked.size(), 1u);
    EXPECT_EQ(closureCalls, std::vector<QString>{QStringLiteral("two")});
}

TEST_F(OldMvpTest, ClickBindingWorksOnPlainControlsAndDiesWithTheControl)
{
    auto label = std::make_unique<QLabel>(QStringLiteral("link"));
    label->resize(40, 20);
    int clicks = 0;
    auto* binding = new OldMvp::TBindingEvent([&clicks](QObject*) { ++clicks; });
    QPointer<TParameter> parameter = new TParameter(QStringLiteral("p"));
    binding->Binding(label.get(), parameter);
    QTest::mouseClick(label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(label.get(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);

    // Rebinding from inside its own click is safe.
    QPushButton button;
    auto* self = new OldMvp::TBindingEvent([&button](QObject*) {
        (new OldMvp::TBindingEvent([](QObject*) {}))->Binding(&button, nullptr);
    });
    self->Binding(&button, nullptr);
    button.click();
    EXPECT_NE(OldMvp::TAbstractBindingEvent::ClickBindingOf(&button), self);

    label.reset();
    EXPECT_TRUE(parameter.isNull());
    EXPECT_THROW(OldMvp::TBindingEvent([](QObject*) {}).Binding(nullptr, nullptr), EAssertionFailed);
}

} // namespace

#include "OldMvpFrameworkTest.moc"
