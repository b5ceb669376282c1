/*
 * Keeps the bytes of an SVG entry and derives two things from them on demand: a drawing without
 * size attributes and a file on disk. SvgBytes and URL both start from Contents, which loads on
 * first use, and all three nest under the same recursive lock. A null FContents means that nothing
 * is loaded.
 */
#include "model/icons/UVellSvgAsset.h"

#include "model/components/core/UVellSvgGlyph.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "model/icons/UIconAssetFiles.h"

#include <QFileInfo>
#include <QIODevice>

void TVellSvgAsset::SetID(const QString& id)
{
    const QString lib = LibName();
    if (IconAssetLib()) {
        bool ok = false;
        // "E904.svg" gives the base name "E904" and the code 59652. A name that fails to parse
        // raises before any field is changed, so the icon keeps its former id and code.
        const int code = QFileInfo(id).completeBaseName().toInt(&ok, 16);
        if (!ok)
            throw EKarvexError(QStringLiteral("'%1' is not a valid integer value").arg(QFileInfo(id).completeBaseName()));
        FCode = code;
    }
    FID = lib.isEmpty() ? id : lib + QLatin1Char('_') + id;
    FInternalCode = id;
}

QByteArray TVellSvgAsset::Contents()
{
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    if (FContents.isNull())
        LoadOnce(FLoadTried);
    return FContents;
}

QByteArray TVellSvgAsset::SvgBytes()
{
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    if (!FSvgBuilt) {
        const QByteArray contents = Contents();
        if (contents.isNull())
            return {};
        // Set before the parsing, so that a drawing that fails is not parsed again on each call.
        // Missing contents return earlier without the flag, and a later load can still be built.
        FSvgBuilt = true;
        try {
            const QByteArray stripped = StripSvgSizeAttributes(contents);
            FSvgBytes = IsValidSvg(stripped) ? stripped : QByteArray();
        } catch (const EPlainError&) {
            FSvgBytes.clear();
        }
    }
    return FSvgBytes;
}

QString TVellSvgAsset::URL()
{
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    if (!FURL.isEmpty() && QFileInfo::exists(FURL))
        return FURL;
    FURL.clear();
    const QByteArray contents = Contents();
    if (contents.isNull())
        return {};
    FURL = StoreIconAssetFile(contents, QStringLiteral("svg"));
    if (FURL.isEmpty())
        TLogger::GetInstance()->Error(
            QStringLiteral("save icon font [name=%1, code=%2] error.").arg(LibName()).arg(FCode));
    return FURL;
}

void TVellSvgAsset::Load(QIODevice* stream)
{
    if (!stream)
        return;
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    stream->seek(0);
    FContents = stream->readAll();
    // An empty entry becomes empty but not null, since null would make Contents ask for the load
    // again.
    if (FContents.isNull())
        FContents = QByteArray("");
    FSvgBuilt = false;
    FSvgBytes.clear();
}

void TVellSvgAsset::Assign(const TVellBaseIconAsset& source)
{
    TVellBaseIconAsset::Assign(source);
    auto* svg = dynamic_cast<const TVellSvgAsset*>(&source);
    if (!svg)
        return;
    auto* from = const_cast<TVellSvgAsset*>(svg);
    // Fetched before this icon's own lock is taken, so that the two locks are not held together.
    const QByteArray contents = from->Contents();
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    if (!contents.isNull()) {
        FContents = contents;
        FSvgBuilt = false;
        FSvgBytes.clear();
    } else if (from->FSvgBuilt) {
        FSvgBytes = from->FSvgBytes;
        FSvgBuilt = true;
    }
}

void TVellSvgAsset::Clear()
{
    TVellBaseIconAsset::Clear();
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    FContents = QByteArray();
    FLoadTried = false;
    FSvgBytes.clear();
    FSvgBuilt = false;
    FCode = -1;
    FURL.clear();
}
