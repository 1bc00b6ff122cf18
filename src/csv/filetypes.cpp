/*
 * Builds file-dialog filter strings from the fixed FileType descriptions. patterns turns a type's
 * extensions into space-separated globs, and entry wraps a label and its globs as "label (globs)".
 * filter joins one entry per type with ";;", preceded by a combined entry when more than one type
 * is given.
 */
#include "csv/filetypes.h"

namespace {

QString patterns(const FileType &type)
{
    QStringList globs;
    for (const QString &extension : type.extensions)
        globs << u'*' + extension;
    return globs.join(u' ');
}

QString entry(const QString &label, const QString &globs)
{
    return label + QLatin1String(" (") + globs + u')';
}

} // namespace

namespace FileTypes {

const FileType &Text()
{
    // A function-local static is built once on the first call, so every call returns a reference
    // to the same object.
    static const FileType type{QStringLiteral("Text"), {QStringLiteral(".txt")}, QStringLiteral("TEXT"), {}};
    return type;
}

const FileType &MP3()
{
    static const FileType type{QStringLiteral("MP3"), {QStringLiteral(".mp3")}, QStringLiteral("MP3"), {}};
    return type;
}

const FileType &CSV()
{
    static const FileType type{QStringLiteral("CSV"), {QStringLiteral(".csv")}, QStringLiteral("TEXT"), {}};
    return type;
}

QString filter(const QList<FileType> &types)
{
    QStringList entries;
    // For {CSV(), Text()} the combined entry is "CSV;Text (*.csv *.txt)", and it is placed before
    // the per-type entries.
    if (types.size() > 1) {
        QStringList names, globs;
        for (const FileType &type : types) {
            names << type.name;
            globs << patterns(type);
        }
        entries << entry(names.join(u';'), globs.join(u' '));
    }
    for (const FileType &type : types)
        entries << entry(type.name, patterns(type));
    return entries.join(QLatin1String(";;"));
}

QString textFilter()
{
    return filter({Text()});
}

QString listImportFilter()
{
    return filter({CSV(), Text()});
}

QString mp3Filter()
{
    return filter({MP3()});
}

} // namespace FileTypes
