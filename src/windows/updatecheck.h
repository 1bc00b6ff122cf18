#pragma once
#include <QString>
#include <QUrl>

// The update check, without a window: asks the maker's update server (the
// web-service host of Endpoints, https with verified certificates) for the
// newest build number and, when it is newer than the running build, for the
// change log.
//
// Without a host for the update server in this build (Endpoints::hosted)
// nothing is asked: the outcome is NoService.
//
// Only a 200 reply counts. A version request that reaches no server (no
// connection, time-out, a certificate that does not verify) or brings an
// empty body is an unreachable server; another status or a version text that
// does not begin with a number is a failed check. Both are "no update": the
// program never quits or offers anything on such a reply. A newer
// build is mandatory only when the change log itself arrived with a 200 reply
// and holds the word "mandatory" (any letter case); a change log that could
// not be read leaves the update optional, with an empty change log.
//
// Thread: run() on any thread but the GUI thread (it waits for the network);
// a stop of the calling worker thread aborts its transfers.
namespace UpdateCheck {

enum class Kind {
    NoService,   // this build has no update server: nothing asked, no update
    Unreachable, // the server did not answer (or sent nothing): treated as no update
    Failed,      // no usable answer: treated as no update
    Latest,      // the running build is the newest (or newer)
    Optional,    // a newer build, offered
    Mandatory,   // a newer build the change log marks as mandatory
};

struct Outcome
{
    Kind kind = Kind::Failed;
    QString version;   // the version reply's body exactly as received (the skipped-update key)
    QString changelog; // the change log's body (Optional, Mandatory)
};

constexpr int kTimeOutSeconds = 30;

Outcome run(int buildNumber);

// The number a version text begins with, when it begins with one (blanks
// before it allowed).
bool leadingBuild(const QString &version, double *number);

// The installer download of this platform on the update server.
QUrl installerUrl();

} // namespace UpdateCheck
