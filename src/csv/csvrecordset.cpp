#include "csv/csvrecordset.h"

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

CSVRecordSet::CSVRecordSet(QIODevice *device) : m_device(device)
{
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

bool CSVRecordSet::Eof() const
{
    return !inputFile || (inputFile->atEnd() && currentRow.isEmpty());
}

void CSVRecordSet::Close()
{
    if (inputFile) {
        inputFile->close();
        inputFile = nullptr;
    }
    m_file.reset();
    currentRow.clear();
    fieldBuffer.clear();
    state = kClosed;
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
        fieldBuffer.clear();
        return;
    }
    // A device that cannot seek back (a pipe) simply goes on where it is.
    if (!inputFile->isSequential())
        inputFile->seek(0);
    MoveNext();
}

void CSVRecordSet::MoveNext()
{
    currentRow.clear();
    fieldBuffer.clear();
    state = kCellStart;
    if (!inputFile)
        return;

    const auto emitCell = [this] {
        newField(fieldBuffer);
        fieldBuffer.clear();
    };
    // After a CR that ends a record: a directly following LF belongs to it.
    const auto skipLineFeed = [this] {
        char next = 0;
        if (inputFile->peek(&next, 1) == 1 && next == '\n')
            inputFile->skip(1);
    };

    char c = 0;
    while (inputFile->getChar(&c)) {
        // Outside the quotes of a quoted cell a comma ends the cell and a line
        // break the record (also right after a closing quote).
        if (state != kQuoted) {
            if (c == ',') {
                emitCell();
                state = kCellStart;
                continue;
            }
            if (c == '\n' || c == '\r') {
                emitCell();
                if (c == '\r')
                    skipLineFeed();
                return;
            }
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
            fieldBuffer.append(c);
            state = kUnquoted;
            break;
        case kQuoted:
            if (c == '"')
                state = kQuoteInQuoted;
            else
                fieldBuffer.append(c);
            break;
        case kQuoteInQuoted:
            if (c == '"') {
                fieldBuffer.append('"');
                state = kQuoted;
            } else {
                // Text after the closing quote stays in the cell, which goes
                // on unquoted up to the next separator.
                fieldBuffer.append(c);
                state = kUnquoted;
            }
            break;
        default:
            return;
        }
    }
    // End of input: the bytes of the last cell form a cell when there are any,
    // also when its quote was never closed.
    if (!fieldBuffer.isEmpty())
        emitCell();
}
