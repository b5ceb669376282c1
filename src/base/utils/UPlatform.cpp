/*
 * Hands out the one platform object and turns adapter lists into address texts. The rules work
 * only on the records passed in, each filtering more strictly than the one before, and join what
 * remains with "|", giving an empty text when nothing does.
 */
#include "base/utils/UPlatform.h"

#include "base/utils/UPlatformLinux.h"

TCustomPlatform& CurrentPlatform()
{
    static TLinuxPlatform instance;
    return instance;
}

namespace PlatformAddressRules {

QString NormalizeMacText(const QString& text)
{
    return QString(text).replace(':', '-').toUpper();
}

bool IsAssignedAddress(const QString& ip)
{
    return !ip.isEmpty() && ip != QLatin1String("0.0.0.0");
}

QString AllMacAddresses(const QList<TAdapterAddressInfo>& adapters)
{
    QStringList macs;
    for (const TAdapterAddressInfo& a : adapters)
        if (!a.Mac.isEmpty())
            macs << a.Mac;
    return macs.join('|');
}

// An adapter without a usable IPv4 address is left out.
QString UsingMacAddresses(const QList<TAdapterAddressInfo>& adapters)
{
    QStringList macs;
    for (const TAdapterAddressInfo& a : adapters)
        if (!a.Mac.isEmpty() && IsAssignedAddress(a.FirstIP))
            macs << a.Mac;
    return macs.join('|');
}

// A gateway is required as well, so an adapter with an address but no default route appears among
// the MAC addresses in use but not here.
QString UsingIPAddresses(const QList<TAdapterAddressInfo>& adapters)
{
    QStringList ips;
    for (const TAdapterAddressInfo& a : adapters)
        if (!a.Mac.isEmpty() && IsAssignedAddress(a.FirstIP) && IsAssignedAddress(a.FirstGateway))
            ips << a.FirstIP;
    return ips.join('|');
}

// Only neighbours are compared, so "Arial", "arial" becomes "Arial", while "A", "B", "a" stays
// whole. Repeats must be adjacent to be dropped.
QStringList DropRepeatedNames(const QStringList& names)
{
    QStringList result;
    for (const QString& name : names)
        if (result.isEmpty() || result.last().compare(name, Qt::CaseInsensitive) != 0)
            result << name;
    return result;
}

} // namespace PlatformAddressRules
