/*
 * Checks the network proxy dialog from the outside: a watch is armed first, then ShowProxyDialog
 * blocks in its own event loop, and the watch's action fills in the fields, clicks and closes the
 * dialog from inside that loop. What the dialog did is read afterwards from the options, from the
 * proxy parameters handed to the HTTP requests and from the alerts recorded by the fixture. The
 * tests of the "Test" button run against a small HTTP server in this process that plays the proxy.
 * Options and request settings belong to the whole program, so they are reset before and after
 * each test.
 */
#include "base/web/THttpRequestSetting.h"
#include "base/web/UURLHelper.h"
#include "ui/controls/FormProxy.h"
#include "ui/controls/QxNumbers.h"
#include "base/options/UPlotvaneOptions.h"

#include "QxComsTestSupport.h"
#include "QxModalWatch.h"
#include "TScriptedAlertService.h"
#include "common/TestSupport.h"
#include "platform/net/TLocalHttpServer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace QxComsTest;

namespace {

const QString Succeeded = QStringLiteral("Succeed in accessing to the proxy server.");
const QString Failed = QStringLiteral("Failed to access to the proxy server.");

// An HTTP proxy on this computer. It answers every request itself with the
// set status and body, and notes the address asked for: a request sent
// through a proxy names the whole address, not only the path. Held, it keeps
// each request waiting until Release. With credentials set, a request without
// them is refused with 407, as a proxy that wants a log-in does.
class TLocalProxy {
public:
    explicit TLocalProxy(bool held = false) : FHeld(held)
    {
        // The pattern matches whatever is asked for. That is needed because a proxy request
        // carries a whole address where a plain server would see a path. The handler is registered
        // before the server starts, so no request can arrive without one.
        FServer.Server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        FServer.Start();
    }

    int Port() const { return FServer.Port(); }
    void SetReply(int status, const std::string& body)
    {
        QMutexLocker lock(&FLock);
        FStatus = status;
        FBody = body;
    }
    void SetCredentials(const std::string& user, const std::string& password)
    {
        QMutexLocker lock(&FLock);
        // This is the complete header value that a client sends for basic log-in: the word Basic,
        // a space, then user:password in base64. Serve compares it as a whole string, so one wrong
        // character in either part is refused.
        FAuthorization = "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
    }
    void Release() { FServer.ReleaseGate(); }
    // Stops listening: the port refuses from now on.
    void Stop() { FServer.Stop(); }

    QStringList Targets() const
    {
        QMutexLocker lock(&FLock);
        return FTargets;
    }
    int Answered() const
    {
        QMutexLocker lock(&FLock);
        return FAnswered;
    }

private:
    // Runs on the server's side while the test reads the results, so shared fields are touched
    // under FLock only. The target is noted before the gate and the answer counted after it. With
    // a held proxy a test can therefore tell a request that has arrived (Targets) from one that
    // was let through (Answered).
    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        {
            QMutexLocker lock(&FLock);
            FTargets << QString::fromStdString(request.target);
        }
        // The lock must not be held here: Targets() takes the same lock, and a test that polls it
        // while the request waits would block.
        if (FHeld)
            FServer.WaitAtGate();
        QMutexLocker lock(&FLock);
        // Refused log-ins count as answered too, since the count goes up before the credentials
        // are looked at.
        ++FAnswered;
        // An empty FAuthorization means that no log-in is wanted, which is the state until
        // SetCredentials is called.
        if (!FAuthorization.empty() && request.get_header_value("Proxy-Authorization") != FAuthorization) {
            response.status = 407;
            response.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
            return;
        }
        response.status = FStatus;
        response.set_content(FBody, "application/json");
    }

    // Fixed before the server starts, so Serve reads it without the lock.
    const bool FHeld;
    TestSupport::TLocalHttpServer FServer;
    // Guards the status, body, credentials, targets and count below; mutable so that the const
    // readers can take it.
    mutable QMutex FLock;
    int FStatus = 200;
    std::string FBody;
    std::string FAuthorization;
    QStringList FTargets;
    int FAnswered = 0;
};

class ProxyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        // The program builds its addresses at start; the test asks the
        // service's proxy check address.
        TURLHelper::BuildURLs();
        FreeAppOption();
        // With the loaded options freed and the file gone, the next AppOption() starts from
        // defaults and not from what an earlier test stored.
        QFile::remove(AppOptionFileName());
        HttpRequestSetting().SetProxyParams(nullptr);
    }
    void TearDown() override
    {
        FreeAppOption();
        HttpRequestSetting().SetProxyParams(nullptr);
    }

    // The type is the row in the combo box: 0 is no proxy, 1 is HTTP and 2 is SOCKS 5. The texts
    // are set in one go and not typed, so values a user could hardly key in, such as an empty
    // port, can be tried too.
    static void Fill(TFrmNetworkProxy* d, int type, const QString& address, const QString& port)
    {
        d->Cmb_ProxyType->setCurrentIndex(type);
        d->Edt_IpAddress->setText(address);
        d->NbEdt_Prot->setText(port);
    }

    // Opens the dialog, tests an HTTP proxy on this computer at that port
    // with the "Test" button and closes the dialog once the answer is shown.
    // before: the dialog just before the click.
    void TestProxyAt(int port, const std::function<void(TFrmNetworkProxy*)>& before = {})
    {
        // A test may call this several times, and AlertTexts must then hold the alerts of the
        // latest run alone.
        Alerts.Messages.clear();
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
            auto* d = static_cast<TFrmNetworkProxy*>(dialog);
            Fill(d, 1, "127.0.0.1", QString::number(port));
            if (before)
                before(d);
            QTest::mouseClick(d->Btn_Test, Qt::LeftButton);
            // Read straight after the click, before the wait below turns the event loop, so the
            // answer cannot have ended the test yet.
            DisabledWhileTesting = d->IsTesting() && !d->Cmb_ProxyType->isEnabled() && !d->Btn_Test->isEnabled();
            // The wait keeps events running, which lets the reply come in while the dialog is
            // open. It returns as soon as the test is over, and false if that takes longer than
            // the bound.
            Answered = QTest::qWaitFor([d] { return !d->IsTesting(); }, AnswerWithinMs);
            EnabledAfter = d->Cmb_ProxyType->isEnabled() && d->Btn_Test->isEnabled();
            d->ButtonCancel()->click();
        });
        // Blocks until the action above has clicked Cancel. The captured references stay valid
        // because the action runs within this call.
        EXPECT_EQ(TFrmNetworkProxy::ShowProxyDialog(), mrCancel);
    }

    QStringList AlertTexts() const
    {
        QStringList texts;
        for (const auto& message : Alerts.Messages)
            texts << message.Text;
        return texts;
    }

    static constexpr int AnswerWithinMs = 20000;
    TScriptedAlertService Alerts;
    bool DisabledWhileTesting = false;
    bool Answered = false;
    bool EnabledAfter = false;
};

} // namespace

TEST_F(ProxyDialogTest, NoProxyDisablesTheFieldsAndConnectsDirectly)
{
    // Starting from a stored HTTP proxy makes the fields enabled at first, and makes the change to
    // no proxy at the end a real one.
    AppOption()->Proxy()->ProxyType = UPlotvaneOptionsTypes::TProxyType::PtHttpProxy;
    AppOption()->Proxy()->ProxyIpAdress = "proxy.local";
    AppOption()->Proxy()->ProxyPort = 3128;
    bool enabledBefore = false;
    bool disabledAfter = false;
    QStringList items;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
        auto* d = static_cast<TFrmNetworkProxy*>(dialog);
        enabledBefore = d->Edt_IpAddress->isEnabled() && d->Btn_Test->isEnabled();
        for (int i = 0; i < d->Cmb_ProxyType->count(); ++i)
            items << d->Cmb_ProxyType->itemText(i);
        d->Cmb_ProxyType->setCurrentIndex(0);
        disabledAfter = !d->Edt_IpAddress->isEnabled() && !d->NbEdt_Prot->isEnabled() &&
                        !d->Edt_UserName->isEnabled() && !d->Edt_Password->isEnabled() && !d->Btn_Test->isEnabled();
        d->ButtonOK()->click();
    });
    EXPECT_EQ(TFrmNetworkProxy::ShowProxyDialog(), mrOk);
    EXPECT_TRUE(enabledBefore);
    EXPECT_TRUE(disabledAfter);
    EXPECT_EQ(items, (QStringList{"Not use proxy", "HTTP proxy", "SOCKS 5 proxy"}));
    EXPECT_EQ(AppOption()->Proxy()->ProxyType, UPlotvaneOptionsTypes::TProxyType::PtNone);
    // No parameters at all is how the request settings say that requests go out directly.
    EXPECT_EQ(HttpRequestSetting().ProxyParams(), nullptr);
}

