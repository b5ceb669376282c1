#pragma once
// A notice of the web service (news, tips, messages to the user) in the two
// forms it travels in: the JSON object the service sends and the XML element
// the program caches; and the list of notices.
#include "base/core/Types.h" // TEnumSet

#include <QString>

#include <memory>
#include <pugixml.hpp>
#include <vector>

class TJsonReply;

// Level1 is the most important.
enum class TNoticeLevel { Level1, Level2, Level3, Level4 };
using TNoticeLevels = TEnumSet<TNoticeLevel>;

QString NoticeLevelName(TNoticeLevel level);

class TCustomNotice {
public:
    // Members as the service names them; missing texts give "", a missing
    // "readed" false. "level" n from 1 to 4 gives Level<n>; above 4, below 1
    // or missing gives Level4, the least important. "addTime" (XML-schema
    // date-time) is kept as the UTC date "MM/dd/yyyy".
    void ParseFromJSON(const TJsonReply& object);
    // The cached form: children "ID", "thumb", "addTime", "title" and "content"
    // (both URL-encoded), "image", "url", "level" (a missing one gives Level4,
    // an unknown name Level1), "readed", "abstract".
    void ParseFromXML(pugi::xml_node element);
    void SaveToXML(pugi::xml_node element) const;

    const QString& ID() const { return FID; }
    const QString& Thumb() const { return FThumb; }
    const QString& AddTime() const { return FAddTime; }
    const QString& Image() const { return FImage; }
    const QString& Title() const { return FTitle; }
    const QString& Content() const { return FContent; }
    const QString& URL() const { return FURL; }
    void SetURL(const QString& url) { FURL = url; }
    TNoticeLevel Level() const { return FLevel; }
    bool IsReaded() const { return FReaded; }
    void SetIsReaded(bool value) { FReaded = value; }
    const QString& AbstractContent() const { return FAbstractContent; }

private:
    QString FID;
    QString FImage;
    QString FTitle;
    QString FContent;
    QString FThumb;
    QString FURL;
    TNoticeLevel FLevel = TNoticeLevel::Level4;
    bool FReaded = false;
    QString FAddTime;
    QString FAbstractContent;
};

// Shared so that a pending "mark read" call can still reach its notice.
using TNoticePtr = std::shared_ptr<TCustomNotice>;

class TCustomNotices {
public:
    void Add(TNoticePtr notice) { FItems.push_back(std::move(notice)); }
    void ClearNotices() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TNoticePtr& operator[](int index) const { return FItems.at(std::size_t(index)); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // The first notice of exactly that ID (case-sensitive), else nullptr.
    TNoticePtr GetNoticeByID(const QString& id) const;
    bool HasNoticeByID(const QString& id) const { return GetNoticeByID(id) != nullptr; }

private:
    std::vector<TNoticePtr> FItems;
};
