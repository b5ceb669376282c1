/*
 * Holds a version text and a list of colours owned through unique_ptr, so the implicit copy is
 * unavailable; the non-const accessor lets callers edit the list in place.
 */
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

private:
    std::vector<std::unique_ptr<TColorValue>> FFavoriteColors;
};
