/*
 * Gives the build number set by PLUMORA_BUILD_NUMBER, or 1 when the build sets none, and the
 * window title made from it.
 */
#include "app/appinfo.h"

#ifndef PLUMORA_BUILD_NUMBER
#define PLUMORA_BUILD_NUMBER 1
#endif

int appBuildNumber()
{
    return PLUMORA_BUILD_NUMBER;
}

QString mainWindowTitle(int buildNumber)
{
    return QStringLiteral("Plumora 4.0.") + QString::number(buildNumber);
}
