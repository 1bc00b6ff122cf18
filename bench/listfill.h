#pragma once
#include "benchsupport.h"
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
    bool finished = false;
    QObject::connect(&list, &UserListView::loadFinished, &list, [&finished] { finished = true; });
    return Bench::guiGapUntil([&] { list.load(std::move(reader)); }, [&finished] { return finished; });
}

// The benchmarks that show a list run in a widgets application.
#define PLUMORA_WIDGETS_BENCHMARK_MAIN() PLUMORA_BENCHMARK_MAIN_WITH(QApplication)
