#pragma once
// Keeps a folder of logs within a size: once its files pass the bound, the
// oldest go until they hold half of it, so the folder is never trimmed again
// at every write and never grows past the bound and one writer's output.
#include <QString>

namespace PlvService {

class TFolderBound {
public:
    // Creates the folder when it is missing.
    static void Trim(const QString& folder, qint64 maxBytes);
};

} // namespace PlvService
