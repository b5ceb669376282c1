// Property bindings between a presenter and view controls.
#include "ui/presenters/MvpFramework.h"
#include "ui/presenters/ViewFrame.h"
#include "base/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Checks how a presenter's properties are copied to and from widget properties, both named by path
// strings. A setter announces its property by name, and the bindings of that name write their
// controls, through a converter where one is given. A two-way binding also listens to its control
// by way of TControlValueObservers, and writes the presenter when a modified report is followed by
// an updated one. The small types here count writes and conversions, so that a value coming back
// as an echo shows up as an extra call.
class TAddress {
    Q_GADGET
    Q_PROPERTY(QString City MEMBER City)
public:
    QString City;
};

// A gadget has no signals, so each setter must announce its change itself, with exactly the name
// given in Q_PROPERTY. The using line makes that call public, which lets a test announce a
// property without setting it.
class TPersonPresenter : public Mvp::TMvpPresenter {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Age READ Age WRITE SetAge)
    Q_PROPERTY(TAddress* Address READ Address)

public:
    using TMvpPresenter::PresenterPropertyChanged;

    QString Name() const { return FName; }
    void SetName(const QString& value)
    {
        // Stored before the announcement, because the bindings read the property while it runs.
        // Equal values are not filtered out, so each call is counted and announced.
        FName = value;
        ++NameWrites;
        PresenterPropertyChanged(QStringLiteral("Name"));
    }
    int Age() const { return FAge; }
    void SetAge(int value)
    {
        FAge = value;
        ++AgeWrites;
        PresenterPropertyChanged(QStringLiteral("Age"));
    }
    // Points at the presenter's own member, so a path such as Address.City writes into it and not
    // into a copy.
    TAddress* Address() { return &FAddress; }

    int NameWrites = 0;
    int AgeWrites = 0;

private:
    QString FName = QStringLiteral("Ann");
    int FAge = 30;
    TAddress FAddress{QStringLiteral("Oslo")};
};

// A view whose edit is reached through a property of the view.
class TPersonView : public TFrameView {
    Q_OBJECT
    Q_PROPERTY(QLineEdit* NameEdit READ NameEdit)
public:
    // The view is the edit's parent and deletes it.
    TPersonView() : FNameEdit(new QLineEdit(this)) {}
    QLineEdit* NameEdit() const { return FNameEdit; }

private:
    QLineEdit* FNameEdit;
};

// Age as "N years" in the view; counts the trips back to the presenter.
class TYearsConverter : public Mvp::TConverterValue {
public:
    // The counter is optional and borrowed. The binding takes over the converter, so the counter
    // must live as long as conversions back can happen.
    explicit TYearsConverter(int* backCalls = nullptr) : FBackCalls(backCalls) {}
    QVariant Convert(const QVariant& value) override { return QStringLiteral("%1 years").arg(value.toInt()); }
    QVariant ConvertBack(const QVariant& value) override
    {
        if (FBackCalls)
            ++*FBackCalls;
        // Takes what stands before the first space: "42 years" gives "42" and then 42. Text
        // without a leading number gives 0, not an error.
        return value.toString().section(QLatin1Char(' '), 0, 0).toInt();
    }

private:
    int* FBackCalls;
};

// Sends real keys, because setText would not count as typing. With the old text selected, the
// first key replaces it. Return is left to the caller, as it is what finishes the edit.
void TypeIntoEdit(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

class MvpBindingTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the edit and the label go while their bindings still
    // exist, which works only because a binding forgets a freed control.
    std::unique_ptr<TPersonPresenter> Presenter = std::make_unique<TPersonPresenter>();
    QLineEdit Edit;
    QLabel Label;
};

TEST_F(MvpBindingTest, TwoWayBindingCopiesBothWaysOnlyAfterTheEditIsFinished)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Name"), Mvp::TBindingMode::bmTwoWay);
    // Without a mode the binding is one way, from the presenter to the label.
    Presenter->BindingProperty(&Label, QStringLiteral("text"), QStringLiteral("Name"));
    EXPECT_EQ(Edit.text(), QStringLiteral("Ann"));

    Presenter->SetName(QStringLiteral("Bob"));
    EXPECT_EQ(Edit.text(), QStringLiteral("Bob"));
    EXPECT_EQ(Label.text(), QStringLiteral("Bob"));

    // Typing only modifies; the presenter hears of it when editing finishes.
    TypeIntoEdit(Edit, QStringLiteral("Cid"));
    EXPECT_EQ(Presenter->Name(), QStringLiteral("Bob"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Presenter->Name(), QStringLiteral("Cid"));
    // The other binding of the property follows; the edit is not written back.
    EXPECT_EQ(Label.text(), QStringLiteral("Cid"));
    // No binding may stay marked as working once the copy is over.
    EXPECT_EQ(Presenter->BindingList().WorkingPropertyBinding(), nullptr);
}

