#pragma once
// What the program gives its account workers, for a worker a test makes
// without a program: an overview table and a shared state of its own. It
// must outlive the workers made with environment().
#include "account/overviewrow.h"
#include "worker/workerservices.h"

struct OwnWorkerState
{
    OverviewTable overview;
    SharedWorkerState shared;

    WorkerEnvironment environment()
    {
        WorkerEnvironment env;
        env.overview = &overview;
        env.shared = &shared;
        return env;
    }
};
