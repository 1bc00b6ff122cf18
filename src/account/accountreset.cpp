/*
 * Clears an account's data. resetUserData empties a fixed list of tables inside one transaction,
 * so a failed delete leaves every table as it was. resetOAuth blanks the two stored access-token
 * settings through the settings store. automationSwitches only names nine setting keys, and none
 * of the code here reads them.
 */
#include "account/accountreset.h"

#include "platform/transaction.h"

namespace AccountReset {

const QStringList &userDataTables()
{
    // Nineteen tables, among them settings and userinfo. The schema tables left out (proxies,
    // tempsearch, autoretweet, retweethist, replyhist, updatestosend) keep their rows through a
    // reset.
    static const QStringList tables{QStringLiteral("ids"),
                                    QStringLiteral("followers"),
                                    QStringLiteral("following"),
                                    QStringLiteral("unfollowhist"),
                                    QStringLiteral("sentmessages"),
                                    QStringLiteral("senttweets"),
                                    QStringLiteral("urlhistory"),
                                    QStringLiteral("blacklist"),
                                    QStringLiteral("rsshist"),
                                    QStringLiteral("thankyouhist"),
                                    QStringLiteral("dmhist"),
                                    QStringLiteral("messagestosend"),
                                    QStringLiteral("thankyoumessages"),
                                    QStringLiteral("repliestosend"),
                                    QStringLiteral("whitelist"),
                                    QStringLiteral("settings"),
                                    QStringLiteral("autosearch"),
                                    QStringLiteral("autorss"),
                                    QStringLiteral("userinfo")};
    return tables;
}

const QStringList &automationSwitches()
{
    static const QStringList keys{
        QStringLiteral("autofollow"), QStringLiteral("autofollowback"), QStringLiteral("autounfollow"),
        QStringLiteral("autotweet"),  QStringLiteral("autosearch"),     QStringLiteral("autothanks"),
        QStringLiteral("autorss"),    QStringLiteral("autoretweet"),    QStringLiteral("autoreply")};
    return keys;
}

DbStatus resetUserData(Database &db, QString *failedTable)
{
    Transaction tx(db);
    // A transaction that could not begin is returned before any delete runs.
    if (!tx.ok())
        return tx.status();
    // Table names come from the fixed list above, never from input.
    for (const QString &table : userDataTables()) {
        // Deletes run in list order. The first failure stops the loop and names its table when
        // failedTable is given.
        if (const DbStatus st = db.exec(QStringLiteral("delete from ") + table); !st) {
            if (failedTable)
                *failedTable = table;
            return st; // rolled back
        }
    }
    return tx.commit();
}

DbStatus resetOAuth(Database &db, AccountSettings &settings)
{
    // Both tokens are written as empty strings in a single saveSettings call, not deleted as rows.
    return settings.saveSettings(db, {{QStringLiteral("gOAuth_Access_Token"), QString()},
                                      {QStringLiteral("gOAuth_Access_Token_Secret"), QString()}});
}

} // namespace AccountReset
