#include "store/dbmaintenance.h"

DbStatus vacuumDatabase(const QString &path, const QByteArray &key, int busyTimeoutMs)
{
    Database db;
    db.forbidGuiThread(); // an account's file: its worker may hold the write lock for seconds
    if (auto st = db.open(path, key, Database::OpenMode::OpenExisting); !st)
        return st;
    if (auto st = db.setBusyTimeout(busyTimeoutMs); !st)
        return st;
    return db.exec(QStringLiteral("VACUUM"));
}
