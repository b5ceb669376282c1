// Error reports: the fields, the stack of the last throw, and a report posted
// to the real service and stored there.
#include "service/TServiceProcess.h"

#include "base/web/ServiceSettings.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/UExceptionTrace.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "base/utils/USysUtils.h"
#include "common/ParamValues.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// Kept out of line so that the throw has a code address range of its own. If it were inlined into
// ThrowAndCatch, the innermost frame would lie in the caller and the address comparison in
// TheStackIsThatOfTheLastThrow would fail.
[[gnu::noinline]] void ThrowFromHere()
{
    throw std::runtime_error("the page could not be saved");
}

// The exception is swallowed on purpose: what callers want is the stack recorded for this thread,
// which they read afterwards through LastStackText() or leave to TVellLogger::Submit.
void ThrowAndCatch()
{
    try {
        ThrowFromHere();
    } catch (const std::exception&) {
    }
}

// Keeps order and repeats, so comparing the result with a list checks the sequence of the fields
// as well as their presence.
QStringList FieldNames(const TParamHeaders& fields)
{
    QStringList names;
    for (const TParamPair& pair : fields.Pairs())
        names << pair.Header;
    return names;
}

// The stored fields of report id, by name.
QMap<QString, QString> StoredFields(const TServiceProcess& service, int id)
{
    const QByteArray text = TestSupport::ReadAll(service.DataFolder() + QStringLiteral("/reports/%1/report.json").arg(id));
    rapidjson::Document summary;
    summary.Parse(text.constData(), text.size());
    QMap<QString, QString> fields;
    // Text that does not parse leaves the document null, and indexing that by name would trip an
    // assertion in rapidjson. The empty map makes the caller's expectations fail instead.
    if (!summary.IsObject())
        return fields;
    // A report must hold a "fields" array of objects with string "name" and "value". If a name
    // occurs twice, the later value replaces the earlier one.
    for (const auto& field : summary["fields"].GetArray())
        fields.insert(QString::fromUtf8(field["name"].GetString()), QString::fromUtf8(field["value"].GetString()));
    return fields;
}

class ErrorReport : public ::testing::Test {
protected:
    // The address and the email provider are set through static calls and outlast a test. Clearing
    // both lets the next test start anonymous and without an address, which
    // WithoutAnAddressNothingIsSent relies on.
    void TearDown() override
    {
        TVellLogger::SetURL(QString());
        TVellLogger::SetLoggedInEmailProvider(nullptr);
    }
};

} // namespace

TEST_F(ErrorReport, FieldsComeInOrderWithTheEmailOnlyWhenLoggedIn)
{
    // The data source passed below is empty, yet "dataSource" is expected: an empty value keeps
    // its field, while a missing email drops the field altogether.
    const QStringList anonymous = {"version", "module", "dataSource", "version-display", "screenSize", "language", "error", "system"};
    EXPECT_EQ(FieldNames(TVellLogger::ReportFields(QStringLiteral("trace"), QStringLiteral("m"), QString())), anonymous);

    // A provider that answers with no value must give the same list as having no provider at all.
    TVellLogger::SetLoggedInEmailProvider([] { return std::optional<QString>(); });
    EXPECT_EQ(FieldNames(TVellLogger::ReportFields(QStringLiteral("trace"), QStringLiteral("m"), QString())), anonymous);

    // With an address present, "Email" goes between "dataSource" and "version-display"; the other
    // fields keep their places.
    TVellLogger::SetLoggedInEmailProvider([] { return std::optional<QString>(QStringLiteral("ann@example.test")); });
    const TParamHeaders fields = TVellLogger::ReportFields(QStringLiteral("trace"), QStringLiteral("m"), QStringLiteral("d"));
    EXPECT_EQ(FieldNames(fields), (QStringList{"version", "module", "dataSource", "Email", "version-display", "screenSize",
                                               "language", "error", "system"}));
    EXPECT_EQ(ParamValue(fields, QStringLiteral("Email")), QStringLiteral("ann@example.test"));
    EXPECT_EQ(ParamValue(fields, QStringLiteral("version")), QStringLiteral("3.2.8"));
    EXPECT_EQ(ParamValue(fields, QStringLiteral("language")), QStringLiteral("English"));
}

