#include "model/document/UStoredArchive.h"

#include "base/core/Logger.h"

TStoredArchive::TStoredArchive(const QByteArray& image) : FImage(image)
{
    FBuffer.setData(FImage);
}

TStoredArchive::~TStoredArchive() = default;

TZipFileEx* TStoredArchive::Zip()
{
    if (FUnreadable)
        return nullptr;
    if (!FZip) {
        try {
            FBuffer.open(QIODevice::ReadOnly);
            auto zip = std::make_unique<TZipFileEx>();
            zip->Open(&FBuffer, TZipMode::zmRead);
            FZip = std::move(zip);
        } catch (const std::exception& e) {
            TLogger::GetInstance()->Warn("The stored archive cannot be read: " + QString::fromUtf8(e.what()));
            FUnreadable = true;
            return nullptr;
        }
    }
    return FZip.get();
}

bool TStoredArchive::Holds(const QString& name)
{
    TZipFileEx* zip = Zip();
    return zip && zip->IndexOf(name) >= 0;
}

bool TStoredArchive::ReadRaw(const QString& name, TZipRawEntry& entry)
{
    TZipFileEx* zip = Zip();
    const int index = zip ? zip->IndexOf(name) : -1;
    if (index < 0)
        return false;
    try {
        entry = zip->ReadRaw(index);
        return true;
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Warn("The stored entry " + name + " cannot be read: " + QString::fromUtf8(e.what()));
        return false;
    }
}
