/*
 * Splits a device into bounded byte lines. fill loads the next 64 KiB block, and next scans it for
 * CR or LF, keeping a pending CR in m_afterCr across refills so that a CR LF split between blocks
 * ends only one line.
 */
#include "csv/textlines.h"

#include <QIODevice>

#include <algorithm>
#include <utility>

TextLineReader::TextLineReader(QIODevice &device, qsizetype maxLineBytes)
    : m_device(device), m_max(std::max<qsizetype>(1, maxLineBytes))
{
}

bool TextLineReader::fill()
{
    m_pos = 0;
    if (m_failed) {
        m_block.clear();
        return false;
    }
    m_block.resize(kBlockBytes);
    const qint64 got = m_device.read(m_block.data(), kBlockBytes);
    // A failed read returns -1; the block is then emptied so that no stale bytes are scanned.
    m_block.resize(got > 0 ? got : 0);
    if (got < 0) {
        // Not the end of the file: what follows could not be read.
        m_failed = true;
        m_error = m_device.errorString();
    }
    return got > 0;
}

TextLineReader::Line TextLineReader::next(QByteArray &line)
{
    line.clear();
    bool any = false; // a byte of this line (or its end) was read
    bool overlong = false;
    while (true) {
        if (m_pos >= m_block.size() && !fill())
            break;
        // The flag is cleared on every pass, so a LF is skipped only when it directly follows the
        // CR, even at the start of a new block.
        if (std::exchange(m_afterCr, false) && m_block[m_pos] == '\n') {
            ++m_pos;
            continue;
        }
        any = true;
        const char *begin = m_block.constData() + m_pos;
        const char *end = m_block.constData() + m_block.size();
        const char *stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        if (!overlong) {
            const qsizetype room = m_max - line.size();
            // Once a line passes m_max, what was kept is dropped and later pieces of the line are
            // only skipped. For example, with m_max 4, "abc" and then "de" in the next block gives
            // room 1 < 2, so the line is Overlong.
            if (stop - begin > room) {
                overlong = true;
                line.clear();
            } else {
                line.append(begin, stop - begin);
            }
        }
        m_pos += stop - begin;
        if (stop != end) {
            m_afterCr = *stop == '\r';
            ++m_pos;
            return overlong ? Line::Overlong : Line::Text;
        }
    }
    // A failed read drops the partial line. A file ending with a line end reaches here with any
    // false, so the result is End rather than an empty line.
    if (!any || m_failed) {
        line.clear();
        return Line::End;
    }
    return overlong ? Line::Overlong : Line::Text;
}
