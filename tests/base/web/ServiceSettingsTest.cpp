/*
 * Checks how the service address is chosen and which request addresses are allowed, then how
 * secrets are masked in logged URLs and how JSON replies are read. The base address is shared by
 * the whole process, and the start-up test also changes the settings file and an environment
 * variable. Those tests therefore put the default back before they end, and the first one relies
 * on finding it. The remaining tests keep no state and mostly run through tables of cases.
 */
#include "base/core/Error.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TJsonReply.h"
#include "base/web/UrlMask.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(ServiceSettingsTest, BaseAddressDefaultsToTheLocalServiceAndCanBeSet)
{
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:8457"), ServiceBaseURL());
    // Blanks around the address and the slash at its end are dropped, so that paths can be
    // appended without doubling the slash.
    SetServiceBaseURL(" https://api.example.com/v5/ ");
    EXPECT_EQ(QStringLiteral("https://api.example.com/v5"), ServiceBaseURL());
    SetServiceBaseURL(QString::fromLatin1(DefaultServiceBaseURL));
}

TEST(ServiceSettingsTest, StartUpTakesTheEnvironmentOverTheSettingsFile)
{
    const QString file = ServiceSettingsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // This is the settings file the program itself reads, so its content is kept and written back
    // at the end. If there was no file, an empty one remains.
    const QByteArray saved = QFile::exists(file) ? TestSupport::ReadAll(file) : QByteArray();
    TestSupport::WriteAll(file, "[Service]\nserviceUrl=http://127.0.0.1:9100/\n");

    // Cleared first, since a value inherited from the caller's environment would win over the file
    // and hide what it says.
    qunsetenv("PLOTVANE_SERVICE_URL");
    ApplyServiceBaseURLSetting();
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:9100"), ServiceBaseURL());

    // The file still names port 9100, so getting 9200 proves that the environment takes
    // precedence.
    qputenv("PLOTVANE_SERVICE_URL", "http://127.0.0.1:9200");
    ApplyServiceBaseURLSetting();
    EXPECT_EQ(QStringLiteral("http://127.0.0.1:9200"), ServiceBaseURL());

    qunsetenv("PLOTVANE_SERVICE_URL");
    TestSupport::WriteAll(file, saved);
    SetServiceBaseURL(QString::fromLatin1(DefaultServiceBaseURL));
}

TEST(ServiceSettingsTest, PlainHttpOnlyToThisComputer)
{
    struct TCase {
        const char* url;
        bool allowed;
    };
    const TCase cases[] = {
        {"https://api.example.com/v5/user/login", true},
        {"http://127.0.0.1:8457/v5", true},
        {"http://127.3.4.5/x", true},
        {"http://[::1]:8000/x", true},
        {"http://LOCALHOST:8000/x", true},
        {"http://example.com/v5", false},
        {"http://192.168.1.5/v5", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const TCase& c : cases) {
        QString why;
        EXPECT_EQ(c.allowed, IsAllowedRequestURL(QUrl(QString::fromLatin1(c.url)), &why)) << c.url;
        // The reason is filled in exactly when the address is refused; it starts empty for each
        // case.
        EXPECT_EQ(c.allowed, why.isEmpty()) << c.url;
    }
    QString why;
    IsAllowedRequestURL(QUrl("http://example.com/v5"), &why);
    EXPECT_TRUE(why.contains("plain http")) << why.toStdString();
    EXPECT_TRUE(why.contains("example.com"));
}

TEST(UrlMaskTest, SecretsNeverReachTheLog)
{
    struct TCase {
        const char* url;
        const char* masked;
    };
    // Parameter names are matched without regard to case and after percent-decoding: "%54oken"
    // counts as "Token", yet it is written back as it came. User and password before the host
    // become a single mask, while the fragment is left alone.
    const TCase cases[] = {
        {"https://h/p?Token=abc&id=7", "https://h/p?Token=***&id=7"},
        {"https://h/p?token=abc&sign=F00&nonceStr=n", "https://h/p?token=***&sign=***&nonceStr=n"},
        {"https://h/p?password=x&sharePassword=y&Key=k&accessKey=z", "https://h/p?password=***&sharePassword=***&Key=***&accessKey=***"},
        {"https://user:pw@h:1/p?a=1#Token=frag", "https://***@h:1/p?a=1#Token=frag"},
        {"https://h/p?%54oken=abc", "https://h/p?%54oken=***"},
        {"https://h/p", "https://h/p"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.masked), MaskUrlSecrets(QString::fromLatin1(c.url))) << c.url;
}

TEST(TJsonReplyTest, MembersByNameInAnyCaseFirstWins)
{
    // "Code" with 0 stands before "code" with 5, so a lookup under either spelling must give 0.
    const TJsonReply reply = TJsonReply::Parse(
        QStringLiteral(R"({"Code":0,"code":5,"message":"hi","big":12345678901,"f":1.5,"ok":true,"s":"42",)"
                       R"("list":[{"ID":"a"},{"id":"b"}],"obj":{"x":null}})"));
    EXPECT_TRUE(reply.IsObject());
    EXPECT_TRUE(reply.Member("CODE").IsInteger());
    EXPECT_EQ(0, reply.I("code"));
    EXPECT_EQ(QStringLiteral("hi"), reply.S("MESSAGE"));
    // Larger than 32 bits can hold, so the value must be read as a 64-bit integer.
    EXPECT_EQ(12345678901LL, reply.I("big"));
    EXPECT_FALSE(reply.Member("f").IsInteger());
    EXPECT_TRUE(reply.B("ok"));
    // I() converts a string of digits, but the member itself still counts as a string, so
    // IsInteger() stays false.
    EXPECT_EQ(42, reply.I("s"));
    EXPECT_FALSE(reply.Member("s").IsInteger());
    EXPECT_EQ(2, reply["list"].Count());
    EXPECT_EQ(QStringLiteral("b"), reply["list"].At(1).S("Id"));
    EXPECT_TRUE(reply["obj"]["x"].IsNull());
    EXPECT_FALSE(reply.Has("missing"));
    EXPECT_EQ(QStringLiteral("dflt"), reply.S("missing", "dflt"));
    // An index past the end gives a null reply instead of throwing; only text that is not JSON
    // throws, as the last line shows.
    EXPECT_TRUE(reply["list"].At(5).IsNull());
    EXPECT_THROW(TJsonReply::Parse(QStringLiteral("<html>")), EJsonError);
}

} // namespace
