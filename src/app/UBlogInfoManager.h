#pragma once
// The start page's news article: a built-in default and the last article the
// service sent, kept in "index.xml" of the blog folder so that it shows at
// once at the next start.
#include <QString>

struct TBlogInfoItem {
    QString FURL;
    QString FTitle;
    QString FDescription;
    // The default item: the name of an image resource; a received item: the
    // local path of its downloaded picture.
    QString FImageURL;
    QString FLanguage;
};

class TBlogInfoManager {
public:
    // folder: where the cache file lives; created when missing.
    explicit TBlogInfoManager(const QString& folder);

    const TBlogInfoItem& DefaultItem() const { return FDefaultItem; }
    const TBlogInfoItem& LastServerItem() const { return FLastServerItem; }
    QString CacheFile() const;

    // Keeps the article as the last one received (language "en") and writes
    // the cache; a failed write is ignored, the article stays in memory.
    void Save(const QString& title, const QString& description, const QString& imageURL, const QString& url);

    // The language of the articles this program asks for.
    static QString Language() { return QStringLiteral("en"); }

private:
    void Load();

    QString FFolder;
    TBlogInfoItem FDefaultItem;
    TBlogInfoItem FLastServerItem;
};
