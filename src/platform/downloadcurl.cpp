/*
 * Writes each reply piece into b and returns the bytes it took; without a device, or when the
 * write fails, it returns zero.
 */
#include "platform/downloadcurl.h"

#include <QIODevice>

size_t DownloadCURL::Write(const char *piece, size_t size)
{
    if (!b)
        return 0;
    const qint64 written = b->write(piece, qint64(size));
    return written < 0 ? 0 : size_t(written);
}
