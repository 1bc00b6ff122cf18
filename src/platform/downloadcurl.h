#pragma once
#include "platform/curltransfer.h"

class QIODevice;

// A transfer whose reply body is written into the device `b` at its current
// position (picture downloads into the cache). The caller opens `b` before the
// transfer and closes it afterwards; this class never opens, flushes or closes
// it. A write that fails (no device, disk full) ends the transfer with
// CURLE_WRITE_ERROR, so a partial file is never reported as a success.
//
// Thread: one thread uses the object and writes the device, with either
// perform (abort() from any thread).
class DownloadCURL final : public CurlTransfer
{
public:
    QIODevice *b = nullptr;

protected:
    size_t Write(const char *piece, size_t size) override;
};
