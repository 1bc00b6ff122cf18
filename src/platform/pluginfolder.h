#pragma once
#include <QString>

// The folder the program's plug-ins are loaded from: "plugins" beside the
// program when it is there (an installed layout), else "plugins" beside the
// program's folder (the build puts the program in build/src and the plug-ins
// in build/plugins). Every plug-in the program loads is found here.
//
// Thread: any, once the application object exists.
QString pluginFolder();
