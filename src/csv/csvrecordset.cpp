#include "csv/csvrecordset.h"

#include <algorithm>

namespace {

// Reader states. 4 (a quote inside an unquoted cell) is not needed: such a
// quote is kept as an ordinary byte.
constexpr std::int32_t kClosed = 0;
constexpr std::int32_t kCellStart = 1;     // start of the record or after a comma
constexpr std::int32_t kUnquoted = 2;      // inside a cell that did not begin with a quote
constexpr std::int32_t kQuoted = 5;        // inside a quoted cell
constexpr std::int32_t kQuoteInQuoted = 6; // a quote met inside a quoted cell

} // namespace

CSVRecordSet::CSVRecordSet(const QString &file) : myFile(file)
{
    if (myFile.isEmpty())
        return;
    if (openInput())
        MoveNext();
}

CSVRecordSet::CSVRecordSet(QIODevice *device, Limits limits) : m_device(device)
{
    m_limits.maxCells = std::max<std::int32_t>(1, limits.maxCells);
    m_limits.maxCellBytes = limits.maxCellBytes < 0 ? -1 : std::max<qsizetype>(1, limits.maxCellBytes);
    m_limits.recordPerLine = limits.recordPerLine;
    if (!device)
        return;
    if (openInput())
        MoveNext();
}

CSVRecordSet::~CSVRecordSet() = default;

bool CSVRecordSet::openInput()
{
    if (m_device) {
        if (!m_device->isOpen() && !m_device->open(QIODevice::ReadOnly))
            return false;
        if (!m_device->isReadable())
            return false;
        inputFile = m_device;
        return true;
    }
    if (myFile.isEmpty())
        return false;
    auto file = std::make_unique<QFile>(myFile);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    m_file = std::move(file);
    inputFile = m_file.get();
    return true;
}

bool CSVRecordSet::inputAtEnd() const
{
    return m_pos >= m_block.size() && inputFile->atEnd();
}

bool CSVRecordSet::nextByte(char &c)
{
    if (m_pos >= m_block.size()) {
        if (readFailed())
            return false;
        constexpr qsizetype kBlock = 64 * 1024;
        m_block.resize(kBlock);
        const qint64 got = inputFile->read(m_block.data(), kBlock);
        m_block.resize(got > 0 ? got : 0);
        m_pos = 0;
        if (got < 0) {
            // Not the end of the input: what follows could not be read.
            m_readFailed = true;
            m_readError = inputFile->errorString();
        }
        if (got <= 0)
            return false;
    }
    c = m_block.at(m_pos++);
    return true;
}

bool CSVRecordSet::Eof() const
{
    return !inputFile || ((inputAtEnd() || readFailed()) && currentRow.isEmpty());
}

void CSVRecordSet::Close()
{
    if (inputFile) {
        inputFile->close();
        inputFile = nullptr;
    }
    m_file.reset();
    m_block.clear();
    m_pos = 0;
    m_readFailed = false;
    m_readError.clear();
    currentRow.clear();
    m_cut.clear();
    fieldBuffer.clear();
    state = kClosed;
}

bool CSVRecordSet::cellCut(std::int32_t index) const
{
    return index >= 1 && index <= m_cut.size() && m_cut.at(index - 1);
}

std::unique_ptr<CSVField> CSVRecordSet::IdxField(std::int32_t index) const
{
    if (index < 1 || index > FieldCount())
        return nullptr;
    return std::make_unique<CSVField>(currentRow.at(index - 1));
}

void CSVRecordSet::MoveFirst()
{
    if (!inputFile && !openInput()) {
        currentRow.clear();
        m_cut.clear();
        fieldBuffer.clear();
        return;
    }
    // A device that cannot seek back (a pipe) simply goes on where it is.
    if (!inputFile->isSequential()) {
        inputFile->seek(0);
        m_block.clear();
        m_pos = 0;
        m_readFailed = false;
        m_readError.clear();
    }
    MoveNext();
}

void CSVRecordSet::emitCell()
{
    // Cells past the limit are read but not kept.
    if (currentRow.size() < m_limits.maxCells) {
        newField(fieldBuffer);
        m_cut.append(m_fieldCut);
    }
    fieldBuffer.clear();
    m_fieldCut = false;
}

void CSVRecordSet::appendByte(char c)
{
    if (currentRow.size() >= m_limits.maxCells)
        return;
    if (m_limits.maxCellBytes >= 0 && fieldBuffer.size() >= m_limits.maxCellBytes) {
        m_fieldCut = true;
        return;
    }
    fieldBuffer.append(c);
}

void CSVRecordSet::MoveNext()
{
    currentRow.clear();
    m_cut.clear();
    fieldBuffer.clear();
    m_fieldCut = false;
    state = kCellStart;
    if (!inputFile)
        return;

    char c = 0;
    while (nextByte(c)) {
        // Outside the quotes of a quoted cell a comma ends the cell and a line
        // break the record (also right after a closing quote); with one
        // record per line a line break ends it even inside quotes.
        const bool outside = state != kQuoted;
        if (outside && c == ',') {
            emitCell();
            state = kCellStart;
            continue;
        }
        if ((c == '\n' || c == '\r') && (outside || m_limits.recordPerLine)) {
            emitCell();
            // After a CR that ends a record: a directly following LF belongs to it.
            char next = 0;
            if (c == '\r' && nextByte(next) && next != '\n')
                --m_pos;
            return;
        }
        switch (state) {
        case kCellStart:
            if (c == '"') {
                state = kQuoted;
                break;
            }
            [[fallthrough]];
        case kUnquoted:
            // Includes a quote inside an unquoted cell, kept as it stands.
            appendByte(c);
            state = kUnquoted;
            break;
        case kQuoted:
            if (c == '"')
                state = kQuoteInQuoted;
            else
                appendByte(c);
            break;
        case kQuoteInQuoted:
            if (c == '"') {
                appendByte('"');
                state = kQuoted;
            } else {
                // Text after the closing quote stays in the cell, which goes
                // on unquoted up to the next separator.
                appendByte(c);
                state = kUnquoted;
            }
            break;
        default:
            return;
        }
    }
    // A failed read cut the record short: none of it is handed out (a cut
    // cell could read as another user id or text).
    if (readFailed()) {
        currentRow.clear();
        m_cut.clear();
        fieldBuffer.clear();
        m_fieldCut = false;
        return;
    }
    // End of input: the bytes of the last cell form a cell when there are any,
    // also when its quote was never closed.
    if (!fieldBuffer.isEmpty() || m_fieldCut)
        emitCell();
}
