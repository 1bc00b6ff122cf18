#include "csv/listimport.h"

#include "csv/csvrecordset.h"
#include "platform/asciidigits.h"

#include <QDir>
#include <QFile>

namespace {

QString firstCell(const CSVRecordSet &set, bool stripByteOrderMark = false)
{
    const std::unique_ptr<CSVField> cell = set.IdxField(1);
    if (!cell)
        return {};
    QByteArray bytes = cell->bytes();
    if (stripByteOrderMark && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

} // namespace

bool isNumericId(const QString &value)
{
    return isAsciiDigits(value);
}

ImportedList readImportList(CSVRecordSet &set)
{
    ImportedList list;
    if (set.Eof()) {
        set.Close();
        return list;
    }
    const QString first = firstCell(set, true);
    const bool header = first.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;

    set.MoveNext();
    if (!set.Eof())
        list.numeric = isNumericId(firstCell(set));
    else if (!header)
        list.numeric = isNumericId(first); // a one-record file is judged by that record

    if (!header && !first.isEmpty())
        list.values << first;
    // The second record is current; the first has been taken or skipped.
    while (!set.Eof()) {
        const QString value = firstCell(set);
        if (!value.isEmpty())
            list.values << value;
        set.MoveNext();
    }
    set.Close();
    return list;
}

bool readImportListFile(const QString &path, ImportedList *list, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QLatin1String(": ") + file.errorString();
        return false;
    }
    CSVRecordSet set(&file);
    *list = readImportList(set);
    return true;
}
