/*
 * Gives each search or download a worker thread of its own. begin() starts the thread after
 * checking the account; run() opens the account's database on that thread, sets its stop check and
 * busy time-out, calls work(), and then releases the transaction, the writer and the connection in
 * that order. Helpers for the run's code write rows through a writer made on first use, optionally
 * inside one transaction, and report database errors. They also decide whether to retry, end or
 * ignore a failed reply, and wait for rate limits by the run's clock.
 */
#include "search/accountrun.h"

#include "account/accountdb.h"
#include "platform/mycurl.h"
#include "search/ratelimittext.h"
#include "search/searchhost.h"
#include "store/timehelpers.h"
#include "text/catalogue.h"

#include <algorithm>

QString randomString(RandomSource &random, int length)
{
    QString out;
    // A length below 1 still yields one character.
    const int count = length < 1 ? 1 : length;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A draw from 58 to 79 gives a random digit, any other draw below 97 a random letter, and
        // a higher draw is the character itself, for example 100 giving 'd'.
        const int n = random.between(48, 122);
        if (n >= 58 && n <= 79)
            out += QChar(u'0' + random.between(0, 9));
        else if (n < 97)
            out += QChar(u'a' + random.between(0, 25));
        else
            out += QChar(n);
    }
    return out;
}

AccountRun::AccountRun(SearchHost &host, SearchAccount account, RunOptions options)
    : m_host(host), m_account(std::move(account)), m_options(options)
{
}

AccountRun::~AccountRun()
{
    // Stops and joins, so the thread never outlives the members run() uses.
    requestStop();
    wait(-1);
}

QString AccountRun::begin()
{
    if (!m_account.isValid())
        return Text::get(u"Module1.You_must_select_a_user_f");
    // One run per object: a second begin() must not start its thread again.
    if (state() != State::NotStarted)
        return QStringLiteral("This search has already run");
    // Failing to start the thread reports the same text as failing to connect.
    if (!start())
        return Text::get(u"Module1.Could_not_connect_to_dat");
    return QString();
}

void AccountRun::run()
{
    // On a failed open, work() does not run; the message stays readable through
    // notConnectedMessage() after the end.
    if (DbStatus st = AccountDb::openConnection(m_db, m_account.login); !st) {
        m_db.close();
        m_notConnected = Text::get(u"Module1.Could_not_connect_to_dat");
        notConnected(m_notConnected);
        return;
    }
    // A stop ends a statement's wait for a lock; after a lock failure the
    // statements fail at once, as they would wait for the same lock.
    m_db.setStopCheck([this] { return stopAsked() || lockFailed(); });
    // Only a positive time-out is set; a failure to set it is ignored.
    if (m_options.busyTimeoutMs > 0)
        (void)m_db.setBusyTimeout(m_options.busyTimeoutMs);
    work();
    // Statements first, then the connection: the file is closed by the thread
    // that used it, once the run is over.
    m_tx.reset();
    m_writer.reset();
    m_db.close();
}

void AccountRun::takeLastUpdated()
{
    m_lastupdated = Module1::sqlDateTime(m_options.clock->now());
}

void AccountRun::drawTxnid()
{
    m_txnid = randomString(*m_options.random, 32);
}

void AccountRun::beginWrites()
{
    // Repeated calls share the one open transaction.
    if (m_tx)
        return;
    m_tx.emplace(m_db);
    if (!m_tx->ok()) {
        // Busy beyond the time-out: the statements then commit one by one.
        showDatabaseError(m_tx->status().error());
        m_tx.reset();
    }
}

void AccountRun::commitWrites()
{
    if (!m_tx)
        return;
    // The transaction is dropped even after a failed commit, so the next beginWrites() opens a new
    // one.
    if (DbStatus st = m_tx->commit(); !st)
        showDatabaseError(st.error());
    m_tx.reset();
}

bool AccountRun::writeRow(const SqlParams &values, ProfileRowWriter::Tables tables)
{
    // Made on first write, on the run's thread, and reused for every later row.
    if (!m_writer)
        m_writer = std::make_unique<ProfileRowWriter>(m_db);
    if (DbStatus st = m_writer->write(values, tables); !st) {
        showDatabaseError(st.error());
        return false;
    }
    return true;
}

