// The player's configuration text, and the facade's shared error policy,
// its hook for the HTML export and its list of open dialogs.
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"

#include "ui/export/UFunctionModules.h"
#include "ui/htmloptions/UVellDescriptor.h"

#include "base/core/Error.h"
#include "base/options/UPlotvaneOptions.h"

#include <QDialog>

#include <gtest/gtest.h>

using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// The exports' texts are the English ones.
class TEnglishTextsEnvironment : public ::testing::Environment {
public:
    // The tests below compare whole message texts such as "Export failed.", so the English ones
    // have to be loaded before the first test runs.
    void SetUp() override { QxComsTest::LoadEnglishTexts(); }
};
// Registered while the program's statics are set up, before the tests start. googletest takes over
// the environment and deletes it, so nothing here may delete it. The variable just gives the call
// a place outside a function.
[[maybe_unused]] const auto* const EnglishTexts = ::testing::AddGlobalTestEnvironment(new TEnglishTextsEnvironment);

} // namespace

// The whole text is compared, so a member that is renamed, added or moved fails here even when its
// value is right.
TEST(HtmlOptions, TheJsonTextIsFixedInMembersAndOrder)
{
    THtmlOptions o;
    EXPECT_EQ(o.ToJSONString(),
              QStringLiteral("{\"logo\":\"\",\"background\":\"#000000\",\"shell\":\"\",\"showControlPanel\":false,"
                             "\"iOSGuide\":false,\"alwaysShowLinks\":false,\"hoverShowLinks\":false,"
                             "\"hoverShowRemarks\":false,\"showComments\":false,\"showQRCode\":false,"
                             "\"hintLinks\":false,\"scrollRemarks\":false,\"isShowAllPageNode\":false,"
                             "\"isShowPreviewTools\":false,\"showRemarkFlag\":false}"));
    // The quote and the backslash in the logo each gain a backslash in the text, as JSON strings
    // need.
    o.LogoURL = QStringLiteral("a\"b\\c</script>");
    o.ShowInvitationInfo = true;
    // BrowserIcon is held by the options but has no member in the text, hence the search for its
    // file name further down.
    o.BrowserIcon = QStringLiteral("icon.png");
    o.DisplayRemarkFlag = true;
    const QString text = o.ToJSONString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("{\"logo\":\"a\\\"b\\\\c</script>\",")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"showRemarkFlag\":true}")));
    EXPECT_FALSE(text.contains(QStringLiteral("icon.png")));

    // The top byte is the alpha and is dropped, not blended: 0x80102030 gives #102030, and even
    // the fully transparent 0x00ABCDEF keeps its colour.
    EXPECT_EQ(AlphaColorToHtml(0xFFFFFFFF), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(AlphaColorToHtml(0x80102030), QStringLiteral("#102030"));
    EXPECT_EQ(AlphaColorToHtml(0x00ABCDEF), QStringLiteral("#ABCDEF"));
}

TEST(HtmlOptions, InitTakesTheOptionsAndTheShellOfPhonesAndTablets)
{
    struct TCase {
        TVellPlatform Platform;
        TShellOS Shell;
        const char* Name;
    };
    // The shell counts for phones and tablets alone; the other platforms here get an empty name
    // whichever shell is passed.
    const QList<TCase> cases = {{TVellPlatform::MtMobile, TShellOS::SoIOS, "iPhone"},
                                {TVellPlatform::MtMobile, TShellOS::SoAndroid, "Android"},
                                {TVellPlatform::MtPad, TShellOS::SoIOS, "iPad"},
                                {TVellPlatform::MtPad, TShellOS::SoAndroid, "Tablet"},
                                {TVellPlatform::MtWeb, TShellOS::SoIOS, ""},
                                {TVellPlatform::MtDesktop, TShellOS::SoAndroid, ""},
                                {TVellPlatform::MtBlank, TShellOS::SoIOS, ""}};
    // Init reads the shared options when it is called, so they are set before the loop. The
    // background 0xFF123456 comes back in the text as #123456.
    AppOption()->Preview()->PreviewBackgroundColor = 0xFF123456;
    AppOption()->ExportData()->IsHtmlShowQRCode = true;
    AppOption()->Preview()->IsShowRemarkFlag = false;
    for (const TCase& c : cases) {
        THtmlOptions o;
        // Init fills an existing object, and a logo set beforehand has to outlast it.
        o.LogoURL = QStringLiteral("kept");
        o.Init(c.Shell, c.Platform);
        EXPECT_EQ(o.ShellOS, QString::fromLatin1(c.Name));
        EXPECT_EQ(o.LogoURL, QStringLiteral("kept"));
        EXPECT_TRUE(o.ShowQRCode);
        EXPECT_TRUE(o.ToJSONString().contains(QStringLiteral("\"background\":\"#123456\"")));
    }
}

