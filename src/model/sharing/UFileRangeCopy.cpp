#include "model/sharing/UFileRangeCopy.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr qint64 BufferChunk = 1 << 20;
// copy_file_range moves at most this much in one call on some kernels.
constexpr qint64 KernelChunk = qint64(1) << 30;

// What the kernel copied; stops at the first refusal (another file system,
// an old kernel) or at the end of in.
qint64 CopyInKernel(int in, loff_t inOffset, int out, loff_t outOffset, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n =
            ::copy_file_range(in, &inOffset, out, &outOffset, size_t(qMin(count - done, KernelChunk)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

bool CopyThroughBuffer(QFile& in, qint64 inOffset, QFile& out, qint64 count)
{
    if (!in.seek(inOffset))
        return false;
    QByteArray chunk;
    for (qint64 left = count; left > 0; left -= chunk.size()) {
        chunk = in.read(qMin(left, BufferChunk));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

bool CopyFileRange(QFile& in, qint64 inOffset, QFile& out, qint64 count)
{
    // What out still buffers goes first, so that the kernel writes after it.
    if (count <= 0)
        return count == 0;
    if (!out.flush())
        return false;
    const qint64 start = out.pos();
    const qint64 copied = CopyInKernel(in.handle(), inOffset, out.handle(), start, count);
    // The kernel wrote at explicit offsets: out's own position follows.
    if (!out.seek(start + copied))
        return false;
    return copied == count || CopyThroughBuffer(in, inOffset + copied, out, count - copied);
}
