#pragma once
// Fills the template catalogue from a folder: "catalogue.json" names the
// categories of each kind and the templates with their files, which must lie
// inside that folder. Imported templates are listed at once.
#include "TemplateStore.h"

namespace PlvService {

// The empty text when done; otherwise what is wrong (nothing is imported
// then: every entry is checked before the first is stored).
QString ImportTemplates(TTemplateStore& store, const QString& folder);

} // namespace PlvService
