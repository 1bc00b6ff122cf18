// Fills a data folder for the start-up benchmark: `makeaccounts <folder> <n>`
// adds n accounts to its global database, each turned off so that its
// worker starts and idles without reaching the network.
#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "store/datafolder.h"
#include "store/globaldb.h"

#include <QCoreApplication>

#include <cstdio>
#include <thread>

namespace {
int fill(int count)
{
    GlobalDb db;
    if (db.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()) != GlobalDb::OpenResult::Ok)
        return 1;
    const QStringList existing = db.accounts();
    for (int i = 0; i < count; ++i) {
        const QString login = QStringLiteral("bench%1").arg(i, 2, 10, QLatin1Char('0'));
        if (existing.contains(login, Qt::CaseInsensitive))
            continue;
        if (!db.addAccount(login))
            return 1;
        Database account;
        if (!AccountDb::open(account, login).ok())
            return 1;
        AccountSettings settings;
        settings.writeDefaultsIfFew(account);
        if (!settings.saveSettings(account, {{QStringLiteral("isenabled"), QStringLiteral("false")}}))
            return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeaccounts <data folder> <number of accounts>\n");
        return 2;
    }
    DataFolder::setOverride(QString::fromLocal8Bit(argv[1]));
    const int count = QString::fromLatin1(argv[2]).toInt();
    if (!DataFolder::ensure())
        return 1;
    // Off the main thread, as the program opens its databases: the accounts'
    // databases warn when used on the GUI thread.
    int result = 0;
    std::thread([&] { result = fill(count); }).join();
    return result;
}
