#pragma once
#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/postingcontext.h"
#include "store/activitylog.h"
#include "support/fakeservice.h"
#include "support/fakeservice_posting.h"

#include <QDate>

#include <memory>

// An account database, its settings and a posting context whose requests go,
// unsigned, to a fake service that knows the posting endpoints, the feeds and
// the shorteners.
class PostingFixture : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        Endpoints::pointAllAt(m_service.baseUrl());
        const AccountDb::OpenOutcome outcome = AccountDb::open(m_db, QStringLiteral("poster"));
        ASSERT_TRUE(outcome.ok()) << outcome.error.message().toStdString();
        m_settings.writeDefaultsIfFew(m_db);
        m_settings.loadsettings(m_db);
        m_ctx.login = QStringLiteral("poster");
        m_ctx.userDB = &m_db;
        m_ctx.settings = &m_settings;
        m_ctx.request = &unsignedRequest;
        m_ctx.postAccepted = [this] { ++m_updates; };
        m_ctx.rawReply = [this](const QByteArray &body) { m_rawReply = body; };
        m_logStart = ActivityLog::instance().count();
    }
    void TearDown() override
    {
        m_db.close();
        Endpoints::reset();
        AccountFixture::TearDown();
    }

    // The request as the signing builds it, without the Authorization header.
    static std::unique_ptr<MyCURL> unsignedRequest(const QString &method, const QString &url,
                                                   const QString &params)
    {
        auto t = std::make_unique<MyCURL>();
        if (method == u"POST") {
            t->setOptionURL(url);
            t->setOptionPostFields(params.toUtf8());
        } else {
            t->setOptionURL(url + QLatin1Char('?') + params);
        }
        t->setOptionCustomRequest(method);
        t->setOptionHTTPHeader({QStringLiteral("Content-Type: application/x-www-form-urlencoded")});
        return t;
    }

    void set(const QString &key, const QString &value)
    {
        ASSERT_TRUE(m_settings.saveSetting(m_db, key, value).ok());
    }
    void exec(const QString &sql, const SqlParams &params = {})
    {
        const DbStatus st = m_db.exec(sql, params);
        ASSERT_TRUE(st.ok()) << st.error().message().toStdString();
    }

    // The messages of the activity-log lines written since SetUp, oldest first.
    QStringList logLines() const
    {
        const int fresh = ActivityLog::instance().count() - m_logStart;
        QStringList lines = ActivityLog::instance().newest(fresh);
        std::reverse(lines.begin(), lines.end());
        for (QString &line : lines) {
            // source - date time - message
            const qsizetype first = line.indexOf(QStringLiteral(" - "));
            const qsizetype second = line.indexOf(QStringLiteral(" - "), first + 3);
            line = line.mid(second + 3);
        }
        return lines;
    }

    // SQL date-time text of today at the given time, and of the day before.
    static QString today(const char *time = "12:00:00")
    {
        return QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
    }
    static QString yesterday(const char *time = "23:59:59")
    {
        return QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QLatin1Char(' ') +
               QLatin1String(time);
    }

    // Requests the fake got on one path.
    std::vector<FakeRequest> requestsTo(const std::string &path) const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest &r : m_service.requests()) {
            if (r.path == path)
                out.push_back(r);
        }
        return out;
    }

    FakeService m_service;
    FakePosting m_fake{m_service};
    Database m_db;
    AccountSettings m_settings;
    PostingContext m_ctx;
    int m_updates = 0;
    QByteArray m_rawReply;
    int m_logStart = 0;
};
