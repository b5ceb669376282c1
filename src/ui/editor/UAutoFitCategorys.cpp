/*
 * Keeps the current category set behind a mutex and replaces it as a whole. Readers copy the
 * shared pointer through Snapshot, so a set they hold stays alive after Install puts another in
 * its place.
 */
#include "ui/editor/UAutoFitCategorys.h"

#include "base/core/OptionBase.h"
#include "base/options/UAppFolders.h"

#include <QFile>

TAutoFitCategorys& TAutoFitCategorys::I()
{
    // A local static is initialised once even when two threads make the first call together.
    static TAutoFitCategorys store;
    return store;
}

TAutoFitCategorys::TAutoFitCategorys()
    : FResourceConfigFile(GetAutoFitResourceFolder() + QStringLiteral("/resource.cfg"))
{
    FSet = TAutoFitCategorySet::Load(FResourceConfigFile);
}

std::shared_ptr<const TAutoFitCategorySet> TAutoFitCategorys::Snapshot() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FSet;
}

void TAutoFitCategorys::Install(std::shared_ptr<const TAutoFitCategorySet> set)
{
    std::lock_guard<std::mutex> guard(FLock);
    FSet = std::move(set);
}

void TAutoFitCategorys::Reload()
{
    // The file is read before Install takes the lock, so readers wait only for a pointer swap.
    Install(TAutoFitCategorySet::Load(FResourceConfigFile));
}

bool TAutoFitCategorys::WriteConfigVersion(const QString& fileName, int version)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // Closed before saving, because an open file can block its own replacement on Windows.
    file.close();
    try {
        rapidjson::Document doc = ParseSettingsObject(text);
        if (doc.HasMember("version"))
            doc["version"].SetInt(version);
        else
            doc.AddMember("version", version, doc.GetAllocator());
        SaveFileAtomically(fileName, JsonToIndentedText(doc));
    } catch (...) {
        return false;
    }
    return true;
}
