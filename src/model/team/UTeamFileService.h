#pragma once
// Where the project manager keeps a team project on this computer: in the
// team folder, under the name that carries its title, project ID and sync
// ID, so that a new team project's first save needs no file dialog and the
// team project list finds it again. Converting an open personal project is
// the window's, handed in. The sync state and the member list are brought up
// to date by the window's team synchronisation each time the project is
// shown, its one path for both.
#include "model/document/UProjectManager.h"

#include <functional>

class TTeamFileService : public IProjectTeamService {
public:
    using TConvert = std::function<void(const QString& fileName)>;

    explicit TTeamFileService(TConvert convert);

    QString MakeFilePath(const QString& title, const QString& id, const QString& syncID) override;
    QString GetFileTitleName(const QString& fileName) override;
    void ConvertToTeamFile(const QString& fileName) override;

private:
    TConvert FConvert;
};
