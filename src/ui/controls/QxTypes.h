#pragma once
// Interfaces the toolkit's controls share with the windows that use them.
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// A plain notification carrying its sender.
using TNotifyEvent = std::function<void(QObject* sender)>;

// A child button that a panel can toggle from its overflow list.
class IPanelChild {
public:
    virtual ~IPanelChild() = default;
    virtual bool CanToggleCheck() const = 0;
    virtual bool GetChecked() const = 0;
    virtual void SetChecked(bool value) = 0;
};

// An entry the search box can find.
class ISearchData {
public:
    virtual ~ISearchData() = default;
    // The text the query is matched against; may join several names.
    virtual QString GetMatchContent() const = 0;
    virtual QString GetDisplayName() const = 0;
    virtual QString GetKey() const = 0;
    // Shown beside the name in bitmap mode; the box does not keep a copy.
    virtual QImage GetBitmap() const = 0;
};

using ISearchDataPtr = std::shared_ptr<ISearchData>;

// The collection behind a search box, read by count and index.
class ISearchDataAdapter {
public:
    virtual ~ISearchDataAdapter() = default;
    virtual int GetCount() const = 0;
    // May be null; null entries are skipped.
    virtual ISearchDataPtr GetItem(int index) const = 0;
};

using ISearchDataAdapterPtr = std::shared_ptr<ISearchDataAdapter>;
