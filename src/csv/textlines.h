#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// Reads a text file line by line, each line's length bounded: CR, LF or
// CR LF ends a line (a CR LF split between two reads too), and a line longer
// than the bound is read past and reported as overlong instead of kept. The
// input is read in blocks, so a file of any length, on one line or not, costs
// one block and one line of at most the bound. No character set is assumed:
// the lines are bytes.
// A read that fails part-way ends the file there: the line it cut short is
// dropped, next() says End, and failed() tells it, so that a caller never
// takes a damaged file for a complete one.
//
// Thread: any; one reader is used by one thread.
class TextLineReader final
{
public:
    static constexpr qsizetype kBlockBytes = 64 * 1024;

    // Reads `device`, which the caller owns, keeps open for reading and
    // keeps alive while the reader is used; lines are kept up to
    // `maxLineBytes` bytes (at least 1).
    TextLineReader(QIODevice &device, qsizetype maxLineBytes);

    enum class Line {
        Text,     // `line` holds the line without its end
        Overlong, // the line had more than maxLineBytes bytes; `line` is empty
        End,      // no line is left
    };
    // The next line. A file that ends with a line end has no empty line after it.
    Line next(QByteArray &line);
    // True once a read of the device failed; error() is the device's reason.
    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }

private:
    bool fill();

    QIODevice &m_device;
    const qsizetype m_max;
    QByteArray m_block;
    qsizetype m_pos = 0;
    bool m_afterCr = false; // the previous line ended with CR: a LF next belongs to it
    bool m_failed = false;
    QString m_error;
};