TEST_F(MvpBindingTest, ReportsNeedModifiedThenUpdated)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Name"), Mvp::TBindingMode::bmTwoWay);
    // Changes the text without a modified report, so the update that follows alone is ignored and
    // the name stays Ann.
    Edit.setText(QStringLiteral("Dan"));

    TControlValueObservers::ControlUpdated(&Edit);
    EXPECT_EQ(Presenter->Name(), QStringLiteral("Ann"));
    TControlValueObservers::ControlModified(&Edit);
    EXPECT_EQ(Presenter->Name(), QStringLiteral("Ann"));
    TControlValueObservers::ControlUpdated(&Edit);
    EXPECT_EQ(Presenter->Name(), QStringLiteral("Dan"));
    // The update is used up.
    const int writes = Presenter->NameWrites;
    TControlValueObservers::ControlUpdated(&Edit);
    // Counts writes instead of comparing names, since writing Dan a second time would not show in
    // the name.
    EXPECT_EQ(Presenter->NameWrites, writes);
}

TEST_F(MvpBindingTest, ConverterWorksBothWays)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Age"), Mvp::TBindingMode::bmTwoWay,
                               std::make_unique<TYearsConverter>());
    EXPECT_EQ(Edit.text(), QStringLiteral("30 years"));
    Presenter->SetAge(31);
    EXPECT_EQ(Edit.text(), QStringLiteral("31 years"));

    // The way back: "42 years" is converted to 42 when Return finishes the edit.
    TypeIntoEdit(Edit, QStringLiteral("42 years"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Presenter->Age(), 42);
}

TEST_F(MvpBindingTest, WritingTheControlDoesNotComeBackToThePresenter)
{
    // A spin box reports every value change, also the ones the binding makes.
    QSpinBox spin;
    spin.setRange(0, 200);
    int backCalls = 0;
    Presenter->BindingProperty(&spin, QStringLiteral("value"), QStringLiteral("Age"), Mvp::TBindingMode::bmTwoWay);
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Age"), Mvp::TBindingMode::bmTwoWay,
                               std::make_unique<TYearsConverter>(&backCalls));
    // Counts only from here on, whatever making the bindings has done.
    Presenter->AgeWrites = 0;
    Presenter->SetAge(55);
    EXPECT_EQ(spin.value(), 55);
    // The one write is the test's own. Had the spin box's report of 55 come back, there would be
    // two.
    EXPECT_EQ(Presenter->AgeWrites, 1);
    EXPECT_EQ(backCalls, 0);

    // For a spin box a changed value is both the modification and the update, so the presenter has
    // 60 at once. The edit then follows through Convert alone, and the back counter stays 0.
    spin.setValue(60); // as the user would
    EXPECT_EQ(Presenter->Age(), 60);
    EXPECT_EQ(Edit.text(), QStringLiteral("60 years"));
    EXPECT_EQ(backCalls, 0);
}

TEST_F(MvpBindingTest, ControlValueThePresenterCannotTakeDoesNotUnwindThroughQt)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Age"), Mvp::TBindingMode::bmTwoWay);
    TypeIntoEdit(Edit, QStringLiteral("old"));
    // The text "old" is no number, so the write to Age fails. The error has to end inside the
    // binding, because exceptions must not pass through Qt's event handling.
    EXPECT_NO_THROW(QTest::keyClick(&Edit, Qt::Key_Return));
    EXPECT_EQ(Presenter->Age(), 30);
    // The mark is cleared after a failure too, and the same binding then takes 44.
    EXPECT_EQ(Presenter->BindingList().WorkingPropertyBinding(), nullptr);

    TypeIntoEdit(Edit, QStringLiteral("44"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Presenter->Age(), 44);
}

TEST_F(MvpBindingTest, OneWayBindingIgnoresTheControl)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Name"));
    TypeIntoEdit(Edit, QStringLiteral("Eve"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Presenter->Name(), QStringLiteral("Ann"));
    // A one-way binding does not even register with the control, so there is nothing to filter out
    // when the user types.
    EXPECT_EQ(TControlValueObservers::ObserverCount(&Edit), 0);
}

