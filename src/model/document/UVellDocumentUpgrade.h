#pragma once
// Rewrites documents of older versions into the current formats: the project
// index, the page and master entries of an archive, and component XML from
// user libraries and fragments. All work is on XML trees in memory; archive
// entries go through the document strategy.
#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <functional>

// Where component XML comes from; other values convert nothing.
enum class TComDataSource { csUserLibraryMain = 0, csOther = 1, csFragment = 3, csUserLibraryDrop = 4 };

struct TUpgradedPage {
    QByteArray Xml;      // UTF-8 with a byte-order mark, indented
    bool Marked = false; // a step wrote an image file the page now refers to
};

using TUpgradeProgress = std::function<void(int total, int current)>;

namespace DocumentUpgrade {

// Raises EKarvexError naming entryName when the XML does not parse.
TUpgradedPage UpgradePageStream(const QByteArray& xml, const QString& entryName = QString());
// Every ".vbx" entry, upgraded; the names (without folder and extension) of
// the marked ones. Nothing is written unless every page converts.
QStringList UpgradeAllPageFiles(IDocumentStrategy& strategy, const TUpgradeProgress& progress);
// Archives of project version "1.5" and older.
void ConvertOldArchivePages(IDocumentStrategy& strategy);
void UpgradeProjectIndex(pugi::xml_document& index, TDocumentType documentType, TDocumentOpenMode openMode,
                         const QString& fileName, IDocumentStrategy& strategy);
QString UpdateComDataXml(const QString& xml, int source);
// Moves deleted pages and masters of the trees under "deletes".
void MoveDeletedNodes(pugi::xml_document& index);

// Unknown names give AmNone; a number names the value at that position.
TVellLinkAnimateType StrToLinkAnimateType(const QString& text);
QString LinkAnimateTypeToStr(TVellLinkAnimateType value);

} // namespace DocumentUpgrade

class TVellDocumentUpgrader : public IVellDocumentUpgrader {
public:
    void UpgradeProjectIndex(pugi::xml_document& index, IDocumentStrategy& strategy, TDocumentType documentType,
                             TDocumentOpenMode openMode, const QString& fileName) override;
    void ConvertOldArchivePages(IDocumentStrategy& strategy) override;
    QStringList UpgradeAllPageFiles(IDocumentStrategy& strategy,
                                    const std::function<void(int total, int current)>& progress) override;
};

// Start-up: lets documents of older versions open for writing.
void RegisterDocumentUpgrader();
