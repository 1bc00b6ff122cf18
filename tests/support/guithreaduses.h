#pragma once
#include "platform/database.h"

#include <QSet>
#include <QStringList>

// Records every use of an account database on the GUI thread (a keyed open,
// a statement prepared: see Database::forbidGuiThread) while it lives, and
// puts back the observer it replaced. A test's own connections, which stand
// for a worker's and are used on the test's (GUI) thread, are exempted.
//
// Thread: GUI thread (the test's); the observer only runs there.
class GuiThreadUses final
{
public:
    GuiThreadUses()
    {
        m_previous = Database::setGuiUseObserver([this](const Database &db, const QString &sql) {
            if (!m_exempt.contains(&db))
                m_uses.append(db.path().section(QLatin1Char('/'), -1) + QStringLiteral(": ") + sql);
        });
    }
    ~GuiThreadUses() { Database::setGuiUseObserver(std::move(m_previous)); }
    GuiThreadUses(const GuiThreadUses &) = delete;
    GuiThreadUses &operator=(const GuiThreadUses &) = delete;

    void exempt(const Database &db) { m_exempt.insert(&db); }
    // "<file name>: <statement or <keyed open>>", in order.
    const QStringList &uses() const { return m_uses; }
    std::string text() const { return m_uses.join(QStringLiteral(" | ")).toStdString(); }

private:
    Database::GuiUseObserver m_previous;
    QSet<const Database *> m_exempt;
    QStringList m_uses;
};