TEST_F(MvpBindingTest, PathsWithDotsReachSubObjectsOnBothSides)
{
    QWidget parent;
    auto* view = Presenter->BindingView<TPersonView>(&parent);
    ASSERT_NE(view, nullptr);
    // The first part is read from the view and gives the edit; the last part names the property
    // written on it.
    Presenter->BindingProperty(view, QStringLiteral("NameEdit.text"), QStringLiteral("Name"));
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("Ann"));

    // Spaces around a path are dropped on both sides.
    Presenter->BindingProperty(&Edit, QStringLiteral(" text "), QStringLiteral(" Address.City "),
                               Mvp::TBindingMode::bmTwoWay);
    EXPECT_EQ(Edit.text(), QStringLiteral("Oslo"));
    TypeIntoEdit(Edit, QStringLiteral("Bergen"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Presenter->Address()->City, QStringLiteral("Bergen"));
}

TEST_F(MvpBindingTest, BadBindingsAreRefused)
{
    const QString text = QStringLiteral("text");
    const QString name = QStringLiteral("Name");
    EXPECT_THROW(Presenter->BindingProperty(nullptr, text, name), EAssertionFailed);
    // A missing control or a blank path fails an assertion, while a path that names nothing raises
    // a path error. In text.length the text is a string, with no object to go on into.
    EXPECT_THROW(Presenter->BindingProperty(&Edit, QStringLiteral("  "), name), EAssertionFailed);
    EXPECT_THROW(Presenter->BindingProperty(&Edit, text, QString()), EAssertionFailed);
    EXPECT_THROW(Presenter->BindingProperty(&Edit, QStringLiteral("nope"), name), EPropertyPathError);
    EXPECT_THROW(Presenter->BindingProperty(&Edit, text, QStringLiteral("Nope")), EPropertyPathError);
    EXPECT_THROW(Presenter->BindingProperty(&Edit, QStringLiteral("text.length"), name), EPropertyPathError);
    // A refused binding leaves no entry behind in the list.
    EXPECT_EQ(Presenter->BindingList().Count(), 0);
}

TEST_F(MvpBindingTest, ChangeOfAnUnboundPropertyFailsAnAssertion)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Name"));
    // Caught by hand because the message is checked too. FAIL leaves the test at once, so the part
    // below runs only after the assertion was seen.
    try {
        Presenter->PresenterPropertyChanged(QStringLiteral("Age"));
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Age property not found."))) << error.what();
    }
    // A disabled list copies nothing and checks nothing.
    Presenter->BindingList().SetEnable(false);
    // Age is still unbound, so with the list enabled this setter would fail the same assertion.
    Presenter->SetAge(3);
    Presenter->SetName(QStringLiteral("Fay"));
    EXPECT_EQ(Edit.text(), QStringLiteral("Ann"));
}

TEST_F(MvpBindingTest, FreedSourceIsForgotten)
{
    auto edit = std::make_unique<QLineEdit>();
    Mvp::TPropertyBinding* binding = Presenter->BindingProperty(edit.get(), QStringLiteral("text"),
                                                                QStringLiteral("Name"), Mvp::TBindingMode::bmTwoWay);
    EXPECT_EQ(TControlValueObservers::ObserverCount(edit.get()), 1);
    edit.reset();
    // The binding itself belongs to the presenter's side and outlives the edit, so it can still be
    // asked for its source, which is now null.
    EXPECT_EQ(binding->Source(), nullptr);
    // Name still counts as bound, so the announcement passes, and with no source nothing is
    // written.
    EXPECT_NO_THROW(Presenter->SetName(QStringLiteral("Gus")));
}

TEST_F(MvpBindingTest, FreeingThePresenterStopsListening)
{
    Presenter->BindingProperty(&Edit, QStringLiteral("text"), QStringLiteral("Name"), Mvp::TBindingMode::bmTwoWay);
    Presenter.reset();
    EXPECT_EQ(TControlValueObservers::ObserverCount(&Edit), 0);
    // Typing and finishing would reach the freed presenter's binding if it were still listening.
    // The edit itself goes on working.
    TypeIntoEdit(Edit, QStringLiteral("Hal"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Edit.text(), QStringLiteral("Hal"));
}

} // namespace

#include "MvpBindingTest.moc"
