#pragma once
// Named values that live only while the program runs, used as flags between
// subsystems that do not know each other. Never saved; empty at every start.
// Names are matched without regard to letter case. Main thread only.
#include "base/core/TEvent.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The names the program uses.
inline const QString RuntimeOptionLinkDraging = QStringLiteral("isLinkDraging");
inline const QString RuntimeOptionFreezedWorker = QStringLiteral("isFreezedWorker");
inline const QString RuntimeOptionPreviewAppOS = QStringLiteral("previewAppOS");
inline const QString RuntimeOptionLinkPageID = QStringLiteral("__PROP_LINK_PAGE_ID__");

class TAppRuntimeOptions {
public:
    TAppRuntimeOptions() = delete;

    // The value as it was set, or an invalid QVariant for a name never set.
    static QVariant GetProperties(const QString& name);
    // Creates or replaces the value; an invalid QVariant removes the name.
    // The name keeps the spelling of its first setting.
    static void SetProperties(const QString& name, const QVariant& value);
    // True only for a Boolean true: a text "True" or a number is not a flag.
    static bool IsTrue(const QString& name);

    static void RemoveProperty(const QString& name);
    // Raised with the name whenever a value is set to another one or
    // removed: a flag such as a frozen canvas is followed without polling.
    static TEvent<const QString&>& Changed();
};
