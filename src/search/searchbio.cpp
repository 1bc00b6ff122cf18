#include "search/searchbio.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/percentencoding.h"
#include "text/catalogue.h"

namespace {

void appendKey(QString &query, const char *key, const QString &value)
{
    if (!value.isEmpty())
        query += u'&' + QLatin1String(key) + u'=' + PercentEncoding::urlComponentEncode(value);
}

// A count field is sent when its number is above 0; the text itself is sent.
void appendCount(QString &query, const char *key, const QString &field)
{
    const QString text = field.trimmed();
    if (text.toLongLong() > 0)
        appendKey(query, key, text);
}

} // namespace

searchbio::searchbio(SearchHost &host, SearchAccount account, BioCriteria criteria, RunOptions options)
    : SearchRun(SearchKind::Bio, host, std::move(account), options), m_criteria(std::move(criteria))
{
}

searchbio::~searchbio()
{
    requestStop();
    wait(-1);
}

QString searchbio::queryText(const BioCriteria &c)
{
    QString query;
    appendKey(query, "keywords", c.keywords.trimmed());
    appendKey(query, "location", c.location.trimmed());
    appendCount(query, "minfollowers", c.minfollowers);
    appendCount(query, "maxfollowers", c.maxfollowers);
    appendCount(query, "minfollowing", c.minfollowing);
    appendCount(query, "maxfollowing", c.maxfollowing);
    appendCount(query, "minupdates", c.minupdates);
    appendCount(query, "maxupdates", c.maxupdates);
    appendKey(query, "defimage", c.defimage);
    appendKey(query, "hasurl", c.hasurl);
    appendKey(query, "lang", c.lang);
    return query;
}

std::optional<SqlParams> searchbio::rowOf(const QString &record, const QString &lastupdated,
                                          const QString &txnid)
{
    const QStringList f = record.split(u'|');
    if (f.size() < 17 || !ProfileRows::isDigits(f[0]) || !ProfileRows::isDigits(f[11]) ||
        !ProfileRows::isDigits(f[12]) || !ProfileRows::isDigits(f[13]))
        return std::nullopt;
    // Columns: id, screenname, name, imageurl, joined, url, lang, location,
    // description, followers, friends, updates, listed, protect, verified,
    // lasttweet, lasttweetdate, lastupdated, txnid.
    return SqlParams{f[0].toLongLong(),
                     f[1],
                     f[2],
                     f[3],
                     f[10],
                     f[7],
                     f[6],
                     f[5],
                     f[9],
                     f[11].toLongLong(),
                     f[12].toLongLong(),
                     f[13].toLongLong(),
                     0,
                     0,
                     0,
                     f[15],
                     f[16],
                     lastupdated,
                     txnid};
}

void searchbio::work()
{
    showStarted();
    setStatus(QString());

    // A run that cannot start says why and leaves the results shown as they are.
    const auto endSaying = [this](const char16_t *key) {
        host().setStartEnabled(kind(), true);
        host().setBusyVisible(kind(), false);
        host().showMessage(Text::get(key));
    };
    const QString query = queryText(m_criteria);
    if (query.isEmpty()) {
        endSaying(u"Module1.The_search_query_was_emp");
        return;
    }
    if (!Endpoints::hosted(Endpoints::get().profileSearch)) {
        endSaying(u"App.kNo_such_service");
        return;
    }
    host().clearSearchResults();
    checked(Profiles::clearSearchResults(db()));
    setStatus(Text::get(u"Module1.Searching_for_users_with") + m_criteria.keywords.trimmed() + u':' +
              m_criteria.location.trimmed() + u' ' + Text::get(u"Module1.Please_wait"));

    MyCURL transfer;
    transfer.setOptionURL(Endpoints::get().profileSearch + QStringLiteral("/search.php?s=1") + query);
    transfer.setOptionTimeOut(60);
    const ServiceReply reply = perform(transfer);
    if (reply.transferFailed() && !stopRequested())
        host().showMessage(QStringLiteral("Could not connect to the profile search service: ") +
                           reply.errorText);
    const QString body = QString::fromUtf8(reply.body);
    host().showRawReply(body);

    takeLastUpdated();
    drawTxnid();
    beginWrites();
    bool anyRecord = false;
    for (const QString &record : body.split(QStringLiteral("!|!"))) {
        if (const std::optional<SqlParams> row = rowOf(record, lastupdated(), txnid())) {
            anyRecord = true;
            writeRow(*row, ProfileRowWriter::Tables::UserinfoAndTempsearch);
        }
    }
    commitWrites();
    // A refusal, or a body of which not one record reads (an error page, a
    // garbled reply), is said; an empty body is a search that found no one.
    if (!reply.transferFailed() && !stopRequested() &&
        ((reply.status < 200 || reply.status > 299) || (!anyRecord && !body.trimmed().isEmpty())))
        showUnreadable(reply);

    if (stopNow()) {
        // The rows stay for the user to load, but never users already acted
        // on or blacklisted ones.
        purgeResults();
        host().setBusyVisible(kind(), false);
        host().setStartEnabled(kind(), true);
        setStatus(Text::get(u"Module1.Search_was_stopped_by_th"));
        return;
    }
    finish(false);
}
