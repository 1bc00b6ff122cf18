#pragma once
#include "platform/curltransfer.h"

// A transfer whose reply is kept in memory: the body in `output` exactly as
// received, the raw header block in `head` (status line first, every line with
// its own line end, in the order received). `data`, when not empty, is uploaded
// as the request body (POST) through Read; request bodies are normally set with
// setOptionPostFields instead.
//
// Nothing clears `output` or `head`: one object serves one transfer. Read them
// only after Perform/PerformMT/performAuto has returned.
//
// Thread: one thread uses the object (abort() from any thread).
class MyCURL final : public CurlTransfer
{
public:
    QByteArray data;
    QByteArray output;
    QByteArray head;

    // Hands over the whole of `data` and leaves it empty, so every later call
    // returns the empty text and ends the upload. The count is not looked at.
    QByteArray Read(qsizetype count) override;

protected:
    size_t Write(const char *piece, size_t size) override;
    size_t Header(const char *piece, size_t size) override;
    qint64 uploadSize() const override { return data.isEmpty() ? -1 : data.size(); }

private:
    bool m_reserved = false;
};
