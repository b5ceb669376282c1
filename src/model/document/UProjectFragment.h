#pragma once
// Page fragments: chosen pages and folders of the open project, with the
// masters their pages place, written as a project archive of their own
// (".vx"), and such an archive (or a whole project file) read back under a
// page or folder of the open project.
//
// Every copied page and folder gets a new ID both ways, so a fragment can be
// imported any number of times; links between the copied pages follow their
// targets to the new IDs. Masters keep their IDs: a master the project
// already has is reused rather than duplicated.
//
// An import is all or nothing: a fragment that cannot be read, that belongs
// to another platform or whose pages cannot all be added leaves the project
// as it was.
#include "model/document/UVellAbstractNode.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TProjectManager;
class TVellAbstractDocument;
class TVellDocument;
class TVellPage;
class TZipFileEx;

class TProjectFragment {
public:
    // The open dialog of the import: the chosen file or empty when cancelled.
    using TOpenFileDialog = std::function<QString(const QString& filter)>;

    explicit TProjectFragment(TProjectManager& manager);

    // Asks for a file and exports the selected pages and folders into it;
    // what goes wrong is shown, not raised.
    void ExportFragment();
    // Exports the selection into fileName; errors pass on and leave no file.
    void ExportFragmentThrowError(const QString& fileName);

    // The nodes (with their subtrees when isDeep) and the masters their pages
    // place, as a fragment archive in memory; errors pass on. contentEntries,
    // when given, takes the page and master entries the archive must hold.
    QByteArray ExportNodes(const TVellNodeList& nodes, bool isDeep, QStringList* contentEntries = nullptr);
    // For an export, which must not stop at one damaged page: the same
    // archive of the nodes with their subtrees, without the pages whose
    // content cannot be read (their subpages stay); those pages' labels go
    // into leftOut, for the export to name.
    QByteArray ExportReadableNodes(const TVellNodeList& nodes, QStringList& leftOut);
    // Adds the pages of such an archive under target without asking; all or
    // nothing. The added top-level nodes, appended to target's children.
    TVellNodeList ImportNodes(const QByteArray& bytes, TVellAbstractNode* target);

    // Asks for a fragment or project file and imports it.
    void ImportFragment();
    // Imports the file under the selected page or folder after asking the
    // user; false when nothing was imported. What goes wrong is shown.
    bool ImportFragment(const QString& filePath);
    // The same import; errors pass on, a refusal by the user is no error.
    bool ImportFragmentThrowError(const QString& filePath);

    // Adds a one-page fragment of every page of the main folder to the open
    // archive, named by the page's own ID.
    void ExportEveryPageFragment(TZipFileEx& zip);

    // The pages of the main folder in the order the template package lists
    // them: depth first, a node's descendants before the node itself.
    static QList<TVellPage*> PagesInPackageOrder(TVellAbstractNode* root);

    void SetOpenFileDialog(TOpenFileDialog dialog) { FOpenFileDialog = std::move(dialog); }

    static const QString FragmentExtension; // ".vx"

private:
    TVellDocument& OpenDocument() const;
    std::unique_ptr<TVellDocument> NewFragmentDocument() const;
    void CopySelectionMasters(TVellDocument& fragment, const TVellNodeList& sources);
    void CopyNodeInto(TVellAbstractNode& node, TVellDocument& fragment, bool isDeep);
    void CopyReadableInto(TVellAbstractNode& node, TVellAbstractNode& parent);
    QStringList FindUnreadablePages(const TVellNodeList& sources);
    void CopyMastersOfPage(TVellAbstractDocument& source, TVellPage& page, TVellDocument& fragment) const;
    void CopyMastersBelow(TVellAbstractDocument& source, TVellAbstractNode& node, TVellDocument& fragment) const;
    static QByteArray WholeArchive(TVellDocument& fragment);

    bool ConfirmImportTarget(TVellAbstractNode* target) const;
    std::unique_ptr<TVellDocument> ReadFragment(const QString& filePath) const;
    std::unique_ptr<TVellDocument> ReadFragmentBytes(QByteArray bytes, const QString& filePath) const;
    void CheckPlatform(const TVellDocument& fragment) const;
    bool ConfirmPageSize(const TVellDocument& fragment) const;
    void AdaptPageSizes(TVellDocument& fragment) const;
    TVellNodeList AddFragmentNodes(TVellDocument& fragment, TVellAbstractNode* target);

    TProjectManager& FManager;
    TOpenFileDialog FOpenFileDialog;
    // The pages an export in progress leaves out.
    QSet<const TVellAbstractNode*> FLeftOut;
};

// Points the links of the copied pages at the copies of their targets
// (oldToNew: old page ID -> new page ID) and records each link with its
// target in the document that holds the copies.
void RepointCopiedLinks(TVellAbstractDocument& document, const TVellNodeList& copies,
                        const QHash<QString, QString>& oldToNew);
