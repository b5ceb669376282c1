#pragma once
// Unpacks what a player executable carries: the icon packages into a fresh
// folder of its own, under "icons". The project is not written out: it is
// opened where it stands in the executable, under a name in that folder that
// no file takes. Anything wrong in the payload leaves nothing behind and
// says why.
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
