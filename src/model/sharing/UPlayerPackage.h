#pragma once
// The stand-alone player for Linux: a copy of the program with the icon
// packages, the project's name and extension, the project itself and the
// trailer appended, packed in a tar archive (which keeps the execute bit)
// beside a note of the system packages it needs.
#include <QString>

struct TPlayerPackageSource {
    // The program to copy; a payload it carries itself is left out.
    QString ExecutablePath;
    QString IconsFolder;
    QString ProjectFile;
    QString ProjectName;
    bool IsTeamProject = false;
    // Where the icon archive is made while packing.
    QString TempFolder;
    // The folder the package is written to.
    QString SavePath;
};

class TPlayerPackageWriter {
public:
    // The package's file name in the target folder.
    static QString PackagePath(const TPlayerPackageSource& source);
    // Writes the package (replacing an older one only once the new one is
    // complete) and returns its path. Raises EPlainError with the reason.
    static QString Write(const TPlayerPackageSource& source);
    // The note packed beside the player.
    static QString RuntimeNote();
};
