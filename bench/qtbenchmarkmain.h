#pragma once
#include <benchmark/benchmark.h>

#include <QCoreApplication>

// BENCHMARK_MAIN() with a Qt application around the run, for benchmarks whose
// code needs one (threads posting events, the fake service, the data folder).
#define PLUMORA_QT_BENCHMARK_MAIN()                                                                          \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QCoreApplication app(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }                                                                                                        \
    int main(int, char **)
