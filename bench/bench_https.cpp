// Fifty HTTPS transfers at once against a local TLS server: the wall time of
// the batch, the peak resident memory while it runs and the resident memory
// left once every transfer has ended (each against the figure before the
// batch), for the first batch of the process and for the last.
// - RefusedBySystemStore: every transfer verifies the server against the
//   system's certificates, which refuse its self-signed certificate after the
//   handshake; each transfer still does the whole set-up of a verified TLS
//   connection.
// - Trusted: the server's certificate is the one trusted certificate, so each
//   transfer also gets its reply.
// Run each in a process of its own (--benchmark_filter) for the first-batch
// figures.
#include "platform/certificatestore.h"
#include "platform/mycurl.h"
#include "support/fakeservice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTransfers = 50;

// A line of /proc/self/status ("VmRSS", "VmHWM") in KiB.
long statusKiB(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// Sets the peak resident size back to the present one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void runBatch(benchmark::State &state, const std::string &url)
{
    // The first batch of the process grows the heap; later batches reuse
    // what the first one freed, so both are shown.
    double firstPeakMiB = -1;
    double firstLeftMiB = 0;
    double peakMiB = 0;
    double leftMiB = 0;
    int failed = 0;
    for (auto _ : state) {
        const long before = statusKiB("VmRSS");
        resetPeak();
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        std::vector<int> results(kTransfers, -1);
        for (int i = 0; i < kTransfers; ++i)
            threads.emplace_back([&, i] {
                MyCURL t;
                t.setOptionURL(QString::fromStdString(url));
                results[size_t(i)] = t.Perform();
            });
        for (std::thread &t : threads)
            t.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakMiB = double(statusKiB("VmHWM") - before) / 1024.0;
        leftMiB = double(statusKiB("VmRSS") - before) / 1024.0;
        if (firstPeakMiB < 0) {
            firstPeakMiB = peakMiB;
            firstLeftMiB = leftMiB;
        }
        failed = 0;
        for (int r : results)
            failed += r != 0;
    }
    state.counters["first_peak_rss_MiB"] = firstPeakMiB;
    state.counters["first_rss_left_MiB"] = firstLeftMiB;
    state.counters["peak_rss_MiB"] = peakMiB;
    state.counters["rss_left_MiB"] = leftMiB;
    state.counters["failed"] = failed;
}

void BM_FiftyTransfersRefusedBySystemStore(benchmark::State &state)
{
    FakeService tls(FakeService::Scheme::Https);
    runBatch(state, tls.baseUrlStd() + "/1.1/help/configuration.json");
}
BENCHMARK(BM_FiftyTransfersRefusedBySystemStore)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_FiftyTransfersTrusted(benchmark::State &state)
{
    FakeService tls(FakeService::Scheme::Https);
    tls.on("GET", "/1.1/help/configuration.json", FakeReply::json("{}"));
    if (!CertificateStore::trustOnly(QByteArray::fromStdString(tls.certificatePem()))) {
        state.SkipWithError("the server's certificate could not be trusted");
        return;
    }
    runBatch(state, tls.baseUrlStd() + "/1.1/help/configuration.json");
    CertificateStore::reset();
}
BENCHMARK(BM_FiftyTransfersTrusted)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
