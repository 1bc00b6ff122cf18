// Signing an API request: the base string, the HMAC and the header, for a
// short request and for a users/lookup of 100 comma-joined ids.
#include "service/oauth.h"
#include "service/percentencoding.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Fixed consumer credentials shared by every signing benchmark, so each run signs with the same
// key material.
const ConsumerCredentials kConsumer{QStringLiteral("xvz1evFS4wEEPTGEFPHBog"),
                                    QStringLiteral("kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw")};

void signRequest(benchmark::State &state, const QString &method, const QString &params)
{
    // A fixed nonce value, so every iteration signs identical input and the loop times only the
    // base string, HMAC and header; nonce generation is timed separately by BM_Nonce.
    const OAuth::Nonce nonce{QStringLiteral("kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"),
                             QStringLiteral("1318622958")};
    for (auto _ : state) {
        OAuth::SignedRequest r = OAuth::signApiRequest(
            method, QStringLiteral("https://api.twitter.com/1.1/users/lookup.json"), params, kConsumer,
            QStringLiteral("370773112-token"), QStringLiteral("secret"), nonce);
        // Keeps the signed request alive as an observable result so the signing call cannot be
        // dropped as unused.
        benchmark::DoNotOptimize(r);
    }
}

void BM_SignStatusUpdate(benchmark::State &state)
{
    // The status text is percent-encoded once here, outside the timed loop.
    signRequest(state, QStringLiteral("POST"),
                QStringLiteral("status=") + PercentEncoding::oauthencode(QStringLiteral(
                                                "Hello Ladies + Gentlemen, a signed OAuth request!")));
}
BENCHMARK(BM_SignStatusUpdate);

void BM_SignLookupOf100Ids(benchmark::State &state)
{
    QStringList ids;
    // Ids 1000000000000000000 through 1000000000000000099, each 19 digits; joined with 99 commas
    // they give a 1,999-character value before encoding.
    for (int i = 0; i < 100; ++i)
        ids.append(QString::number(1000000000000000000LL + i));
    signRequest(state, QStringLiteral("POST"),
                QStringLiteral("user_id=") + PercentEncoding::oauthencode(ids.join(u',')));
}
BENCHMARK(BM_SignLookupOf100Ids);

void BM_Nonce(benchmark::State &state)
{
    // Times only the random-string generation that signRequest skips by using a fixed nonce.
    for (auto _ : state)
        benchmark::DoNotOptimize(OAuth::RandomString(32));
}
BENCHMARK(BM_Nonce);

} // namespace

BENCHMARK_MAIN();
