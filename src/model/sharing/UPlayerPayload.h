#pragma once
// Unpacks what a player executable carries into a fresh folder of its own
// (where the player keeps its working files). Nothing carried is written
// out: the project and the icon packages are read where they stand in the
// executable, under names in that folder that no file takes (the packages
// under "icons"). Anything wrong in the payload leaves nothing behind and
// says why.
#include "model/document/UCarriedFiles.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

struct TPlayerUnpacked {
    QString PreviewDir;
    // The name the project opens under (the project's own name and
    // extension, in the preview folder); no file is there.
    QString ProjectPath;
    // Where the project's bytes stand in the executable.
    qint64 ProjectOffset = 0;
    qint64 ProjectSize = 0;
    QString IconLibPath;
    // The icon packages, by the paths they are known under (in
    // IconLibPath's "icons" folder).
    QHash<QString, TCarriedFile> IconFiles;
    // Empty when the payload was unpacked.
    QString Why;
    bool Ok() const { return Why.isEmpty(); }
};

class TPlayerPayload {
public:
    // True when the file ends with the player key.
    static bool IsPlayer(const QString& executable);
    // Unpacks into a new folder with a random name under previewRoot.
    static TPlayerUnpacked Unpack(const QString& executable, const QString& previewRoot);
    // The size of the plain program inside a player (the whole file for a
    // program that carries nothing); -1 when the file cannot be read.
    static qint64 ProgramSize(const QString& executable);
};
