#pragma once
#include <QByteArray>
#include <QString>

// One cell of a CSV record. The cell keeps the bytes of the file as they were
// read; StringValue() decodes them as UTF-8 (the encoding the program writes
// and asks users to save their list files in).
class CSVField final
{
public:
    explicit CSVField(QByteArray value) : myValue(std::move(value)) {}

    QString StringValue() const { return QString::fromUtf8(myValue); }
    void StringValue(const QString &value) { myValue = value.toUtf8(); }

    // The cell's bytes exactly as they stood in the file.
    const QByteArray &bytes() const { return myValue; }

protected:
    QByteArray myValue;
};
