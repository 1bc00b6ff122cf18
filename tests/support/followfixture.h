#pragma once
#include "support/postingfixture.h"

#include "support/fakeservice_lists.h"
#include "support/waitbound.h"

#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <thread>

// A posting fixture whose fake service also knows the follow, unfollow, block,
// id-list and lookup endpoints, with helpers that read the account database
// and the activity log with its sources.
class FollowFixture : public PostingFixture
{
protected:
    // "source|message" of the activity-log lines written since SetUp, oldest first.
    QStringList sourcedLines() const
    {
        QStringList lines = logLines();
        const QStringList raw = ActivityLog::instance().newest(int(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = raw[raw.size() - 1 - i];
            lines[i] = line.left(line.indexOf(QStringLiteral(" - "))) + QLatin1Char('|') + lines[i];
        }
        return lines;
    }

    // One row of a table as "a|b|c" (nulls as <null>), or "" when there is none.
    QString row(const QString &sql, const SqlParams &params = {})
    {
        SqlStatement st = m_db.query(sql, params);
        if (!st.next())
            return QString();
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells.append(st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
        return cells.join(QLatin1Char('|'));
    }

    static bool isStamp(const QString &text)
    {
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        return form.match(text).hasMatch();
    }

    // Polls `done` for up to `seconds`.
    template <typename Pred> static bool eventually(Pred done, int seconds = 10)
    {
        const auto until = std::chrono::steady_clock::now() + waitBound(std::chrono::seconds(seconds));
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    FakeLists m_lists{m_service};
};
