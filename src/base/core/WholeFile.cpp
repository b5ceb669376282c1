/*
 * Reads a file in one go and turns every failure into an exception.
 */
#include "base/core/WholeFile.h"

#include "base/core/Error.h"

#include <QFile>

QByteArray ReadWholeFile(const QString& fileName, const TReadFailure& failed)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        // After a read error readAll still returns the bytes it got, so the error state decides.
        if (file.error() == QFileDevice::NoError)
            return bytes;
    }
    const QString reason = file.errorString();
    if (failed)
        failed(fileName, reason);
    throw EKarvexError(QStringLiteral("%1 cannot be read: %2").arg(fileName, reason));
}
