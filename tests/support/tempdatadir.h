#pragma once
#include <QString>
#include <QTemporaryDir>

// A temporary data folder for one test; removed when the object goes.
class TempDataDir final
{
public:
    TempDataDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The folder of recorded service replies beside the project, or "" when absent.
QString fixturesDir();
