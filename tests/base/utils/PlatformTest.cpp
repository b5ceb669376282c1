/*
 * Checks the platform layer at two levels. The rule functions and the Linux parsers get made-up
 * adapters, route tables and process folders, so their results are exact. The later tests ask
 * CurrentPlatform on the running machine, where only the shape of an answer, or its relation to
 * another answer, can be checked.
 */
#include "base/utils/UPlatform.h"
#include "base/utils/UPlatformLinux.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWindow>

using namespace PlatformAddressRules;

namespace {

// One adapter set with the three texts expected from it. An adapter is given as MAC, address and
// gateway, in that order.
struct TAddressCase {
    const char* name;
    QList<TAdapterAddressInfo> adapters;
    QString all, usingMac, usingIP;
};

} // namespace

TEST(PlatformAddressRules, AddressListsFollowAdapterState)
{
    const QString m1 = "00-11-22-33-44-55", m2 = "66-77-88-99-AA-BB";
    const QList<TAddressCase> cases = {
        {"no adapters", {}, "", "", ""},
        {"only adapter without gateway", {{m1, "192.168.1.5", ""}}, m1, m1, ""},
        {"connected adapter", {{m1, "192.168.1.5", "192.168.1.1"}}, m1, m1, "192.168.1.5"},
        {"unassigned address counts as none", {{m1, "0.0.0.0", "192.168.1.1"}}, m1, "", ""},
        {"zero gateway counts as none", {{m1, "10.0.0.2", "0.0.0.0"}}, m1, m1, ""},
        {"adapter without MAC never listed", {{"", "10.0.0.2", "10.0.0.1"}}, "", "", ""},
        {"order kept, joined by bar",
         {{m1, "10.0.0.2", "10.0.0.1"}, {"", "", ""}, {m2, "172.16.0.9", "172.16.0.1"}},
         m1 + "|" + m2, m1 + "|" + m2, "10.0.0.2|172.16.0.9"},
    };
    for (const TAddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllMacAddresses(c.adapters), c.all);
        EXPECT_EQ(UsingMacAddresses(c.adapters), c.usingMac);
        EXPECT_EQ(UsingIPAddresses(c.adapters), c.usingIP);
    }
}

TEST(PlatformAddressRules, MacTextIsUpperHexJoinedByDash)
{
    EXPECT_EQ(NormalizeMacText("0a:1b:fc:00:ee:7f"), "0A-1B-FC-00-EE-7F");
}

TEST(PlatformAddressRules, RepeatedFontNamesAppearOnceOnlyWhenAdjacent)
{
    // Letter case is ignored and the first spelling wins. The last Arial stays because Times
    // stands between, so a list is free of repeats only if equal names already lie side by side.
    EXPECT_EQ(DropRepeatedNames({"Arial", "arial", "ARIAL", "Times", "Arial"}),
              QStringList({"Arial", "Times", "Arial"}));
    EXPECT_EQ(DropRepeatedNames({}), QStringList());
}

TEST(TLinuxPlatform, DefaultGatewayPerInterfaceFromRouteTable)
{
    const QByteArray table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"   // subnet route, no gateway
        "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"   // default via 192.0.2.1
        "eth0\t00000000\t020200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n" // second default: ignored
        "wlan0\t00000000\t0101A8C0\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"  // no gateway flag
        "tun0\t00000000\t0100000A\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"   // route down
        "usb0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const QHash<QString, QString> gateways = TLinuxPlatform::ParseDefaultGateways(table);
    // Only eth0 and usb0 qualify; the other interfaces must be absent, not present with an empty
    // gateway.
    EXPECT_EQ(gateways.size(), 2);
    EXPECT_EQ(gateways.value("eth0"), "192.0.2.1");
    EXPECT_EQ(gateways.value("usb0"), "192.168.1.1");
    EXPECT_TRUE(TLinuxPlatform::ParseDefaultGateways("").isEmpty());
}

TEST(TLinuxPlatform, ProcessNamesInProcessIdOrder)
{
    const QString root = TestSupport::NewTempFolder();
    // Lays out a process the way the kernel's process folder does: a folder named by the id with
    // the name in its comm file.
    const auto addProcess = [&](const QString& pid, const QByteArray& comm) {
        QDir().mkpath(root + "/" + pid);
        TestSupport::WriteAll(root + "/" + pid + "/comm", comm);
    };
    // Added with 10 before 2, which is also their order as text, so the expected result proves
    // that ids are sorted as numbers. The line end is cut from each name, and a folder whose name
    // is no number is passed over.
    addProcess("10", "editor\n");
    addProcess("2", "init\n");
    addProcess("self", "notaprocess\n");
    QDir().mkpath(root + "/7"); // ended before its name could be read
    EXPECT_EQ(TLinuxPlatform::ReadProcessNames(root), QStringList({"init", "editor"}));
}

TEST(TLinuxPlatform, AnswersOnThisMachine)
{
    TCustomPlatform& platform = CurrentPlatform();
    // Repeated calls must give the same object, not a new one.
    EXPECT_EQ(&platform, &CurrentPlatform());

    EXPECT_EQ(platform.GetAppVersionStr(), PLV_VERSION_TEXT);
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(platform.GetAppVersionStr()).hasMatch());
    // No processor id is given on this platform; callers get an empty text.
    EXPECT_EQ(platform.GetCPUID(), "");
    EXPECT_FALSE(platform.GetComputerName().isEmpty());

    // Empty parts are skipped because splitting an empty text would yield one empty entry, and a
    // machine without adapters should pass.
    const QStringList all = platform.GetMacAddress().split('|', Qt::SkipEmptyParts);
    for (const QString& mac : platform.GetUsingMacAddress().split('|', Qt::SkipEmptyParts))
        EXPECT_TRUE(all.contains(mac)) << mac.toStdString();
    // Asks for at least two byte groups, not exactly six, so longer hardware addresses pass too.
    for (const QString& mac : all)
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{2}(-[0-9A-F]{2})+$").match(mac).hasMatch()) << mac.toStdString();

    const QPointF screen = platform.GetAvailableScreenSize();
    EXPECT_GT(screen.x(), 0);
    EXPECT_GT(screen.y(), 0);
}

TEST(TLinuxPlatform, SystemFontsReplaceListWithoutAdjacentRepeats)
{
    QStringList fonts = {"stale entry"};
    CurrentPlatform().GetSystemFonts(fonts);
    EXPECT_FALSE(fonts.contains("stale entry"));
    // Needs the DejaVu fonts to be installed where the tests run.
    EXPECT_TRUE(fonts.contains("DejaVu Sans"));
    for (qsizetype i = 1; i < fonts.size(); ++i)
        EXPECT_NE(fonts[i].compare(fonts[i - 1], Qt::CaseInsensitive), 0) << fonts[i].toStdString();
}

TEST(TLinuxPlatform, RunningApplicationsAreAppendedAndIncludeThisProgram)
{
    // Unlike the font list, this call appends, so what the caller already holds must stay in
    // front.
    QStringList names = {"kept"};
    CurrentPlatform().GetRuningApplication(names);
    EXPECT_EQ(names.first(), "kept");
    // The kernel keeps at most 15 characters of a process name.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15);
    EXPECT_TRUE(names.contains(self));
}

TEST(TLinuxPlatform, TopMostSetsStayOnTopHint)
{
    QWindow window;
    CurrentPlatform().SetWindowTopMost(&window);
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
    // A null window has to be accepted without a crash.
    CurrentPlatform().SetWindowTopMost(nullptr);
}

