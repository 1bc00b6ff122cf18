#pragma once
// Start and Stop of the manual direct-message run on the Send Direct
// Messages page, apart from its widgets.
//
// Start never waits: it hands the run's fields to the shown account's run
// state (ManualDmState), sets the run's request and wakes the worker. A worker
// that is not running cannot take the request; that is reported instead of a
// run that never starts. The wake cuts short only the worker's idle wait and
// the run's own pause between messages.
//
// Thread: GUI thread only.
#include <QString>

#include <functional>

class ManualDmState;

namespace ManualRun {

enum class Started {
    Yes,
    TooMany,          // more than 250 asked for: "Error:  You cannot send more than 250 DMs per day"
    NotLoggedIn,      // Module1.You_must_be_logged_in_to
    WorkerNotRunning, // the request was not taken
};

struct Fields
{
    QString wanted;   // the count field
    QString pauseMin; // the delay fields, in seconds
    QString pauseMax;
};

// Checks, fills `run` (count back to "0") and calls `request` (sets the flag
// and wakes the worker; false when it is not running). `run` is the shown
// account's; null when none is shown (never logged in).
Started start(ManualDmState *run, const Fields &fields, bool loggedIn, const std::function<bool()> &request);

// The message of a run that did not start; empty for Yes.
QString message(Started started);

} // namespace ManualRun
