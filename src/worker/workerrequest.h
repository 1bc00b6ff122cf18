#pragma once

// What the window, the queue worker and the pages ask of an account worker.
// userthread::request() is the one way to ask (AccountSession::request()
// hands its requests on to it): it sets the request's flag and wakes the
// worker, which serves the flag on its own thread and clears it.
enum class WorkerRequest {
    Login,         // manuallogin: turn on and log in
    LoadLists,     // manualloadlists: download the follower and friend lists;
                   // drops every other manual request still pending first
    ManualDMs,     // manualDMs: send the manual messages; drops every other
                   // manual request still pending first
    StopManualDMs, // clears manualDMs: a running batch ends after its message
    Overview,      // refresh the overview row on the worker's own connection,
                   // keeping its status text; served at the next pause or pass
                   // without cutting that pause short
    Delays,        // draw the countdown targets again from the saved delays;
                   // served like Overview
    PurgeProfiles, // delete the stored profiles that nothing references, if
                   // the start left that for later; served like Overview
    OpenAgain,     // a worker whose file could not be opened at its start
                   // tries it again (another connection has just opened it)
                   // and starts as usual when it opens; ignored by a worker
                   // whose file is open
};
