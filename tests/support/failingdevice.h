#pragma once
// A device whose reads fail part-way, as a file on a failing disk or a lost
// network share does: it hands out its first `failAt` bytes, in reads of at
// most `chunk` bytes, and every read after them fails (-1) with
// "Input/output error". Sequential, so that nothing but the failure tells
// the reader that the data did not end there.
//
// Thread: the one that reads it.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class FailingDevice final : public QIODevice
{
public:
    FailingDevice(QByteArray data, qint64 failAt, qint64 chunk = 4096)
        : m_data(std::move(data)), m_failAt(std::min<qint64>(failAt, m_data.size())), m_chunk(chunk)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Reads that failed so far.
    int failures() const { return m_failures; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_offset >= m_failAt) {
            ++m_failures;
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min({maxSize, m_chunk, m_failAt - m_offset});
        std::memcpy(data, m_data.constData() + m_offset, static_cast<size_t>(n));
        m_offset += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_failAt;
    qint64 m_chunk;
    qint64 m_offset = 0;
    int m_failures = 0;
};
