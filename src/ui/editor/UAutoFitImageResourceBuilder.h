#pragma once
// Picture values of auto-fill: files of one picture folder (the request's
// category) in the "image" folder of the auto-fill resources.
#include "ui/editor/UAutoFitResourceBuilder.h"

class TAutoFitImageResourceBuilder : public TAutoFitResourceBuilder {
public:
    TAutoFitImageResourceBuilder(std::shared_ptr<const TAutoFitCategorySet> categories = {}, TRandom random = {});

    // The full name of one file of the category's folder picked at random;
    // empty when the folder is missing, empty, or the category is no plain
    // folder name.
    QString GetResource(const TAutoFitParams& params) override;
    // Distinct files until each was taken once, then repeats.
    QStringList GetResources(const TAutoFitParams& params, int count) override;

    const QString& SourceDirectory() const { return FSourceDirectory; }
    void SetSourceDirectory(const QString& folder) { FSourceDirectory = folder; }

private:
    QStringList CategoryFiles(const QString& category) const;

    QString FSourceDirectory;
};
