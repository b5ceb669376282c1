#pragma once
// An exported prototype runs as a player: the executable carries a project
// and icon packages, read where they stand in the executable, and keeps its
// working files in a folder of its own. The player has no login, no cloud,
// no start page, takes no part in the record of running instances, and opens
// its project read-only.
#include "model/document/UCarriedFiles.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class TMultiInstanceManager;

struct TAppRestoreParams {
    QString PreviewDir;
    // The name the carried project opens under; no file need be there.
    QString ProjectPath;
    QString IconLibPath;
    // The icon packages, read where they stand in the program.
    QHash<QString, TCarriedFile> IconFiles;
    // The file that carries the project's bytes, and where they stand in it.
    QString ProjectContainer;
    qint64 ProjectOffset = 0;
    qint64 ProjectSize = 0;
};

// What an executable carries. The exporter provides the reader of its own
// payload format; without one registered the program carries nothing.
class IExportAppResource {
public:
    virtual ~IExportAppResource() = default;
    virtual bool GetIsPreview() = 0;
    // Unpacks the payload and fills the parameters; leaves them empty when
    // the payload is refused.
    virtual void ResotreSource(TAppRestoreParams& params) = 0;
};

using TExportAppResourceFactory = std::function<std::unique_ptr<IExportAppResource>()>;
void RegisterExportAppResource(TExportAppResourceFactory factory);

bool IsStandalonePlayer();
const TAppRestoreParams& AppRestoreParams();
// Decides the mode once at start. A payload that carries no project leaves
// the program a normal editor.
void RestoreStandalonePlayer(TMultiInstanceManager* instances);
// Back to a normal editor (the end of the program, and tests).
void ResetStandalonePlayer();

// The player shows its project in run mode and ends when run mode ends. The
// run-mode controller sets the entry; the main window calls it once the
// project is open. Without an entry the project stays open in the editor,
// read-only, and that is logged.
using TPlayerRunModeEntry = std::function<void(const QString& projectPath)>;
void SetPlayerRunModeEntry(TPlayerRunModeEntry entry);
void EnterPlayerRunMode();
