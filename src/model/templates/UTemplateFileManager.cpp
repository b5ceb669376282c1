/*
 * Keeps the template catalogue in memory, merges service lists into it and keeps the index and the
 * entries' local files in step. The constructor loads FContent from the index; SetTemplateList and
 * SetCategories change it and write it back, and the destructor writes it once more. A listed
 * change or removal takes effect once the old files are gone, so a failed deletion leaves the old
 * entry for the next merge.
 */
#include "model/templates/UTemplateFileManager.h"

#include "base/texts/UMessageID.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

TTemplateFileManager::TTemplateFileManager(QString templatesFolder) : FFolder(std::move(templatesFolder))
{
    QDir().mkpath(FFolder);
    FIndexState = TTemplateIndex::Read(FFolder, FContent);
}

TTemplateFileManager::~TTemplateFileManager()
{
    WriteIndex();
}

const QList<TTemplateTypeIDItem>& TTemplateFileManager::CategoryList(TTemplateCategory kind) const
{
    // MutableCategories just picks a list and changes nothing, which this cast relies on.
    return const_cast<TTemplateFileManager*>(this)->MutableCategories(kind);
}

QList<TTemplateTypeIDItem>& TTemplateFileManager::MutableCategories(TTemplateCategory kind)
{
    switch (kind) {
    case TTemplateCategory::tcTemplate:
        return FContent.ProjectCategories;
    case TTemplateCategory::tcSample:
        return FContent.SampleCategories;
    case TTemplateCategory::tcPage:
        return FContent.PageFunctions;
    default:
        return FLayouts;
    }
}

bool TTemplateFileManager::DeleteInside(const QString& path) const
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so the second test lets such a link
    // be removed as well.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A folder that a link turned elsewhere never leads a deletion out of
    // the templates folder.
    const QString root = QFileInfo(FFolder).canonicalFilePath();
    // The parent folder is resolved, not the file, because removing a linked file removes the link
    // itself.
    const QString folder = info.absoluteDir().canonicalPath();
    // The added slash keeps a sibling such as "/a/templates2" from passing as inside
    // "/a/templates".
    if (root.isEmpty() || !(folder + QLatin1Char('/')).startsWith(root + QLatin1Char('/')))
        return false;
    return QFile::remove(path);
}

bool TTemplateFileManager::DeleteFiles(const TAbstractTemplate& entry) const
{
    // Both deletions run before the results are joined; a single && would skip the file when the
    // thumbnail fails.
    const bool thumb = DeleteInside(entry.LocalThumbPath(FFolder));
    const bool file = DeleteInside(entry.LocalFilePath(FFolder));
    return thumb && file;
}

bool TTemplateFileManager::SetTemplateList(TVellTemplateType type, const QList<TAbstractTemplate>& list)
{
    bool allDeleted = true;
    QSet<QString> listed;
    QList<TAbstractTemplate> fresh;
    for (const TAbstractTemplate& entry : list) {
        if (entry.TemplateType() != type || !TAbstractTemplate::IsPlainID(entry.ID) || listed.contains(entry.ID))
            continue;
        if (fresh.size() >= MaxListedTemplates)
            break;
        listed.insert(entry.ID);
        fresh.append(entry);
    }
    QList<TAbstractTemplate>& templates = FContent.Templates;
    // Gone from the service: removed with their files. One pass that keeps
    // the rest, and a lookup by ID: the catalogue comes from outside and may
    // be long.
    QList<TAbstractTemplate> kept;
    kept.reserve(templates.size());
    QHash<QString, qsizetype> localAt;
    for (TAbstractTemplate& local : templates) {
        // DeleteFiles runs inside this condition, for unlisted entries of this type alone; when it
        // fails, the entry falls through and is kept.
        if (local.TemplateType() == type && !listed.contains(local.ID) && DeleteFiles(local))
            continue;
        if (local.TemplateType() == type && !listed.contains(local.ID))
            allDeleted = false;
        // kept.size() is the position this entry is about to take. Later appends do not move it,
        // so the stored index stays valid below.
        if (local.TemplateType() == type && !localAt.contains(local.ID))
            localAt.insert(local.ID, kept.size());
        kept.append(std::move(local));
    }
    templates = std::move(kept);
    // Listed: kept when unchanged, replaced when changed, appended when new.
    for (const TAbstractTemplate& entry : fresh) {
        const auto at = localAt.constFind(entry.ID);
        if (at == localAt.cend()) {
            templates.append(entry);
            continue;
        }
        TAbstractTemplate& local = templates[*at];
        if (local.UpdateTime != entry.UpdateTime) {
            // The files go first because their path comes from the old title; on failure the old
            // UpdateTime stays, so merging the same list again retries the entry.
            if (DeleteFiles(local))
                local = entry;
            else
                allDeleted = false;
        }
    }
    WriteIndex();
    return allDeleted;
}

void TTemplateFileManager::SetCategories(TTemplateCategory kind, const QList<TTemplateTypeIDItem>& list)
{
    QList<TTemplateTypeIDItem>& target = MutableCategories(kind);
    // The list passed in must not be this manager's own list of the same kind: it would be emptied
    // before the loop reads it.
    target.clear();
    QSet<int> ids;
    for (const TTemplateTypeIDItem& item : list) {
        if (ids.contains(item.ID))
            continue;
        ids.insert(item.ID);
        target.append({kind, item.ID, item.TypeTitle});
    }
    WriteIndex();
}

int TTemplateFileManager::GetTemplateTypeIDByTitle(TTemplateCategory kind, const QString& title) const
{
    // Tested before the lists, so a category with the same title as "All" is not found by it.
    if (title == MessageText(TVellMessageID::msgTemplateCategoryAll))
        return -2;
    for (const TTemplateTypeIDItem& item : CategoryList(kind))
        if (item.TypeTitle == title)
            return item.ID;
    return -1;
}

QString TTemplateFileManager::GetTemplateTypeTileByID(TTemplateCategory kind, int id) const
{
    if (id == -2)
        return MessageText(TVellMessageID::msgTemplateCategoryAll);
    for (const TTemplateTypeIDItem& item : CategoryList(kind))
        if (item.ID == id)
            return item.TypeTitle;
    return {};
}

bool TTemplateFileManager::WriteIndex(QString* error) const
{
    return TTemplateIndex::Write(FFolder, FContent, error);
}
