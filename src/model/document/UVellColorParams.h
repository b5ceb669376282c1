#pragma once
// The favourite colours of a project.
#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellDocumentParams.h"

#include <QString>
#include <memory>
#include <vector>

class TVellColorParams : public TVellParamBase {
public:
    QString Version;

    std::vector<std::unique_ptr<TColorValue>>& FavoriteColors() { return FFavoriteColors; }
    const std::vector<std::unique_ptr<TColorValue>>& FavoriteColors() const { return FFavoriteColors; }

    // Takes the other's version and a copy of each of its colours in place
    // of the own ones: appending would double the favourites every time a
    // project's colours are copied onto an object already filled.
    void Assign(const TVellColorParams& other);
    bool IsEqual(const TVellColorParams& other) const;

private:
    std::vector<std::unique_ptr<TColorValue>> FFavoriteColors;
};
