#pragma once
#include "worker/workerhandle.h"

class QDialog;
class TaskList;
class QWidget;

// The authorization window for an account whose request token the worker
// obtained: frmoauth (embedded browser) or frmoauth1 (system browser), made,
// loaded (loadoauth) and ready to be shown. The embedded browser is asked for
// with `embedded`; frmoauth1 stands in when its plug-in is missing. Fits frmmain::AuthWindowFactory.
// The PIN exchange runs in `tasks` (the main window's list) when given.
//
// Thread: GUI thread only.
QDialog *makeAuthWindow(bool embedded, WorkerHandle account, QWidget *parent = nullptr,
                        TaskList *tasks = nullptr);
