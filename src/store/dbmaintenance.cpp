#include "store/dbmaintenance.h"

DbStatus vacuumDatabase(const QString &path, const QByteArray &key, int busyTimeoutMs)
{
    Database db;
    if (auto st = db.open(path, key, Database::OpenMode::OpenExisting); !st)
        return st;
    if (auto st = db.setBusyTimeout(busyTimeoutMs); !st)
        return st;
    return db.exec(QStringLiteral("VACUUM"));
}
