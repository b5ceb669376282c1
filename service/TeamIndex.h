#pragma once
// A team project's index ("Main.vdk") as the team endpoints see it: the pages
// (nested) and masters with their IDs, parents, titles and change stamps, the
// entries in the "deletes" lists, and the project's sync version. It parses
// what a client sends, refusing an index it cannot trust (duplicate or
// malformed IDs, a version that is no number), and builds the index of a new
// revision from the current one and the nodes a client commits.
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}

namespace PlvService {

enum class TTeamNodeKind { Page, Master };

// The page and master elements of an index's XML by their IDs.
using TElementsByID = QHash<QByteArray, pugi::xml_node>;

struct TTeamNode {
    QString ID;
    TTeamNodeKind Kind = TTeamNodeKind::Page;
    QString Parent; // empty: top level
    QString Title;
    QString Stamp;  // the "code" a client renews on every change of the node
    bool Deleted = false;
    QStringList ImageKeys;

    bool Exists() const { return !Deleted; }
    // What decides whether a node changed between two indexes.
    QString State() const;
};

class TTeamIndex {
public:
    TTeamIndex();
    ~TTeamIndex();
    TTeamIndex(TTeamIndex&&) noexcept;
    TTeamIndex& operator=(TTeamIndex&&) noexcept;

    // How deeply an index's elements may nest (pages within pages).
    static constexpr int MaxElementDepth = 512;

    // Nothing, with error set, for text that is no usable index.
    static std::optional<TTeamIndex> Parse(const std::string& xml, QString& error);

    const QMap<QString, TTeamNode>& Nodes() const { return FNodes; }
    const TTeamNode* Find(const QString& id) const;
    // The "syncversion" of the "enterprise" element; -1 when absent.
    qint64 SyncVersion() const { return FSyncVersion; }
    QString Title() const { return FTitle; }

    // A copy in which every node the client commits (from the client's
    // index) replaces or joins the node here, every removed one is marked
    // deleted, and the project's and the changed nodes' sync versions become
    // version; no node stays marked modified.
    TTeamIndex Committed(const TTeamIndex& client, const QStringList& changed, const QStringList& removed,
                         const QString& syncID, qint64 version) const;
    std::string Text() const;

    // Node IDs are GUID texts without braces.
    static bool IsNodeID(const QString& id);
    // The archive entries that hold a node's data and thumbnail.
    static QString DataEntry(const TTeamNode& node);
    static QString ThumbEntry(const QString& id);
    static QString ImageEntry(const QString& key);
    static const char* IndexEntryName() { return "Main.vdk"; }

private:
    bool Read(QString& error);
    bool ReadPages(const pugi::xml_node& pages, bool deleted, QString& error);
    bool ReadMasters(const pugi::xml_node& masters, bool deleted, QString& error);
    bool AddNode(TTeamNode node, QString& error);
    void CommitNode(const TElementsByID& sources, TElementsByID& targets, const TTeamNode& node, qint64 version);
    void Reread();

    std::unique_ptr<pugi::xml_document> FXml;
    QMap<QString, TTeamNode> FNodes;
    qint64 FSyncVersion = -1;
    QString FTitle;
};

} // namespace PlvService