namespace {

// Has neither a worker nor a project, which is enough to tell "no adapter registered" from "no
// exporter set".
struct TNoAdapter : IFunctionAdapter {
    TVellPageWorker* GetPageWorker() override { return nullptr; }
    TProjectManager* GetProjectManager() override { return nullptr; }
};

} // namespace

TEST(FunctionModules, OneErrorPolicyForEveryExport)
{
    QxComsTest::TScriptedAlertService alerts;
    struct TCase {
        std::function<void()> Work;
        QString Shown;
    };
    // The program's own two error types show their text as it is. Another exception's text stays
    // hidden behind the message for the given id. The null string marks work that succeeds and
    // shows nothing.
    const QList<TCase> cases = {
            {[] { throw EIngoreInfoError(QStringLiteral("just so")); }, QStringLiteral("just so")},
            {[] { throw EKarvexError(QStringLiteral("disk full")); }, QStringLiteral("disk full")},
            {[] { throw std::runtime_error("internal"); }, QStringLiteral("Export failed.")},
            {[] {}, QString()},
    };
    for (const TCase& c : cases) {
        alerts.Messages.clear();
        TFunctionModules::RunGuarded(QStringLiteral("ExportTree"), TVellMessageID::msgExportFail, c.Work);
        if (c.Shown.isEmpty()) {
            EXPECT_TRUE(alerts.Messages.isEmpty());
            continue;
        }
        // An ASSERT, because first() on an empty list is not allowed.
        ASSERT_EQ(alerts.Messages.size(), 1);
        EXPECT_EQ(alerts.Messages.first().Text, c.Shown);
    }
}

TEST(FunctionModules, TheHtmlExportIsAHookUntilItsExporterIsSet)
{
    // It is handed to no one: being alive is enough for it to receive the messages, so it is built
    // before the first export.
    QxComsTest::TScriptedAlertService alerts;
    TFunctionModules modules;
    // Without an adapter the general text shows.
    modules.ExportHtml(nullptr);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.last().Text, QStringLiteral("Export demo project failed."));

    modules.RegisterAdapter(std::make_shared<TNoAdapter>());
    modules.ExportHtml(nullptr);
    EXPECT_EQ(alerts.Messages.last().Text, QStringLiteral("This function is not available in this version."));

    int calls = 0;
    // The exporter's error passes through the same policy as in RunGuarded, so its own text shows
    // and nothing escapes ExportHtml.
    modules.SetHtmlExporter([&calls](QWidget*, IFunctionAdapter&) {
        ++calls;
        throw EKarvexError(QStringLiteral("template missing"));
    });
    modules.ExportHtml(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alerts.Messages.last().Text, QStringLiteral("template missing"));
    // The real adapter refuses null arguments, which is why the hook is tried with TNoAdapter
    // instead.
    EXPECT_THROW(TFunctionAdapter(nullptr, nullptr), EAssertionFailed);
}

// A dialog that went away before the others are closed is passed over.
TEST(FunctionModules, OpenDialogsAreClosedAndOnesGoneArePassedOver)
{
    TFunctionModules modules;
    // On the heap, so that it can be destroyed while the list still holds it.
    auto* first = new QDialog;
    QDialog second;
    modules.AddModalForm(first);
    // Adding a dialog twice and adding null are both accepted, and neither may disturb the
    // closing.
    modules.AddModalForm(first);
    modules.AddModalForm(&second);
    modules.AddModalForm(nullptr);
    delete first;
    second.show();
    modules.CloseModalForms();
    EXPECT_FALSE(second.isVisible());
    // Shown again after the list was emptied: the second call has nothing left to close, so the
    // dialog stays open.
    second.show();
    modules.CloseModalForms();
    EXPECT_TRUE(second.isVisible()) << "closed once, then forgotten";
}
