// The settings of a publication hold the player's options beside the share
// password: the rows a publication shows, the options sent with the
// password, and the choices kept once the service accepted them.
#include "ui/controls/QxComsTestSupport.h"

#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "ui/sharing/FormShareOptions.h"
#include "base/utils/UDialogTypes.h"
#include "ui/htmloptions/FrameHtmlOptions.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using UPlotvaneOptionsTypes::TVellPlatform;

// The test opens the share options from the release dialog and clicks through them twice, once
// with a service that accepts and once with one that refuses. The click on the settings button
// runs the RunDialog callback, which operates the options dialog; its OK button calls SubmitProc,
// which answers at once. After that the test compares what was sent with what the application's
// options and the release dialog kept. Those options are global, so their values are saved first
// and put back at the end.
TEST(ShareOptionsFrameTest, ThePlayerOptionsGoWithThePasswordAndAreKeptOnceAccepted)
{
    QxComsTest::LoadEnglishTexts();
    TExportData& e = *AppOption()->ExportData();
    const bool controlPanel = e.IsHtmlShowControllerPanel;
    const bool qrCode = e.IsHtmlShowQRCode;
    const QString icon = e.HtmlBrowserIcon;
    QTemporaryDir dir;
    e.HtmlBrowserIcon = dir.filePath(QStringLiteral("icon.png"));
    e.IsHtmlShowControllerPanel = true;
    e.IsHtmlShowQRCode = false;

    struct TCase {
        TVellPlatform Platform;
        bool Accept;
        bool QRRow;
    };
    for (const TCase& c : {TCase{TVellPlatform::MtMobile, true, true}, TCase{TVellPlatform::MtWeb, false, false}}) {
        SCOPED_TRACE(int(c.Platform));
        // The accepted round leaves this option switched off, so each round has to set it again
        // for the click below to mean "off".
        e.IsHtmlShowControllerPanel = true;
        TFrm_ReleaseAlert release;
        // Empty callbacks, so that a message such as the refusal text opens nothing during the
        // test.
        release.Messages = {[](const QString&) {}, [](const QString&) {}, [](const QString&) {}};
        release.SetPublication(
            MakePublishProjectParam(QStringLiteral("p1"), QStringLiteral("X7K2"), {}, c.Platform, {}, {}));
        THtmlOptions sent;
        bool submitted = false;
        // This takes the place of running the dialog modally; the value returned is the dialog's
        // result.
        release.RunDialog = [&](QDialog& dialog) {
            auto& options = dynamic_cast<TForm_ShareOptions&>(dialog);
            TFrm_HtmlOptions* frame = options.OptionFrame();
            EXPECT_FALSE(frame->Lay_Pwd->isHidden()) << "a publication always offers the password";
            EXPECT_EQ(!frame->Lay_QRCode->isHidden(), c.QRRow);
            // Set before OK is clicked, since that click calls it.
            options.SubmitProc = [&](const THtmlOptions& html, const QString&, const std::optional<QString>& password,
                                     std::function<void()> ok, TPublishFailure fail) {
                submitted = true;
                sent = html;
                EXPECT_EQ(password, QStringLiteral("pw"));
                c.Accept ? ok() : fail(QStringLiteral("Refused."));
            };
            options.show();
            QTest::mouseClick(frame->Chk_ShowControlPanel, Qt::LeftButton);
            // The row is hidden for the web publication, so there is nothing to click and the QR
            // code is expected to be sent as off.
            if (c.QRRow)
                QTest::mouseClick(frame->Chk_ShowQRCode, Qt::LeftButton);
            QTest::keyClicks(options.PasswordEdit(), QStringLiteral("pw"));
            QTest::mouseClick(options.ButtonOK(), Qt::LeftButton);
            return options.result();
        };
        QTest::mouseClick(release.OptionSettingButton(), Qt::LeftButton);
        ASSERT_TRUE(submitted);
        EXPECT_FALSE(sent.ShowControlPanel);
        EXPECT_EQ(sent.ShowQRCode, c.QRRow);
        EXPECT_EQ(sent.ShellOS, c.Platform == TVellPlatform::MtWeb ? QStringLiteral("web") : QStringLiteral("iPhone"));
        // Only settings the service accepted are kept for the next time.
        EXPECT_EQ(e.IsHtmlShowControllerPanel, !c.Accept);
        // A refused password is not remembered either.
        EXPECT_EQ(release.SharePassword(), c.Accept ? QStringLiteral("pw") : QString());
    }
    // Other tests in the same process use the same options object.
    e.IsHtmlShowControllerPanel = controlPanel;
    e.IsHtmlShowQRCode = qrCode;
    e.HtmlBrowserIcon = icon;
}
