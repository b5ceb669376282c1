/*
 * Checks whether an executable carries a player payload, unpacks it into the preview root and
 * passes on where its parts lie. GetIsPreview and ResotreSource look at the same file, fixed at
 * construction. Register hands over a factory, so the default paths are worked out when a reader
 * is made.
 */
#include "app/UPlayerAppResource.h"

#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "model/sharing/UPlayerPayload.h"

#include <QCoreApplication>
#include <QDir>

TPlayerAppResource::TPlayerAppResource(QString executable, QString previewRoot)
    : FExecutable(executable.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executable)),
      FPreviewRoot(previewRoot.isEmpty() ? GetPreviewFolder() : std::move(previewRoot))
{
}

bool TPlayerAppResource::GetIsPreview()
{
    return TPlayerPayload::IsPlayer(FExecutable);
}

void TPlayerAppResource::ResotreSource(TAppRestoreParams& params)
{
    // Cleared first, so a refused payload leaves empty parameters instead of values from an
    // earlier call.
    params = {};
    QDir().mkpath(FPreviewRoot);
    const TPlayerUnpacked unpacked = TPlayerPayload::Unpack(FExecutable, FPreviewRoot);
    if (!unpacked.Ok()) {
        TLogger::GetInstance()->Warn(QStringLiteral("The player's payload is refused: %1.").arg(unpacked.Why));
        return;
    }
    params.PreviewDir = unpacked.PreviewDir;
    params.ProjectPath = unpacked.ProjectPath;
    params.IconLibPath = unpacked.IconLibPath;
    params.IconFiles = unpacked.IconFiles;
    // Container, offset and size together locate the project within the executable itself.
    params.ProjectContainer = FExecutable;
    params.ProjectOffset = unpacked.ProjectOffset;
    params.ProjectSize = unpacked.ProjectSize;
    TLogger::GetInstance()->Debug(QStringLiteral("The player unpacked into %1.").arg(unpacked.PreviewDir));
}

void TPlayerAppResource::Register()
{
    RegisterExportAppResource([] { return std::make_unique<TPlayerAppResource>(); });
}