TEST_F(ProxyDialogTest, ConfirmingStoresTrimmedValuesAndHandsThemToRequests)
{
    QString title;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
        auto* d = static_cast<TFrmNetworkProxy*>(dialog);
        title = d->TitleLabel()->text();
        Fill(d, 2, "  10.1.2.3 ", "1080");
        d->Edt_UserName->setText(" ann ");
        QTest::keyClicks(d->Edt_Password, "s3cret");
        TestSupport::SaveImageForReview(d->grab().toImage(), "proxy_dialog");
        d->ButtonOK()->click();
    });
    EXPECT_EQ(TFrmNetworkProxy::ShowProxyDialog(), mrOk);
    EXPECT_EQ(title, "Network proxy");
    const TProxyParams* requests = HttpRequestSetting().ProxyParams();
    // An assertion that stops the test, because the lines below read through the pointer.
    ASSERT_NE(requests, nullptr);
    EXPECT_EQ(requests->ProxyType, TProxyType::PtSocksProxy);
    EXPECT_EQ(requests->IpAddress, "10.1.2.3");
    EXPECT_EQ(requests->Port, 1080);
    EXPECT_EQ(requests->UserName, "ann");
    EXPECT_EQ(requests->Password, "s3cret");
    // Saved: a fresh read of the options file has them.
    FreeAppOption();
    EXPECT_EQ(AppOption()->Proxy()->ProxyIpAdress, "10.1.2.3");
    EXPECT_EQ(AppOption()->Proxy()->ProxyPort, 1080);
    EXPECT_EQ(AppOption()->Proxy()->ProxyPassword, "s3cret");
    // The password is not kept in clear text on disk.
    EXPECT_FALSE(TestSupport::ReadAll(AppOptionFileName()).contains("s3cret"));
}

TEST_F(ProxyDialogTest, PortsOutsideTheRangeAreRefused)
{
    // The values just outside both ends of the range, 0 below 1 and 65536 above 65535, and a field
    // left empty.
    for (const QString& port : {QString("0"), QString("65536"), QString("")}) {
        bool stillOpen = false;
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
            auto* d = static_cast<TFrmNetworkProxy*>(dialog);
            Fill(d, 1, "proxy.local", port);
            d->ButtonOK()->click();
            // Taken between the two clicks: OK must have left the dialog open, and the Cancel that
            // follows closes it in any case so that the call returns.
            stillOpen = d->isVisible();
            d->ButtonCancel()->click();
        });
        Alerts.Messages.clear();
        EXPECT_EQ(TFrmNetworkProxy::ShowProxyDialog(), mrCancel) << port.toStdString();
        EXPECT_TRUE(stillOpen) << port.toStdString();
        ASSERT_EQ(Alerts.Messages.size(), 1);
        EXPECT_EQ(Alerts.Messages[0].Text, "Port: 1 - 65535");
        EXPECT_EQ(HttpRequestSetting().ProxyParams(), nullptr);
    }
    // Cancel changed nothing.
    EXPECT_EQ(AppOption()->Proxy()->ProxyType, UPlotvaneOptionsTypes::TProxyType::PtNone);
}

TEST_F(ProxyDialogTest, PortFieldTakesDigitsOnly)
{
    TFrmNetworkProxy dialog;
    // With row 0 the port field would be disabled, and a disabled widget takes no typed keys.
    dialog.Cmb_ProxyType->setCurrentIndex(1);
    dialog.NbEdt_Prot->clear();
    // Typed key by key, so the field can drop each wrong character by itself: "a" and "-" are
    // lost, and 8, 0 and 8 remain.
    QTest::keyClicks(dialog.NbEdt_Prot, "8a0-8");
    EXPECT_EQ(dialog.NbEdt_Prot->text(), "808");
    EXPECT_EQ(dialog.Edt_Password->echoMode(), QLineEdit::Password);
}

