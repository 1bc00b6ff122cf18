#pragma once
#include "search/accountrun.h"

#include <memory>

class userthread;

// The account of `worker` (the window's current account) as a search runs
// for it, with requests signed by GetTwitterCURL; no worker gives "no current
// account". The run keeps the worker alive until it ends, also when the user
// switches to another account meanwhile.
//
// Thread: any.
SearchAccount searchAccountOf(const std::shared_ptr<userthread> &worker);
