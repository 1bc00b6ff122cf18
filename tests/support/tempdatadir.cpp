/*
 * Makes per-test temporary folders and finds the folder of recorded replies.
 */
#include "support/tempdatadir.h"

#include <QDir>

// QTemporaryDir replaces the trailing XXXXXX with unique characters.
TempDataDir::TempDataDir() : m_dir(QDir::tempPath() + QStringLiteral("/plumora-test-XXXXXX")) {}

QString fixturesDir()
{
    const QString dir = QStringLiteral(PLUMORA_FIXTURES_DIR);
    return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}
