/*
 * Wraps a CSVRecordSet bounded to one kept cell of at most kMaxCellBytes bytes per line, and
 * filters those first cells into batches of values. The header and byte-order-mark checks depend
 * on m_first, which only the first record read clears.
 */
#include "csv/listimport.h"

#include "csv/csvrecordset.h"

#include <QIODevice>

#include <utility>

ListImportReader::ListImportReader(QIODevice &device)
    : m_set(std::make_unique<CSVRecordSet>(&device,
                                           CSVRecordSet::Limits{1, kMaxCellBytes, /*recordPerLine=*/true}))
{
}

ListImportReader::~ListImportReader() = default;

bool ListImportReader::read(QStringList &values, int max)
{
    bool any = false;
    // MoveNext runs after each continue as well, so skipped records (no cell, overlong, header,
    // blank) do not count toward max. any turns true for every record seen, so a batch of only
    // skipped records still returns true; false comes only when Eof holds at the start.
    for (int taken = 0; taken < max && !m_set->Eof(); m_set->MoveNext()) {
        any = true;
        const std::unique_ptr<CSVField> cell = m_set->IdxField(1);
        const bool first = std::exchange(m_first, false);
        if (!cell)
            continue;
        if (m_set->cellCut(1)) {
            ++m_overlong;
            continue;
        }
        QByteArray bytes = cell->bytes();
        if (first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (first && bytes.compare("id", Qt::CaseInsensitive) == 0) {
            m_header = true;
            continue;
        }
        if (bytes.isEmpty())
            continue;
        values.append(QString::fromUtf8(bytes));
        ++taken;
    }
    return any;
}

bool ListImportReader::readFailed() const
{
    return m_set->readFailed();
}

QString ListImportReader::readError() const
{
    return m_set->readError();
}

QStringList readImportValues(QIODevice &device, qint64 *overlong)
{
    ListImportReader reader(device);
    QStringList values;
    // Loops until read finds no record left, appending each batch of up to 1000 to the same list.
    while (reader.read(values, 1000)) {
    }
    if (overlong)
        *overlong = reader.overlong();
    return values;
}
