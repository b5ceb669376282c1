#pragma once
// Unpacks what a player executable carries into a fresh folder of its own:
// the icon packages under "icons" and the project file named after the
// project. Anything wrong in the payload leaves nothing behind and says why.
#include <QString>

struct TPlayerUnpacked {
    QString PreviewDir;
    QString ProjectPath;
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
