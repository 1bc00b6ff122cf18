/*
 * Checks prettyNameFromOsRelease on os-release text with double, single or no quotes, an escaped
 * quote and no PRETTY_NAME line. On Linux it also checks that getos() starts with the system's
 * pretty name and ends with the kernel version.
 */
#include "platform/osname.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace OsName;

TEST(OsName, OperatingSystemName)
{
    EXPECT_EQ(prettyNameFromOsRelease(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(prettyNameFromOsRelease("PRETTY_NAME='Single'\n"), "Single");
    EXPECT_EQ(prettyNameFromOsRelease("PRETTY_NAME=Bare\n"), "Bare");
    EXPECT_EQ(prettyNameFromOsRelease("PRETTY_NAME=\"Say \\\"hi\\\"\"\n"), "Say \"hi\"");
    // Without a PRETTY_NAME line the result is empty text.
    EXPECT_EQ(prettyNameFromOsRelease("NAME=x\n"), "");
#if defined(Q_OS_LINUX)
    const QString os = getos();
    EXPECT_TRUE(os.endsWith(" " + QSysInfo::kernelVersion())) << os.toStdString();
    QFile release("/etc/os-release");
    if (release.open(QIODevice::ReadOnly)) {
        const QString pretty = prettyNameFromOsRelease(release.readAll());
        if (!pretty.isEmpty()) {
            EXPECT_TRUE(os.startsWith(pretty + " ")) << os.toStdString();
        }
    }
#endif
}
