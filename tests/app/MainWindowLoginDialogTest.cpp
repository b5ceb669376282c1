// The login dialog as a user who is not signed in opens it from the main
// window's Account menu: its links look like links under the pointer and
// open their pages; its title bar's proxy button opens the proxy settings,
// whose port takes digits only and is kept within its bound.
#include "RealWindowFixture.h"

#include "app/UAccountMenu.h"
#include "base/web/UURLHelper.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accountviews/FormLoginRegister.h"
#include "ui/controls/FormProxy.h"
#include "ui/controls/QxNumbers.h"
#include "ui/controls/TQxlabel.h"
#include "ui/controls/UDialogTitleButton.h"
#include "platform/rtl/TRecordingUrlOpener.h"

#include "DesktopAccounts.h"
#include "MainWindowProbe.h"
#include "LinkLookProbe.h"
#include "ui/controls/QxModalWatch.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace {

// Opens the login dialog from the account menu, runs a test's steps while it is modal, and closes
// it again. The accounts base is listed before the window base, so it is constructed first and
// outlives the window. OpenLogin arms its answer before triggering the action, because the trigger
// returns only when the dialog has closed. The steps therefore run inside that call, and what they
// leave in captured locals or in the URL opener is checked after it.
class MainWindowLoginDialogTest : private TDesktopAccounts, public TRealWindowTest {
protected:
    MainWindowLoginDialogTest() : TRealWindowTest(QSize(1000, 700)) { TURLHelper::BuildURLs(); }

    // Account > Login, with the dialog handed to act while it is shown.
    void OpenLogin(const std::function<void(TFormLoginRegister1&)>& act)
    {
        // Set only by the callback; without it a dialog that never opened would skip every check
        // in act and still pass.
        bool shown = false;
        QxComsTest::AnswerModal<TFormLoginRegister1>([&](TFormLoginRegister1& login) {
            shown = true;
            if (QTest::qWaitForWindowExposed(&login)) {
                // The pointer comes onto the dialog before it reaches a
                // control, as a user's does: a control hears that the
                // pointer entered it only from a move within the window.
                PointAt(login, *login.TitleLabel());
                act(login);
            } else
                ADD_FAILURE() << "the login dialog never showed";
            // Reached on both branches, so a dialog that was never exposed is closed too and the
            // modal loop ends.
            QTest::mouseClick(login.BtnCloseWin(), Qt::LeftButton);
        });
        TMainWindowProbe::AccountMenu(*window)->Act_Login->trigger();
        EXPECT_TRUE(shown);
    }

    static void PointAt(QDialog& dialog, QWidget& widget)
    {
        // The move goes to the window, not the widget, so Qt itself works out which control is
        // entered and which is left. The window handle exists only once the dialog has been shown.
        QTest::mouseMove(dialog.windowHandle(), widget.mapTo(&dialog, widget.rect().center()));
    }

    TestSupport::TRecordingUrlOpener opener;
};

} // namespace

TEST_F(MainWindowLoginDialogTest, ItsLinksLookLikeLinksUnderThePointerAndOpenTheirPages)
{
    using LinkLookProbe::LookOf;
    constexpr QRgb plainColour = 0xFF41C7D6;
    constexpr QRgb linkColour = 0xFFEB6840;
    OpenLogin([&](TFormLoginRegister1& login) {
        QLabel& forgot = *login.lbl_ForgotPassword;
        EXPECT_TRUE(LookOf(forgot, plainColour).InColour);
        EXPECT_FALSE(LookOf(forgot, plainColour).Underlined) << "plain while the pointer is elsewhere";

        PointAt(login, forgot);
        // Polled for up to two seconds, as the new look appears only after events have been
        // handled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return LookOf(forgot, linkColour).Underlined; }, 2000))
            << "underlined in the link colour under the pointer";
        EXPECT_EQ(forgot.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(LookOf(*login.lbl_Register, linkColour).InColour) << "only the link under the pointer";

        PointAt(login, *login.btn_Login);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !LookOf(forgot, linkColour).InColour; }, 2000));
        EXPECT_FALSE(LookOf(forgot, plainColour).Underlined);

        QTest::mouseClick(login.windowHandle(), Qt::LeftButton, {}, forgot.mapTo(&login, forgot.rect().center()));
        QTest::mouseClick(login.windowHandle(), Qt::LeftButton, {},
                          login.lbl_Register->mapTo(&login, login.lbl_Register->rect().center()));
        EXPECT_TRUE(login.Lay_Register->isVisible()) << "Register leads to the registration";
        // This link belongs to the registration, so it can be pointed at only after the click on
        // Register.
        QLabel& privacy = *login.Text_AgreementFourth;
        PointAt(login, privacy);
        EXPECT_TRUE(QTest::qWaitFor([&] { return LookOf(privacy, linkColour).Underlined; }, 2000));
        QTest::mouseClick(login.windowHandle(), Qt::LeftButton, {}, privacy.mapTo(&login, privacy.rect().center()));
    });
    // Two pages for three clicks: Register switches the dialog's content and opens no URL. The
    // assertion also guards the indexing below.
    ASSERT_EQ(opener.Opened.size(), 2);
    // Only the part before the first percent sign is compared, since the rest is filled in: "a%1b"
    // would give "a".
    EXPECT_TRUE(opener.Opened[0].toString().startsWith(TURLHelper::ForgetPasswordURL.section(QLatin1Char('%'), 0, 0)));
    EXPECT_EQ(opener.Opened[1], QUrl(TURLHelper::PrivacyURL));
}

TEST_F(MainWindowLoginDialogTest, ItsProxyButtonOpensTheProxySettingsWhosePortIsANumberInItsBound)
{
    QString portShown;
    QColor lineColour;
    OpenLogin([&](TFormLoginRegister1& login) {
        // Armed before the click on the title bar button, which does not return until the proxy
        // dialog has closed.
        QxComsTest::WhenModalShownWithin(QxComsTest::OpensAtOnceMs, [&](QDialog* dialog) {
            auto* proxy = dynamic_cast<TFrmNetworkProxy*>(dialog);
            if (!proxy) {
                // An unexpected dialog is dismissed so the click can return; portShown then stays
                // empty and the check at the end fails.
                dialog->reject();
                return;
            }
            proxy->Cmb_ProxyType->setCurrentIndex(1);
            TNumberEdit* port = proxy->NbEdt_Prot;
            QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(4, port->height() / 2));
            // Without the x and the minus sign the keys leave 808000, which is above the bound, so
            // the field ends at 100000.
            QTest::keyClicks(port, QStringLiteral("8x0-8000"));
            QTest::keyClick(port, Qt::Key_Tab);
            portShown = port->text();
            const auto* line = proxy->findChild<QWidget*>(QStringLiteral("Line1"));
            // The line's geometry is in its parent's coordinates, so its centre addresses the same
            // spot in the parent's picture. If the line is missing, lineColour stays invalid and
            // the comparison fails.
            if (line)
                lineColour = line->parentWidget()->grab().toImage().pixelColor(line->geometry().center());
            proxy->reject();
        });
        QTest::mouseClick(login.BtnAddition(), Qt::LeftButton);
    });
    EXPECT_EQ(portShown, "100000") << "letters and signs refused, the number held to the bound";
    EXPECT_EQ(lineColour, QColor(0xCB, 0xCB, 0xCB)) << "the grey line above the buttons";
}
