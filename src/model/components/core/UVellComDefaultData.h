#pragma once
// The default property values of every component kind, keyed by type id.
// They are part of the page file format: the component XML leaves out a
// value equal to its kind's default and reads a missing one as that default,
// so a page reads back correctly only with the same table. The program's
// table is made of what the kinds declare (see UVellComDeclaredDefaults).
#include "model/components/core/UVellComDefaultSlots.h"
#include "model/components/core/UVellComLookupPlans.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The defaults of one kind: property name (exact, case-sensitive) to text.
class TVellComDefaultData {
public:
    explicit TVellComDefaultData(const QString& comTypeID = QString());

    const QString& ComTypeID() const { return FComTypeID; }

    // The default text, or an empty text when the kind has none.
    QString GetDefault(const QString& APropName) const;

    // The default with its read and written forms; a property without a
    // default has the forms of the empty text.
    const TVellComDefaultValue& GetDefaultValue(const TXmlKey& APropName) const;
    // The orders in which this kind's elements were read and written, for
    // readers that follow them instead of hashing each name.
    const TVellComLookupPlans& LookupPlans() const { return FPlans; }

    bool Contains(const QString& APropName) const { return FValues.contains(APropName); }
    void SetValue(const QString& APropName, const QString& AValue);
    int Count() const { return int(FValues.size()); }

private:
    QString FComTypeID;
    QHash<QString, QString> FValues;
    TVellComDefaultSlots FSlots;
    // Point into FSlots: a value set forgets them.
    TVellComLookupPlans FPlans;
};

class TVellComDefaultDataMaps {
public:
    // One entry per id from its (name, text) pairs, later pairs replacing
    // earlier ones; "0x" texts are colours, kept as decimals as the resource's
    // are. Raises EPlainError for a repeated id.
    struct TEntry {
        QString ID;
        QList<std::pair<QString, QString>> Values;
    };
    explicit TVellComDefaultDataMaps(const QList<TEntry>& entries);
    TVellComDefaultDataMaps(const TVellComDefaultDataMaps&) = delete;
    TVellComDefaultDataMaps& operator=(const TVellComDefaultDataMaps&) = delete;
    ~TVellComDefaultDataMaps();

    // The entry of the type id, or the "ComBase" entry when it has none. An
    // empty id raises EAssertionFailed.
    const TVellComDefaultData& GetComDefaultData(const QString& ATypeID) const;
    // Shorthand for GetComDefaultData(ATypeID).GetDefault(APropName); empty
    // for an empty type id.
    QString GetDefault(const QString& ATypeID, const QString& APropName) const;
    int Count() const { return int(FComMaps.size()); }

private:
    // The entry of the type id, or nullptr.
    const TVellComDefaultData* FindByTypeID(const QString& ATypeID) const;
    void IndexByTypeID();

    std::map<QString, std::unique_ptr<TVellComDefaultData>> FComMaps;
    // The same entries by type id, for the lookup every component read makes
    // (a seeded hash of the whole text cost more than the rest of it): open
    // addressing by a plain hash of the id's units, a power of two of slots
    // at most half full. Made once loaded and never changed after, so that
    // any thread may search it.
    struct TTypeSlot {
        uint32_t Hash = 0;
        const TVellComDefaultData* Data = nullptr;
    };
    std::vector<TTypeSlot> FByTypeID;
    const TVellComDefaultData* FComBase = nullptr;
};

// The process-wide table of the defaults the kinds declare (see
// PLV_STORED_DEFAULT), made on first use; the resource holds the same
// defaults as they were first shipped.
const TVellComDefaultDataMaps& ComDefaultDataMaps();
