#pragma once
// The catalogue's local index, "index.xml" in the templates folder: the
// entries and the three category lists, so that the lists show at start
// without the network. Written through a temporary file and a rename, so a
// crash leaves the old index or the new one; a damaged index is read as
// empty and reported, never half trusted.
#include "model/templates/UAbstractTemplate.h"

#include <QList>
#include <QString>

struct TTemplateIndexContent {
    QList<TAbstractTemplate> Templates;
    QList<TTemplateTypeIDItem> ProjectCategories;
    QList<TTemplateTypeIDItem> SampleCategories;
    QList<TTemplateTypeIDItem> PageFunctions;
};

class TTemplateIndex {
public:
    enum class TReadResult { Read, Missing, Damaged };

    static QString FileName(const QString& templatesFolder);
    // On Missing and Damaged the content is left empty.
    static TReadResult Read(const QString& templatesFolder, TTemplateIndexContent& content);
    static QByteArray ToXml(const TTemplateIndexContent& content);
    static bool Write(const QString& templatesFolder, const TTemplateIndexContent& content, QString* error = nullptr);
};
