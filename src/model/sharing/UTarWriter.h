#pragma once
// Writes a plain POSIX tar stream: regular files with their mode, so that a
// program packed here keeps its execute bit when the system's tar unpacks it.
// A name too long for the header goes into an extended (pax) header first.
#include <QByteArray>
#include <QString>

class QIODevice;

class TTarWriter {
public:
    explicit TTarWriter(QIODevice& out) : FOut(out) {}
    // The header of a file of size bytes; its data follows through
    // WriteData, exactly size bytes of it, then EndFile.
    bool BeginFile(const QString& name, qint64 size, int mode);
    bool WriteData(const char* data, qint64 size);
    bool WriteData(const QByteArray& bytes) { return WriteData(bytes.constData(), bytes.size()); }
    bool EndFile();
    // The two empty blocks that end an archive.
    bool Finish();

private:
    bool WriteHeader(const QByteArray& name, qint64 size, int mode, char type);
    bool Pad(qint64 size);

    QIODevice& FOut;
    qint64 FFileSize = 0;
};
