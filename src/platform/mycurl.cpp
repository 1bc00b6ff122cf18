#include "platform/mycurl.h"

namespace {
// Space reserved up front from the announced length, at most this much, so a
// false length cannot make us allocate without bound.
constexpr qint64 maxReserve = 64 * 1024 * 1024;
} // namespace

QByteArray MyCURL::Read(qsizetype)
{
    QByteArray all;
    all.swap(data);
    return all;
}

size_t MyCURL::Write(const char *piece, size_t size)
{
    if (!m_reserved) {
        m_reserved = true;
        const qint64 expected = expectedBodySize();
        if (expected > 0 && expected <= maxReserve)
            output.reserve(output.size() + expected);
    }
    output.append(piece, qsizetype(size));
    return size;
}

size_t MyCURL::Header(const char *piece, size_t size)
{
    head.append(piece, qsizetype(size));
    return size;
}
