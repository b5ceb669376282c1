/*
 * Keeps a single project record: setting it replaces the last one, and a lookup answers only to
 * the exact, non-empty name.
 */
#include "model/document/UCarriedProject.h"

namespace {

std::optional<TCarriedProject> GCarried;

} // namespace

void SetCarriedProject(const TCarriedProject& project)
{
    GCarried = project;
}

void ClearCarriedProject()
{
    GCarried.reset();
}

std::optional<TCarriedProject> CarriedProjectAt(const QString& fileName)
{
    if (!GCarried || fileName.isEmpty() || GCarried->FileName != fileName)
        return std::nullopt;
    return GCarried;
}