// The check asks the service's proxy check address through the proxy; only a
// reply the service itself would give (code 0) passes.
TEST_F(ProxyDialogTest, TestGoesThroughTheProxyAndSucceedsOnlyForTheServicesReply)
{
    struct TCase {
        int Status;
        std::string Body;
        QString Expected;
    };
    const TCase cases[] = {
        {200, R"({"code":0,"message":"ok"})", Succeeded},
        {200, R"({"code":3})", Failed},
        {200, R"({"message":"no code"})", Failed},
        {200, "<html>proxy error</html>", Failed},
        {200, "", Failed},
        // The proxy's own error page, whatever it holds.
        {502, R"({"code":0})", Failed},
    };
    // One proxy serves all the cases, so its list of targets grows by one with each click on
    // "Test".
    TLocalProxy proxy;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body + " " + std::to_string(c.Status));
        proxy.SetReply(c.Status, c.Body);
        TestProxyAt(proxy.Port());
        EXPECT_TRUE(DisabledWhileTesting);
        ASSERT_TRUE(Answered);
        EXPECT_TRUE(EnabledAfter);
        EXPECT_EQ(AlertTexts(), QStringList{c.Expected});
        // Stops here when nothing reached the proxy, as last() needs a list that is not empty.
        ASSERT_FALSE(proxy.Targets().isEmpty());
        EXPECT_EQ(proxy.Targets().last(), TURLHelper::TestProxyURL);
    }
    // Six cases must give exactly six requests: a retry or a second request behind one click would
    // show up here.
    EXPECT_EQ(proxy.Targets().size(), int(std::size(cases)));
    // For an https address the client would first ask an HTTP proxy for a tunnel with CONNECT,
    // naming only host and port.
    EXPECT_TRUE(TURLHelper::TestProxyURL.startsWith(QStringLiteral("http://"))) << "a proxy is asked for the whole address";
}

TEST_F(ProxyDialogTest, TestFailsWhenNoProxyListensThere)
{
    TLocalProxy proxy;
    // This reply would pass the check, so a failure can only come from the connection.
    proxy.SetReply(200, R"({"code":0})");
    // Read while the server still runs: this gives a real port number that nobody listens on after
    // Stop.
    const int port = proxy.Port();
    proxy.Stop();
    TestProxyAt(port);
    ASSERT_TRUE(Answered);
    EXPECT_TRUE(EnabledAfter);
    EXPECT_EQ(AlertTexts(), QStringList{Failed});
}

// The user name and password typed in the dialog log in to the proxy.
TEST_F(ProxyDialogTest, TestLogsInToTheProxyWithTheTypedCredentials)
{
    TLocalProxy proxy;
    proxy.SetReply(200, R"({"code":0})");
    proxy.SetCredentials("ann", "s3cret");
    struct TCase {
        QString Password;
        QString Expected;
    };
    // The right password comes first, so the second round also shows that a log-in which worked is
    // not carried over to the next dialog.
    for (const TCase& c : {TCase{QStringLiteral("s3cret"), Succeeded}, TCase{QStringLiteral("wrong"), Failed}}) {
        SCOPED_TRACE(c.Password.toStdString());
        // Runs after the fields are filled and before the click, so the test request already has
        // the credentials.
        TestProxyAt(proxy.Port(), [&c](TFrmNetworkProxy* d) {
            QTest::keyClicks(d->Edt_UserName, QStringLiteral("ann"));
            QTest::keyClicks(d->Edt_Password, c.Password);
        });
        ASSERT_TRUE(Answered);
        EXPECT_EQ(AlertTexts(), QStringList{c.Expected});
    }
}

TEST_F(ProxyDialogTest, ClosingDuringATestShowsNothingLater)
{
    TLocalProxy held(true);
    held.SetReply(200, R"({"code":0})");
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
        auto* d = static_cast<TFrmNetworkProxy*>(dialog);
        Fill(d, 1, "127.0.0.1", QString::number(held.Port()));
        QTest::mouseClick(d->Btn_Test, Qt::LeftButton);
        // Only when the request has reached the proxy is the test surely under way; closing
        // earlier might not catch it in the middle.
        EXPECT_TRUE(QTest::qWaitFor([&] { return held.Targets().size() == 1; }, AnswerWithinMs)) << "the request waits at the proxy";
        EXPECT_TRUE(d->IsTesting());
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    EXPECT_EQ(TFrmNetworkProxy::ShowProxyDialog(), mrCancel);
    // Let go only now that the dialog is closed, so the answer is bound to arrive too late.
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Answered() == 1; }, AnswerWithinMs));

    // The answer to the closed dialog goes nowhere: a test made afterwards
    // shows its own answer only.
    TLocalProxy proxy;
    // Code 3 makes this test fail, while the held proxy answers with code 0. A late answer from
    // the first dialog would thus stand out in the list as a success text.
    proxy.SetReply(200, R"({"code":3})");
    TestProxyAt(proxy.Port());
    ASSERT_TRUE(Answered);
    EXPECT_EQ(AlertTexts(), QStringList{Failed});
}
