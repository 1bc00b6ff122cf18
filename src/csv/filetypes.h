#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A kind of file that the open and save dialogs offer.
struct FileType
{
    QString name;           // "Text", "MP3", "CSV"
    QStringList extensions; // with the dot: ".txt"
    QString macType;        // "TEXT", "MP3"
    QString macCreator;     // empty
};

// The program's three file types and their file-dialog filter strings (the
// form QFileDialog takes). Any thread.
namespace FileTypes {

// Each returns the same object on every call.
const FileType &Text();
const FileType &MP3();
const FileType &CSV();

// The dialog filter for `types`. One type gives one entry, "Text (*.txt)".
// Several give first one entry that accepts all of them, named by their names
// joined by ";", then one entry per type:
// "CSV;Text (*.csv *.txt);;CSV (*.csv);;Text (*.txt)".
QString filter(const QList<FileType> &types);

// Filters of the dialogs: the text imports and exports, the three list
// imports (CSV and text files), and the MP3 upload.
QString textFilter();
QString listImportFilter();
QString mp3Filter();

} // namespace FileTypes
