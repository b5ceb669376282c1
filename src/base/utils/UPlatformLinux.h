#pragma once
// The platform object on Linux: Qt's network, screen and font services plus
// the kernel's /proc tables for routes and processes.
#include "base/utils/UPlatform.h"

#include <QHash>

class TLinuxPlatform : public TCustomPlatform {
public:
    QString GetComputerName() override;
    QString GetMacAddress() override;
    QString GetUsingMacAddress() override;
    QString GetUsingIPAddress() override;
    bool GetConnectionState() override;
    void SetWindowTopMost(QWindow* window) override;
    QString GetAppVersionStr() override;
    QString GetCPUID() override;
    QPointF GetAvailableScreenSize() override;
    void GetSystemFonts(QStringList& list) override;
    void GetRuningApplication(QStringList& list) override;

    // Non-loopback adapters in the system's order, with their first IPv4
    // address and the gateway of their default route.
    static QList<TAdapterAddressInfo> ReadAdapters();
    // Interface name -> gateway of its first default route, from the text of
    // /proc/net/route.
    static QHash<QString, QString> ParseDefaultGateways(const QByteArray& routeTable);
    // Executable names of the processes listed under procRoot, in process id order.
    static QStringList ReadProcessNames(const QString& procRoot = QStringLiteral("/proc"));
};