bool AccountRun::checked(const DbStatus &status)
{
    if (!status) {
        showDatabaseError(status.error());
        return false;
    }
    return true;
}

void AccountRun::showDatabaseError(const DbError &error)
{
    // After a stop, statements fail through the stop check, so their errors stay silent.
    if (stopAsked())
        return;
    // The first busy error sets the flag and is shown, and later busy errors return here. Once the
    // flag is set, the stop check makes later statements fail at once; errors other than busy
    // errors are always shown.
    if (error.isBusy() && m_lockFailed.exchange(true))
        return;
    m_host.showMessage(QStringLiteral("Database Error ") + QString::number(error.code()) +
                       QStringLiteral(" - ") + error.message());
}

ServiceReply AccountRun::perform(const QString &method, const QString &url, const QString &parameterText)
{
    return Request::perform(m_account.request, method, url, parameterText);
}

ServiceReply AccountRun::perform(MyCURL &transfer)
{
    return Request::perform(transfer);
}

namespace {

// "HTTP 404", with " - " and the service's message when the body holds one.
QString statusDetail(const ServiceReply &reply)
{
    const std::optional<QString> message = reply.serviceMessage();
    const QString status = QStringLiteral("HTTP %1").arg(reply.status);
    // For example, status 404 with the message "Not found" gives "HTTP 404 - Not found"; with no
    // message or an empty one, just "HTTP 404".
    return !message || message->isEmpty() ? status : status + QStringLiteral(" - ") + *message;
}

} // namespace

void AccountRun::showUnreadable(const ServiceReply &reply)
{
    // A 2xx body that could not be read is a reply problem; any other status is reported as a
    // refusal.
    if (reply.status >= 200 && reply.status <= 299)
        m_host.showMessage(Text::get(u"App.kReply_not_read"));
    else
        m_host.showMessage(Text::get(u"App.kRequest_refused").arg(statusDetail(reply)));
}

AccountRun::FailureStep AccountRun::serviceFailure(const ServiceReply &reply)
{
    const bool serverError = reply.status >= 500 && reply.status <= 599;
    // Any reply other than 5xx that passes through here breaks a series of server errors.
    if (!serverError)
        m_serverErrors = 0;
    if (reply.status != 401 && !serverError)
        return FailureStep::None;

    const QString detail = statusDetail(reply);
    if (reply.status == 401) {
        m_host.showMessage(QStringLiteral("Twitter refused the request: ") + detail);
        return FailureStep::End;
    }
    // With three tries: the first and second 5xx in a row pause and return Again; the third shows
    // the message, resets the count and returns End.
    if (++m_serverErrors >= serverErrorTries) {
        m_serverErrors = 0;
        m_host.showMessage(
            QStringLiteral("Twitter failed to answer %1 times in a row (").arg(serverErrorTries) + detail +
            QStringLiteral("); the run was stopped."));
        return FailureStep::End;
    }
    // sleepMs() returns false when a stop came during the pause.
    if (!sleepMs(m_options.clock->realSleepMs(serverErrorPauseSeconds * 1000)))
        return FailureStep::End;
    return FailureStep::Again;
}

qint64 AccountRun::nowSeconds() const
{
    return m_options.clock->now().toSecsSinceEpoch();
}

bool AccountRun::waitForReset(const RateLimit &limit, qint64 minimumSeconds,
                              const std::function<bool()> &stopped,
                              const std::function<void(const QString &)> &showText)
{
    // For example, a reset that has already passed gives a wait of 0, so a minimum of 60 makes it
    // 60 s.
    const qint64 seconds = std::max(limit.waitSeconds(nowSeconds()), minimumSeconds);
    showText(rateLimitWaitText(m_options.clock->now().addSecs(seconds)));
    return Request::waitForReset(
        seconds, [this](int ms) { return sleepMs(m_options.clock->realSleepMs(ms)); },
        [this, &stopped] { return stopped() || stopRequested(); });
}