TEST_F(ErrorReport, TheStackIsThatOfTheLastThrow)
{
    // Each thread has its own: one that never threw has none.
    std::thread([] { EXPECT_TRUE(TExceptionTrace::LastStackText().isEmpty()); }).join();

    ThrowAndCatch();
    // Lines are separated by CR LF with none after the last one, since a trailing break would add
    // an empty line that the pattern below rejects.
    const QStringList lines = TExceptionTrace::LastStackText().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    // The first group takes eight or more upper-case hex digits, the second exactly sixteen. Only
    // the second is used as the code address.
    const QRegularExpression frame(QStringLiteral("^\\(([0-9A-F]{8,})\\) \\[([0-9A-F]{16})\\]$"));
    for (const QString& line : lines)
        EXPECT_TRUE(frame.match(line).hasMatch()) << line.toStdString();
    // The innermost frame lies in the function that threw.
    const quintptr thrower = reinterpret_cast<quintptr>(&ThrowFromHere);
    const quintptr first = frame.match(lines.first()).captured(2).toULongLong(nullptr, 16);
    // The recorded address lies behind the call that threw, so it must be strictly greater than
    // the function's start. The 256 bytes are an upper bound for this small function; adding code
    // to ThrowFromHere may require a larger one.
    EXPECT_GT(first, thrower);
    EXPECT_LT(first, thrower + 256);
}

TEST_F(ErrorReport, WithoutAnAddressNothingIsSent)
{
    // The count is compared with its earlier value rather than with zero, so requests left over
    // from other tests do not matter.
    const int before = NetworkServiceGroup().Count();
    // Gives Submit a stack to report, so that the empty address is the only thing that can hold
    // the report back.
    ThrowAndCatch();
    TVellLogger::Submit(QStringLiteral("SavePage"));
    EXPECT_EQ(NetworkServiceGroup().Count(), before);
}

TEST_F(ErrorReport, IsPostedInTheBackgroundAndStored)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    // The base address is changed only long enough to build the feedback URL for this service.
    // BuildURLs has to run after each change, because the URL table is derived from the base; the
    // logger must keep its address when the table is built again.
    const QString savedBase = ServiceBaseURL();
    SetServiceBaseURL(service.Address());
    TURLHelper::BuildURLs();
    TVellLogger::SetURL(TURLHelper::FeedbackErrorURL);
    SetServiceBaseURL(savedBase);
    TURLHelper::BuildURLs();

    ThrowAndCatch();
    // Taken before Submit, which gets no stack as an argument, so the stored "error" can be
    // compared with the last throw.
    const QString stack = TExceptionTrace::LastStackText();
    TVellLogger::Submit(QStringLiteral("SavePage"), QStringLiteral("page-7"));
    // An empty trace and an empty data source must still produce a stored report; its fields are
    // checked at the end.
    TVellLogger::PostReport(QString(), QStringLiteral("OpenProject"), QString());

    const QString reports = service.DataFolder() + QStringLiteral("/reports");
    // Reports are numbered from 1, so the second file shows that both posts were stored. Waiting
    // keeps the event loop running, which the background requests need.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(reports + QStringLiteral("/2/report.json")); }, 120000));
    // Lets both requests finish before the local service is destroyed at the end of the test.
    ASSERT_TRUE(QTest::qWaitFor([] { return NetworkServiceGroup().Count() == 0; }, 120000));

    // The two posts may arrive in either order.
    QMap<QString, QString> withStack = StoredFields(service, 1);
    QMap<QString, QString> withoutStack = StoredFields(service, 2);
    if (withStack.value(QStringLiteral("module")) != QStringLiteral("SavePage"))
        std::swap(withStack, withoutStack);

    // Needs a running QGuiApplication with a screen. A screen of 1920 by 1080 is reported as
    // "(1920,1080)".
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(withStack.value(QStringLiteral("version")), QStringLiteral("3.2.8"));
    EXPECT_EQ(withStack.value(QStringLiteral("version-display")), QStringLiteral("3.2.8"));
    EXPECT_EQ(withStack.value(QStringLiteral("module")), QStringLiteral("SavePage"));
    EXPECT_EQ(withStack.value(QStringLiteral("dataSource")), QStringLiteral("page-7"));
    EXPECT_EQ(withStack.value(QStringLiteral("screenSize")), QStringLiteral("(%1,%2)").arg(screen.width()).arg(screen.height()));
    EXPECT_EQ(withStack.value(QStringLiteral("language")), QStringLiteral("English"));
    // Form values travel trimmed, so the description's last line break is gone.
    EXPECT_EQ(withStack.value(QStringLiteral("system")).toStdString(), GetOSInfoText().trimmed().toStdString());
    EXPECT_EQ(withStack.value(QStringLiteral("error")).toStdString(), stack.toStdString());
    EXPECT_FALSE(withStack.contains(QStringLiteral("Email")));

    EXPECT_EQ(withoutStack.value(QStringLiteral("module")), QStringLiteral("OpenProject"));
    // value() also returns an empty string for a name that is not there, so contains() is needed
    // to tell an empty field from a missing one.
    EXPECT_TRUE(withoutStack.contains(QStringLiteral("error")));
    EXPECT_TRUE(withoutStack.value(QStringLiteral("error")).isEmpty());
    EXPECT_TRUE(withoutStack.value(QStringLiteral("dataSource")).isEmpty());
}
