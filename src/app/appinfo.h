#pragma once
#include <QString>

// The program's build number (the last part of the version the window title
// and error reports show). The build sets PLUMORA_BUILD_NUMBER; a build that
// does not counts as build 1.
int appBuildNumber();

// "Plumora 4.0." followed by the build number.
QString mainWindowTitle(int buildNumber);
