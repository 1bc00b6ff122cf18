#pragma once
#include "platform/database.h"
#include "store/datafolder.h"
#include "support/datafolderfixture.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

// A data folder of its own for each worker test, with helpers that read an
// account database as it stands on disk.
class AccountFixture : public DataFolderFixture
{
protected:
    // The folder's entries without SQLite's own side files: a worker that
    // opens its database in the background adds and drops a -wal or -shm
    // file at any moment, and that is no change to the folder.
    QStringList folderEntries() const
    {
        QStringList out;
        const QStringList all =
            QDir(DataFolder::path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : all) {
            if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm")) &&
                !name.endsWith(QLatin1String("-journal")))
                out.append(name);
        }
        return out;
    }

    static QStringList column(Database &db, const QString &sql)
    {
        QStringList out;
        SqlStatement st = db.query(sql);
        while (st.next())
            out.append(st.isNull(0) ? QStringLiteral("<null>") : st.text(0));
        EXPECT_FALSE(st.failed()) << st.error().message().toStdString();
        return out;
    }

    static qint64 count(Database &db, const QString &sql)
    {
        const auto v = db.scalar(sql);
        EXPECT_TRUE(v.has_value()) << db.lastError().message().toStdString();
        return v ? v->toInt64() : -1;
    }
};
