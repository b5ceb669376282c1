#pragma once
// A read-only device over a byte range of a file: position 0 is the range's
// first byte and the device ends where the range ends. An archive that sits
// inside a larger file (the player program carries its project after its own
// bytes) is read where it stands, without a copy of it on disk or in memory.
#include <QFile>
#include <QIODevice>
#include <QString>

class TFileRangeDevice : public QIODevice {
public:
    TFileRangeDevice(const QString& fileName, qint64 offset, qint64 size);

    // Read-only modes only; fails when the file cannot be read or is too
    // short to hold the range.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QFile FFile;
    qint64 FOffset;
    qint64 FSize;
};
