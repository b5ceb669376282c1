/*
 * Checks the keyed image list that documents and pages use: adding, looking up, removing,
 * enumerating and the counting pass that drops unused entries. Entry builds shared entries, and
 * the cases put them into lists on the stack, so leaving a scope is what releases them. A weak
 * pointer shows that an entry lives as long as some list still holds it. The cache paths are plain
 * text; no image file is read or written.
 */
#include "model/document/UDocumentImageList.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Each call makes a new object, so two entries under one key can be told apart by pointer. No file
// is created: "a.png" just gives the path "/cache/a.png".
TImageCacheEntityPtr Entry(const QString& key)
{
    auto entry = std::make_shared<TImageCacheEntity>();
    entry->Key = key;
    entry->CachePath = "/cache/" + key;
    return entry;
}

} // namespace

TEST(DocumentImageList, AddReplacesUnderTheSameKey)
{
    TDocumentImageList list;
    const TImageCacheEntityPtr first = Entry("a.png");
    list.Add("a.png", first);
    list.Add("a.png", Entry("a.png"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.GetItems("a.png"), first);
    EXPECT_TRUE(list.Contain("a.png"));
    EXPECT_FALSE(list.Contain("A.png"));
    EXPECT_EQ(list.GetItems("missing"), nullptr);
    list.Remove("missing");
    EXPECT_EQ(list.Count(), 1);
}

TEST(DocumentImageList, EntriesSharedWithAPageListOutliveTheDocumentList)
{
    std::weak_ptr<TImageCacheEntity> watched;
    TDocumentImageList pageList;
    {
        TDocumentImageList documentList;
        documentList.Add("a.png", Entry("a.png"));
        documentList.Add("b.png", Entry("b.png"));
        // A weak pointer adds no owner, so it expires when the last list lets go of the entry.
        watched = documentList.GetItems("a.png");
        pageList.AddRange(documentList);
        EXPECT_EQ(pageList.GetItems("a.png"), documentList.GetItems("a.png"));

        // Replacing in the document list does not free what the page holds.
        documentList.Add("a.png", Entry("a.png"));
        EXPECT_FALSE(watched.expired());
    }
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(pageList.GetItems("a.png")->CachePath, "/cache/a.png");
    pageList.Clear();
    EXPECT_TRUE(watched.expired());
}

TEST(DocumentImageList, CountingPassRemovesUnusedEntriesAndReportsEachKeyOnce)
{
    TDocumentImageList list;
    for (const char* key : {"a", "b", "c"})
        list.Add(key, Entry(key));
    list.ResetImageReferenceCount();
    // Only b has a count above zero after the reset, so the pass must drop a and c.
    list.GetItems("b")->UseCount = 2;

    QStringList reported;
    list.ClearImagesByReferenceCount([&](const QString& key) { reported << key; });
    // The order of the reports is not fixed, so they are sorted before the comparison.
    reported.sort();
    EXPECT_EQ(reported, QStringList({"a", "c"}));
    EXPECT_EQ(list.Keys(), QList<QString>{"b"});

    list.ResetImageReferenceCount();
    // The callback may be null: b is still removed, just without a report.
    list.ClearImagesByReferenceCount(nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(DocumentImageList, EnumeratesItsKeys)
{
    TDocumentImageList list;
    list.Add("x", Entry("x"));
    list.Add("y", Entry("y"));
    QSet<QString> keys;
    for (const QString& key : list)
        keys.insert(key);
    EXPECT_EQ(keys, QSet<QString>({"x", "y"}));
}
