#pragma once
// The base classes of the readers and writers of the project index and of the
// configuration entries. An index reader works on one part of the index's
// root element; a configuration reader on the bytes of one entry. Each is
// created for one ReadParams or WriteParams and freed.
#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>

class TVellAbstractDocument;
class TVellAbstractPage;

// Told each image key a page or master lists, with that node.
using TImageReadCallback = std::function<void(const QString& key, TVellAbstractPage* node)>;

// Versions compare as numbers part by part ("2.10" is above "2.9"); a missing
// part counts as 0 and a part that is no number as 0.
int CompareVersionText(const QString& left, const QString& right);
bool IsVersionAbove(const QString& version, const QString& limit);

// A new index with every element in its stored order and the root's
// "version", "name" and "ID"; the readers fill in the rest. Returns the root.
pugi::xml_node CreateIndexDocument(pugi::xml_document& doc, const QString& projectID, const QString& title,
                                   const QString& previewVersion = QStringLiteral("1.0"),
                                   const QString& colorVersion = QStringLiteral("1.0"));

// The child element of that name, appended empty when there is none.
pugi::xml_node FindOrCreateXmlChild(pugi::xml_node parent, const QString& name);

// Dates of the index: written trimmed, and a missing or unreadable one
// reads as now.
QDateTime GetIndexDate(pugi::xml_node node, const QString& name);
void SetIndexDate(pugi::xml_node node, const QString& name, const QDateTime& value);

// Keeps the document's notifications suspended for a scope. Readers fill
// nodes nobody shows yet: no announcements, and no modified marks that would
// draw new random codes over the stored ones.
class TSuspendNotificationScope {
public:
    explicit TSuspendNotificationScope(TVellAbstractDocument* document);
    ~TSuspendNotificationScope();
    TSuspendNotificationScope(const TSuspendNotificationScope&) = delete;
    TSuspendNotificationScope& operator=(const TSuspendNotificationScope&) = delete;

private:
    TVellAbstractDocument* FDocument;
};

class TAbstractDocumentIndexReader {
public:
    virtual ~TAbstractDocumentIndexReader() = default;
    TAbstractDocumentIndexReader(const TAbstractDocumentIndexReader&) = delete;
    TAbstractDocumentIndexReader& operator=(const TAbstractDocumentIndexReader&) = delete;

    virtual void ReadParams() = 0;
    virtual void WriteParams() = 0;

    pugi::xml_node XmlNode() const { return FXmlNode; }

protected:
    // xmlNode is the index root ("project"); it must be given.
    explicit TAbstractDocumentIndexReader(pugi::xml_node xmlNode);

    pugi::xml_node FXmlNode;
};

// The readers of the node trees ("pages", "trash", "masters").
class TVellDataWrapperBase : public TAbstractDocumentIndexReader {
public:
    // Reads without telling anyone the image keys.
    void ReadParams() override;
    virtual void ReadParams(const TImageReadCallback& callback) = 0;

protected:
    // document must be given; it is not owned.
    TVellDataWrapperBase(TVellAbstractDocument* document, pugi::xml_node xmlNode);

    bool IsTeamProject() const;

    TVellAbstractDocument* FDocument;
};

class TAbstractDocumentReader {
public:
    virtual ~TAbstractDocumentReader() = default;
    TAbstractDocumentReader() = default;
    TAbstractDocumentReader(const TAbstractDocumentReader&) = delete;
    TAbstractDocumentReader& operator=(const TAbstractDocumentReader&) = delete;

    // Reads the whole entry from the stream's start. A null stream means
    // there is no entry.
    virtual void ReadParams(QIODevice* stream) = 0;
    // Replaces the stream's content by the whole entry.
    virtual void WriteParams(QIODevice& stream) = 0;

    // The same over bytes; exists false means there is no entry.
    void ReadBytes(const QByteArray& data, bool exists = true);
    QByteArray WriteBytes();

protected:
    // Parses the entry; XML that does not parse raises EKarvexError naming
    // the entry. With allowEmpty an entry without any element gives an
    // empty document.
    static std::unique_ptr<pugi::xml_document> ParseEntry(QIODevice& stream, const QString& entryName,
                                                          bool allowEmpty = false);
    // Stored form: UTF-8 with a byte-order mark, no declaration, indented.
    static void SaveEntry(const pugi::xml_document& doc, QIODevice& stream);
};
