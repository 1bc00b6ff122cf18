#include "platform/pluginfolder.h"

#include <QDir>
#include <gtest/gtest.h>

// The tests run from build/tests, as the program runs from build/src: the
// lookup finds the build's plug-in folder beside it.
TEST(PluginFolder, FindsTheBuildsPluginFolderBesideTheProgramsFolder)
{
    EXPECT_EQ(QDir(pluginFolder()).canonicalPath(), QDir(QStringLiteral(PLUMORA_PLUGIN_DIR)).canonicalPath());
}
