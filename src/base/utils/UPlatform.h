#pragma once
// Questions about the machine the program runs on: version, computer name,
// network adapters, connection state, usable screen area, installed fonts and
// running programs. The account layer sends the adapter addresses with its
// login and registration requests and keys the user profile by them.
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QWindow;

class TCustomPlatform {
public:
    virtual ~TCustomPlatform() = default;

    virtual QString GetComputerName() = 0;
    // Addresses as "AA-BB-CC-DD-EE-FF", several joined by "|".
    virtual QString GetMacAddress() = 0;
    virtual QString GetUsingMacAddress() = 0;
    virtual QString GetUsingIPAddress() = 0;
    virtual bool GetConnectionState() = 0;
    virtual void SetWindowTopMost(QWindow* window) = 0;
    virtual QString GetAppVersionStr() = 0;
    virtual QString GetCPUID() = 0;
    // Width and height of the usable screen area.
    virtual QPointF GetAvailableScreenSize() = 0;
    virtual void GetSystemFonts(QStringList& list) = 0;
    virtual void GetRuningApplication(QStringList& list) = 0;
};

// The single platform object, created on first use.
TCustomPlatform& CurrentPlatform();

// One network adapter as the address rules see it. Empty texts stand for
// "none"; FirstIP and FirstGateway are IPv4 texts.
struct TAdapterAddressInfo {
    QString Mac;
    QString FirstIP;
    QString FirstGateway;
};

// The rules that turn an adapter list into the address texts, kept apart from
// the enumeration so that they can be checked on any adapter set.
namespace PlatformAddressRules {

// Reformats a colon-separated hardware address into the "-" form.
QString NormalizeMacText(const QString& text);
// An address counts only when it is neither empty nor "0.0.0.0".
bool IsAssignedAddress(const QString& ip);

QString AllMacAddresses(const QList<TAdapterAddressInfo>& adapters);
QString UsingMacAddresses(const QList<TAdapterAddressInfo>& adapters);
QString UsingIPAddresses(const QList<TAdapterAddressInfo>& adapters);

// Drops a name equal (ignoring case) to the one kept just before it.
QStringList DropRepeatedNames(const QStringList& names);

} // namespace PlatformAddressRules
