#pragma once
#include <QString>

// The folder the program's plug-ins are loaded from: "plugins" beside the
// program when it is there (the build folder and an install put the program and
// its "plugins" folder side by side), else "plugins" beside the program's
// folder (a test in build/tests). Every plug-in the program loads is found
// here.
//
// Thread: any, once the application object exists.
QString pluginFolder();
