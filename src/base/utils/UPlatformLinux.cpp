/*
 * Answers the platform questions on Linux from Qt and from the kernel's /proc files. Each address
 * query reads the adapters afresh, joins them with the default gateways by interface name, and
 * leaves the filtering to the shared address rules. Nothing is cached, so an answer reflects the
 * moment of the call. Files that can't be read count as empty, which leads to missing entries
 * instead of errors.
 */
#include "base/utils/UPlatformLinux.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

#include <algorithm>

#ifndef PLV_VERSION_MAJOR
// A build that passes no version numbers still compiles and reports 0.0.0.0.
#define PLV_VERSION_MAJOR 0
#endif
#ifndef PLV_VERSION_MINOR
#define PLV_VERSION_MINOR 0
#endif
#ifndef PLV_VERSION_PATCH
#define PLV_VERSION_PATCH 0
#endif
#ifndef PLV_VERSION_TWEAK
#define PLV_VERSION_TWEAK 0
#endif

using namespace PlatformAddressRules;

namespace {

// /proc/net/route writes IPv4 addresses as eight hex digits in host (little
// endian) byte order.
QString RouteHexToIPv4(const QByteArray& hex)
{
    bool ok = false;
    const quint32 value = hex.toUInt(&ok, 16);
    // The length is checked too, because toUInt also accepts shorter numbers. The lowest byte
    // comes first in the result: "04030201" reads as 1.2.3.4.
    if (!ok || hex.size() != 8)
        return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF).arg((value >> 24) & 0xFF);
}

QString FirstIPv4(const QNetworkInterface& iface)
{
    for (const QNetworkAddressEntry& entry : iface.addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    return {};
}

QString AdapterMac(const QNetworkInterface& iface)
{
    const QString mac = NormalizeMacText(iface.hardwareAddress());
    // An all-zero address identifies nothing, so it counts as none.
    const QString digits = QString(mac).remove('-');
    // True for an empty text and for one made up of zeros alone.
    if (digits.isEmpty() || digits.count('0') == digits.size())
        return {};
    return mac;
}

QByteArray ReadSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc report a size of 0, so the read goes by a fixed limit instead of the
    // file's size. Content beyond 64 KiB is cut off.
    return f.read(64 * 1024);
}

} // namespace

QString TLinuxPlatform::GetComputerName()
{
    return QSysInfo::machineHostName().left(255);
}

QString TLinuxPlatform::GetMacAddress()
{
    return AllMacAddresses(ReadAdapters());
}

QString TLinuxPlatform::GetUsingMacAddress()
{
    return UsingMacAddresses(ReadAdapters());
}

QString TLinuxPlatform::GetUsingIPAddress()
{
    return UsingIPAddresses(ReadAdapters());
}

// Looks only at the state of the local adapters and sends nothing, so true does not prove that a
// remote host can be reached.
bool TLinuxPlatform::GetConnectionState()
{
    // Both flags must be set: an interface can be enabled while its link is down.
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack) || (iface.flags() & wanted) != wanted)
            continue;
        if (!iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void TLinuxPlatform::SetWindowTopMost(QWindow* window)
{
    if (!window)
        return;
    // Changing window flags hides a shown window; show it again.
    const bool wasVisible = window->isVisible();
    window->setFlag(Qt::WindowStaysOnTopHint, true);
    if (wasVisible)
        window->show();
}

QString TLinuxPlatform::GetAppVersionStr()
{
    // "+ 0" keeps a definition that CMake left empty compiling as zero.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(PLV_VERSION_MAJOR + 0).arg(PLV_VERSION_MINOR + 0)
        .arg(PLV_VERSION_PATCH + 0).arg(PLV_VERSION_TWEAK + 0);
}

QString TLinuxPlatform::GetCPUID()
{
    return {};
}

QPointF TLinuxPlatform::GetAvailableScreenSize()
{
    // Screens exist only with a GUI application; without one, or without a screen, the result is
    // (0, 0).
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return QPointF(area.width(), area.height());
}

void TLinuxPlatform::GetSystemFonts(QStringList& list)
{
    // Replaces the caller's list, unlike GetRuningApplication, which appends to it.
    list = DropRepeatedNames(QFontDatabase::families());
}

void TLinuxPlatform::GetRuningApplication(QStringList& list)
{
    list << ReadProcessNames();
}

QList<TAdapterAddressInfo> TLinuxPlatform::ReadAdapters()
{
    // Read once for all adapters. An interface without a default route gets an empty gateway from
    // the lookup below.
    const QHash<QString, QString> gateways = ParseDefaultGateways(ReadSmallFile(QStringLiteral("/proc/net/route")));
    QList<TAdapterAddressInfo> adapters;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // The values follow the field order of TAdapterAddressInfo. Adapters without a MAC address
        // are kept here and dropped by the address rules.
        adapters.append({AdapterMac(iface), FirstIPv4(iface), gateways.value(iface.name())});
    }
    return adapters;
}

QHash<QString, QString> TLinuxPlatform::ParseDefaultGateways(const QByteArray& routeTable)
{
    // Bits of the route's flags column: a value of 0003 has both and passes, 0001 names no gateway
    // and is skipped.
    constexpr quint32 RouteUp = 0x1, RouteGateway = 0x2;
    QHash<QString, QString> gateways;
    const QList<QByteArray> lines = routeTable.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 holds the column titles
        const QList<QByteArray> cols = lines[i].simplified().split(' ');
        // The mask is read from column 7, so shorter lines, including the empty one after the last
        // line break, must be skipped first.
        if (cols.size() < 8)
            continue;
        bool ok = false;
        const quint32 flags = cols[3].toUInt(&ok, 16);
        // A default route matches every destination, so both its destination and its mask are
        // zero.
        const bool isDefault = cols[1] == "00000000" && cols[7] == "00000000";
        if (!ok || !isDefault || (flags & (RouteUp | RouteGateway)) != (RouteUp | RouteGateway))
            continue;
        const QString name = QString::fromLocal8Bit(cols[0]);
        const QString gateway = RouteHexToIPv4(cols[2]);
        // The first route of an interface wins. One with an unreadable gateway is not stored, so a
        // later route can still fill the place.
        if (!gateways.contains(name) && !gateway.isEmpty())
            gateways.insert(name, gateway);
    }
    return gateways;
}

QStringList TLinuxPlatform::ReadProcessNames(const QString& procRoot)
{
    QList<qint64> pids;
    for (const QString& entry : QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        // Directories of processes have numeric names; others, such as "sys", fail the conversion
        // and are skipped.
        if (ok)
            pids << pid;
    }
    // The directory listing is sorted as text, which puts "10" before "9"; this restores numeric
    // order.
    std::sort(pids.begin(), pids.end());
    QStringList names;
    for (const qint64 pid : pids) {
        // A process may end between listing and reading; it is then left out.
        const QByteArray comm = ReadSmallFile(procRoot + "/" + QString::number(pid) + "/comm").trimmed();
        if (!comm.isEmpty())
            names << QString::fromLocal8Bit(comm);
    }
    return names;
}
