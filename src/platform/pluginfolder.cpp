/*
 * Picks the plug-in folder: "plugins" beside the program, else one level up, else still the path
 * beside the program although it does not exist.
 */
#include "platform/pluginfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString pluginFolder()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("plugins"));
    if (QFileInfo(beside).isDir())
        return beside;
    const QString above = QDir::cleanPath(programDir.filePath(QStringLiteral("../plugins")));
    if (QFileInfo(above).isDir())
        return above;
    return beside;
}
