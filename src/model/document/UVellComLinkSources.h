#pragma once
// The records a page keeps of the components, on other pages, that link to
// it. A change of a record that makes it look new marks the page modified,
// so the records are written at the next save.
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TVellAbstractPage;
class TVellComLinkSources;

namespace UVellComLinkSources {
Q_NAMESPACE
enum class TVellComLinkType { cltPageLink, cltComLink };
Q_ENUM_NS(TVellComLinkType)
} // namespace UVellComLinkSources
using UVellComLinkSources::TVellComLinkType;

struct TVellLinkSourceQueryParameter {
    QString SourcePageID;
    QString ComID;
};

class TVellComLinkSource {
public:
    explicit TVellComLinkSource(TVellComLinkSources* linkSources) : FLinkSources(linkSources) {}

    QString SourcePageID() const { return FSourcePageID; }
    void SetSourcePageID(const QString& value);
    QString ComID() const { return FComID; }
    void SetComID(const QString& value);
    TVellComLinkType ComLinkType() const { return FComLinkType; }
    void SetComLinkType(TVellComLinkType value) { FComLinkType = value; }

    bool IsEqual(const TVellComLinkSource* other) const;
    bool IsEqualQuery(const TVellLinkSourceQueryParameter& query) const;
    bool IsValid() const { return !FSourcePageID.isEmpty(); }

private:
    TVellComLinkSources* FLinkSources;
    QString FSourcePageID;
    QString FComID;
    TVellComLinkType FComLinkType = TVellComLinkType::cltPageLink;
};

class TVellComLinkSources {
public:
    // page is marked modified on changes; it may be null (nothing marked).
    explicit TVellComLinkSources(TVellAbstractPage* page) : FAbstractPage(page) {}

    const std::vector<std::unique_ptr<TVellComLinkSource>>& ComLinkSources() const { return FComLinkSources; }
    int Count() const { return int(FComLinkSources.size()); }
    TVellComLinkSource* Item(int index) const { return FComLinkSources[size_t(index)].get(); }

    TVellComLinkSource* CreateComLinkSource();
    TVellComLinkSource* FindComLinkSource(const TVellLinkSourceQueryParameter& query) const;
    // Null for a missing or invalid record; else the first record equal to
    // it, which may be the record itself.
    TVellComLinkSource* FindComLinkSource(const TVellComLinkSource* linkSource) const;
    // The first record equal to the query, else a new empty record.
    TVellComLinkSource* GetComLinkSource(const TVellLinkSourceQueryParameter& query);
    void UpdateComLinkSource(const TVellComLinkSource* linkSource);
    void RemoveComLinkSource(const TVellComLinkSource* linkSource);
    // Keeps the earliest of equal records.
    void CheckAndCleanEqualLinkSource();
    // Empties the list without marking the page.
    void CleanAllLinkSource() { FComLinkSources.clear(); }
    bool HaveSourceLink() const { return !FComLinkSources.empty(); }

private:
    void MarkPageModified();

    std::vector<std::unique_ptr<TVellComLinkSource>> FComLinkSources;
    TVellAbstractPage* FAbstractPage;
};
