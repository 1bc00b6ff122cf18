#pragma once
#include "lists/userlistview.h"
#include "qtbenchmarkmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

// Fills `list` through `reader` and waits for the end of the load. Returns
// the longest step the GUI thread took meanwhile (each batch of rows that
// reaches the list is one step), in milliseconds.
inline double fillMeasuringGuiSteps(UserListView &list, UserListView::Reader reader)
{
    double longestMs = 0;
    QElapsedTimer gap;
    QEventLoop loop;
    QObject::connect(&list, &UserListView::loadFinished, &loop, &QEventLoop::quit);
    list.load(std::move(reader));
    // A zero-interval timer fires between every two events the GUI thread
    // handles: the gap between two firings is the step in between.
    QTimer probe;
    probe.setInterval(0);
    gap.start();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestMs = std::max(longestMs, double(gap.nsecsElapsed()) / 1e6);
        gap.restart();
    });
    probe.start();
    loop.exec();
    probe.stop();
    return longestMs;
}

// The benchmarks that show a list run in a widgets application.
#define PLUMORA_WIDGETS_BENCHMARK_MAIN() PLUMORA_BENCHMARK_MAIN_WITH(QApplication)
