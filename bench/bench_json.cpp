// Parsing speed of the replies the program reads most: a page of 5,000 ids and
// a page of 100 user objects, each parsed and walked.
#include "platform/jsonnode.h"
#include "support/tempdatadir.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// Builds one page of 5,000 ascending ids, each 7919 above the one before, starting at
// 1149867886946783232; the id for i = 2 is 1149867886946799070. The cursor fields follow the
// array.
QByteArray idsPage()
{
    QByteArray page = "{\"ids\":[";
    for (int i = 0; i < 5000; ++i) {
        // Puts a comma before every id except the first, which keeps the array valid JSON.
        if (i)
            page += ',';
        page += QByteArray::number(Q_INT64_C(1149867886946783232) + i * 7919);
    }
    page +=
        "],\"next_cursor\":0,\"next_cursor_str\":\"0\",\"previous_cursor\":0,\"previous_cursor_str\":\"0\"}";
    return page;
}

QByteArray usersPage()
{
    QByteArray user;
    QFile f(fixturesDir() + "/service-replies/users-show.body");
    // Uses the fixture body only when the fixtures folder is set and the file opens. Otherwise it
    // uses the built-in user object.
    if (!fixturesDir().isEmpty() && f.open(QIODevice::ReadOnly))
        user = f.readAll().trimmed();
    else
        user =
            R"({"id":1072250532645998596,"id_str":"1072250532645998596","name":"Name \u2019s",)"
            R"("screen_name":"someone","url":"https:\/\/t.co\/x","protected":false,"followers_count":1,)"
            R"("created_at":"Mon Dec 10 22:03:43 +0000 2018","status":{"text":"hi \u003c3","id_str":"1"}})";
    // Repeats that one user 100 times in a JSON array.
    QByteArray page = "[";
    for (int i = 0; i < 100; ++i) {
        if (i)
            page += ',';
        page += user;
    }
    page += ']';
    return page;
}

void BM_ParseIdsPage(benchmark::State &state)
{
    const QByteArray page = idsPage();
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(page);
        qint64 sum = 0;
        // Summing the ids makes each value convert as well as parse. DoNotOptimize keeps the sum
        // alive.
        for (JsonNode id : doc.root().value("ids").children())
            sum += id.toInt64();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_ParseIdsPage);

void BM_ParseUsersPage(benchmark::State &state)
{
    const QByteArray page = usersPage();
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(page);
        qsizetype chars = 0;
        // Reads four fields of each user, so the timed work covers lookups and not only the parse.
        for (JsonNode user : doc.root().children()) {
            chars += user.value("id_str").Text().size();
            chars += user.value("screen_name").toString().size();
            chars += user.value("name").toString().size();
            chars += user.value("protected").toBool() ? 1 : 0;
        }
        benchmark::DoNotOptimize(chars);
    }
    // Reporting iterations times page size lets the result show as throughput.
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_ParseUsersPage);

} // namespace

BENCHMARK_MAIN();
