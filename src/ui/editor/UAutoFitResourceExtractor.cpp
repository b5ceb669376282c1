/*
 * Brings the auto-fill folder up to date on a background thread: it unpacks into a staging folder,
 * stamps the version, swaps the folders by renaming and then reloads the store. Start and Wait
 * share the thread handle without a lock, so they belong on one thread.
 */
#include "ui/editor/UAutoFitResourceExtractor.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "model/document/UZipFileEx.h"
#include "ui/editor/UAutoFitCategorySet.h"
#include "ui/editor/UAutoFitCategorys.h"

#include <QDir>
#include <QFileInfo>

TAutoFitResourceExtractor::~TAutoFitResourceExtractor()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    Wait();
}

void TAutoFitResourceExtractor::Start()
{
    // A finished thread stays joinable until Wait joins it, so a second Start does nothing even
    // after the unpack has ended.
    if (FThread.joinable())
        return;
    // The store exists before the thread so that it outlives the thread's work.
    TAutoFitCategorys::I();
    const QString archive = DefaultArchive();
    // The path is captured by value, so the thread does not touch this object.
    FThread = std::thread([archive] { DoExtractResource(archive); });
}

void TAutoFitResourceExtractor::Wait()
{
    if (FThread.joinable())
        FThread.join();
}

QString TAutoFitResourceExtractor::DefaultArchive()
{
    return GetDatFolder() + QStringLiteral("/autoFitResource.zip");
}

bool TAutoFitResourceExtractor::IsExtractNeeded(const QString& folder)
{
    const QString config = folder + QStringLiteral("/resource.cfg");
    if (!QFileInfo(folder).isDir() || !QFileInfo::exists(config))
        return true;
    // Version 3 asks for an unpack, version 4 or higher does not.
    return TAutoFitCategorySet::Load(config)->Version() < ResourceVersion;
}

bool TAutoFitResourceExtractor::DoExtractResource(const QString& zipFileName)
{
    TAutoFitCategorys& store = TAutoFitCategorys::I();
    const QString folder = QFileInfo(store.ResourceConfigFile()).absolutePath();
    const QString staging = folder + QStringLiteral(".unpacking");
    const QString old = folder + QStringLiteral(".old");
    try {
        if (!IsExtractNeeded(folder) || !QFileInfo::exists(zipFileName))
            return false;
        // Leftovers of an interrupted run would otherwise mix with the new files.
        QDir(staging).removeRecursively();
        if (!QDir().mkpath(staging))
            return false;
        TZipFileEx::ExtractZipFile(zipFileName, staging);
        const QString config = staging + QStringLiteral("/resource.cfg");
        // The version is written before the swap, so the final folder never appears with new
        // content and an old version.
        if (!TAutoFitCategorys::WriteConfigVersion(config, ResourceVersion))
            throw EKarvexError(QStringLiteral("The archive holds no configuration"));
        // A leftover old folder would block the rename below.
        QDir(old).removeRecursively();
        if (QFileInfo::exists(folder) && !QDir().rename(folder, old))
            throw EKarvexError(QStringLiteral("The old folder cannot be moved aside"));
        if (!QDir().rename(staging, folder)) {
            // Puts the previous folder back. On a first install there is none, and this rename
            // simply fails.
            QDir().rename(old, folder);
            throw EKarvexError(QStringLiteral("The new folder cannot be put in place"));
        }
        QDir(old).removeRecursively();
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Auto-fill resources not unpacked: ") +
                                      QString::fromUtf8(e.what()));
        QDir(staging).removeRecursively();
        return false;
    } catch (...) {
        QDir(staging).removeRecursively();
        return false;
    }
    // Has to follow the swap, since the store's configuration path points into the final folder.
    store.Reload();
    return true;
}
