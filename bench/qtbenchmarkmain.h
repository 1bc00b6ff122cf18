#pragma once
#include <benchmark/benchmark.h>

#include <QCoreApplication>

// BENCHMARK_MAIN() with a Qt application of the class `App` around the run
// (offscreen unless a platform is named), for benchmarks whose code needs one
// (threads posting events, the fake service, the data folder, widgets).
#define PLUMORA_BENCHMARK_MAIN_WITH(App)                                                                     \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        App app(argc, argv);                                                                                 \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }                                                                                                        \
    int main(int, char **)

#define PLUMORA_QT_BENCHMARK_MAIN() PLUMORA_BENCHMARK_MAIN_WITH(QCoreApplication)
