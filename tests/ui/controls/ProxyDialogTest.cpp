#include "base/web/THttpRequestSetting.h"
#include "ui/controls/FormProxy.h"
#include "ui/controls/QxNumbers.h"
#include "ui/controls/UTestProxy.h"
#include "base/options/UPlotvaneOptions.h"

#include "QxComsTestSupport.h"
#include "QxModalWatch.h"
#include "TScriptedAlertService.h"
#include "common/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

using namespace QxComsTest;

namespace {

// Answers test requests with a set reply; can hold a request until released.
class TFakeProxyTester : public IProxyTester {
public:
    TFakeProxyTester() { SetProxyTester(this); }
    ~TFakeProxyTester() override { SetProxyTester(nullptr); }

    QString Reply;
    bool Hold = false;
    QSemaphore Release;
    TProxyParams Seen;

    QString TestProxy(const TProxyParams& proxy, const QString&) override
    {
        Seen = proxy;
        if (Hold)
            Release.acquire();
        return Reply;
    }
};

class ProxyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        FreeAppOption();
        QFile::remove(AppOptionFileName());
        HttpRequestSetting().SetProxyParams(nullptr);
    }
    void TearDown() override
    {
        TTestProxy::WaitRunning();
        QCoreApplication::sendPostedEvents();
        FreeAppOption();
        HttpRequestSetting().SetProxyParams(nullptr);
    }

    // Waits for the test request and hands its reply to the dialog.
    static void FinishTests()
    {
        TTestProxy::WaitRunning();
        QCoreApplication::sendPostedEvents();
    }

    static void Fill(TFrmNetworkProxy* d, int type, const QString& address, const QString& port)
    {
        d->Cmb_ProxyType->setCurrentIndex(type);
        d->Edt_IpAddress->setText(address);
        d->NbEdt_Prot->setText(port);
    }

    TScriptedAlertService Alerts;
    TFakeProxyTester Tester;
};

} // namespace

TEST_F(ProxyDialogTest, NoProxyDisablesTheFieldsAndConnectsDirectly)
{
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
    for (const QString& port : {QString("0"), QString("65536"), QString("")}) {
        bool stillOpen = false;
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
            auto* d = static_cast<TFrmNetworkProxy*>(dialog);
            Fill(d, 1, "proxy.local", port);
            d->ButtonOK()->click();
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
    dialog.Cmb_ProxyType->setCurrentIndex(1);
    dialog.NbEdt_Prot->clear();
    QTest::keyClicks(dialog.NbEdt_Prot, "8a0-8");
    EXPECT_EQ(dialog.NbEdt_Prot->text(), "808");
    EXPECT_EQ(dialog.Edt_Password->echoMode(), QLineEdit::Password);
}

TEST_F(ProxyDialogTest, TestReportsSuccessOnlyForCodeZero)
{
    struct Case {
        QString Reply;
        QString Expected;
    };
    const Case cases[] = {
        {R"({"code":0,"message":"ok"})", "Succeed in accessing to the proxy server."},
        {R"({"code":3})", "Failed to access to the proxy server."},
        {R"({"message":"no code"})", "Failed to access to the proxy server."},
        {"<html>proxy error</html>", "Failed to access to the proxy server."},
        {"", "Failed to access to the proxy server."},
    };
    for (const Case& c : cases) {
        Tester.Reply = c.Reply;
        Alerts.Messages.clear();
        bool disabledWhileTesting = false;
        bool enabledAfter = false;
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
            auto* d = static_cast<TFrmNetworkProxy*>(dialog);
            Fill(d, 1, "proxy.local", "3128");
            d->Btn_Test->click();
            disabledWhileTesting = !d->Cmb_ProxyType->isEnabled() && !d->Btn_Test->isEnabled();
            FinishTests();
            enabledAfter = d->Cmb_ProxyType->isEnabled() && d->Btn_Test->isEnabled();
            d->ButtonCancel()->click();
        });
        TFrmNetworkProxy::ShowProxyDialog();
        EXPECT_TRUE(disabledWhileTesting) << c.Reply.toStdString();
        EXPECT_TRUE(enabledAfter) << c.Reply.toStdString();
        ASSERT_EQ(Alerts.Messages.size(), 1) << c.Reply.toStdString();
        EXPECT_EQ(Alerts.Messages[0].Text, c.Expected) << c.Reply.toStdString();
        EXPECT_EQ(Tester.Seen.IpAddress, "proxy.local");
        EXPECT_EQ(Tester.Seen.Port, 3128);
    }
}

TEST_F(ProxyDialogTest, ClosingDuringATestShowsNothingLater)
{
    Tester.Hold = true;
    Tester.Reply = R"({"code":0})";
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* dialog) {
        auto* d = static_cast<TFrmNetworkProxy*>(dialog);
        Fill(d, 1, "proxy.local", "3128");
        d->Btn_Test->click();
        EXPECT_TRUE(d->IsTesting());
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    EXPECT_EQ(TFrmNetworkProxy::ShowProxyDialog(), mrCancel);
    Tester.Release.release();
    FinishTests();
    EXPECT_TRUE(Alerts.Messages.isEmpty());
}
