#pragma once
// The fill categories of auto-fill as the resource configuration describes
// them. A fill type (text or picture) has one category; a text category has a
// child per text kind holding entries (name lists, date formats, e-mail
// patterns), a picture category a child per picture folder. They are read
// once and never changed afterwards, so a loaded set can be shared between
// threads.
#include "model/components/core/UVellTypes.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TJsonReply;

// One entry of a text kind: its data (FInfo) and the key it is found by.
class TStringResourceAdditionlInfo {
public:
    TStringResourceAdditionlInfo(QString title, QString info, QVariant key)
        : FTitle(std::move(title)), FInfo(std::move(info)), FAdditionlInfo(std::move(key))
    {
    }
    const QString& Title() const { return FTitle; }
    const QString& Info() const { return FInfo; }
    const QVariant& AdditionlInfo() const { return FAdditionlInfo; }

private:
    QString FTitle;
    QString FInfo;
    QVariant FAdditionlInfo;
};

class TResourceChildCategory {
public:
    virtual ~TResourceChildCategory() = default;
    // Raises EKarvexError when the child has no title.
    virtual void ParseJSON(const TJsonReply& json);
    const QString& Title() const { return FTitle; }

protected:
    QString FTitle;
};

class TStringResourceChildCategory : public TResourceChildCategory {
public:
    explicit TStringResourceChildCategory(TAutoFitTextDataType kind) : FStringDateType(kind) {}
    void ParseJSON(const TJsonReply& json) override;
    TAutoFitTextDataType StringDateType() const { return FStringDateType; }
    // The first entry whose key equals key, or null.
    const TStringResourceAdditionlInfo* GetItem(const QVariant& key) const;
    int Count() const { return int(FItems.size()); }
    const TStringResourceAdditionlInfo& Item(int index) const { return *FItems[std::size_t(index)]; }

private:
    TAutoFitTextDataType FStringDateType;
    std::vector<std::unique_ptr<TStringResourceAdditionlInfo>> FItems;
};

class TImageResourceChildCategory : public TResourceChildCategory {
public:
    explicit TImageResourceChildCategory(QString folder) : FCategory(std::move(folder)) {}
    // The picture folder's name.
    const QString& Category() const { return FCategory; }

private:
    QString FCategory;
};

class TResourceCategory {
public:
    virtual ~TResourceCategory() = default;
    virtual void ParseJSON(const TJsonReply& json);
    const QString& Title() const { return FTitle; }
    int Count() const { return int(FItems.size()); }
    const TResourceChildCategory& Item(int index) const { return *FItems[std::size_t(index)]; }

    // The "en" text of a title object; raises EKarvexError when missing.
    static QString ParseTitle(const TJsonReply& json);

protected:
    QString FTitle;
    std::vector<std::unique_ptr<TResourceChildCategory>> FItems;
};

class TStringResourceCategory : public TResourceCategory {
public:
    void ParseJSON(const TJsonReply& json) override;
    // The child of that text kind, or null.
    const TStringResourceChildCategory* GetItem(TAutoFitTextDataType kind) const;
};

class TImageResourceCategory : public TResourceCategory {
public:
    void ParseJSON(const TJsonReply& json) override;
    const TImageResourceChildCategory& ImageItem(int index) const
    {
        return static_cast<const TImageResourceChildCategory&>(Item(index));
    }
};
