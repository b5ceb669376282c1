#pragma once
// The catalogue's lists: every entry of the three kinds and the categories
// of each kind, read from the local index at creation and written back after
// every change. Merging a service list drops the local files of entries that
// changed or disappeared - only files the catalogue itself placed inside
// the templates folder.
#include "model/templates/UTemplateIndex.h"

#include <QList>
#include <QString>

class TTemplateFileManager {
public:
    explicit TTemplateFileManager(QString templatesFolder);
    ~TTemplateFileManager();
    TTemplateFileManager(const TTemplateFileManager&) = delete;
    TTemplateFileManager& operator=(const TTemplateFileManager&) = delete;

    const QString& TemplatesFolder() const { return FFolder; }
    // How the index read at creation went (Damaged: the lists start empty).
    TTemplateIndex::TReadResult IndexState() const { return FIndexState; }

    const QList<TAbstractTemplate>& TemplateList() const { return FContent.Templates; }
    const QList<TTemplateTypeIDItem>& ProjectCategoryList() const { return FContent.ProjectCategories; }
    const QList<TTemplateTypeIDItem>& SampleCategoryList() const { return FContent.SampleCategories; }
    const QList<TTemplateTypeIDItem>& PageFuncList() const { return FContent.PageFunctions; }
    const QList<TTemplateTypeIDItem>& CategoryList(TTemplateCategory kind) const;

    // Merges the service's list of one kind: an entry whose UpdateTime is
    // unchanged stays as it is (its file too); a changed one loses its files
    // and is replaced; one the service no longer lists is removed with its
    // files. Entries without a plain id and repeated ids are left out.
    // Returns false when a file could not be deleted: that entry is kept as
    // it was and the rest is merged. Entries past MaxListedTemplates are
    // left out, far beyond any real catalogue.
    static constexpr qsizetype MaxListedTemplates = 20000;
    bool SetTemplateList(TVellTemplateType type, const QList<TAbstractTemplate>& list);
    // Replaces the categories of one kind; a repeated id keeps its first item.
    void SetCategories(TTemplateCategory kind, const QList<TTemplateTypeIDItem>& list);

    // -2 for "All"; the first category of that kind with that title; -1 otherwise.
    int GetTemplateTypeIDByTitle(TTemplateCategory kind, const QString& title) const;
    // "All" for -2; the title of the first category of that kind with that id; empty otherwise.
    QString GetTemplateTypeTileByID(TTemplateCategory kind, int id) const;

    bool WriteIndex(QString* error = nullptr) const;

private:
    QList<TTemplateTypeIDItem>& MutableCategories(TTemplateCategory kind);
    // Deletes the entry's file and thumbnail; false when one stays.
    bool DeleteFiles(const TAbstractTemplate& entry) const;
    bool DeleteInside(const QString& path) const;

    QString FFolder;
    TTemplateIndexContent FContent;
    QList<TTemplateTypeIDItem> FLayouts; // the service lists none; kept for the lookups
    TTemplateIndex::TReadResult FIndexState = TTemplateIndex::TReadResult::Missing;
};
