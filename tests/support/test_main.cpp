// Entry point of every test executable: a QApplication on the offscreen
// platform with a fixed locale, then GoogleTest. No message box ever opens:
// messages that no test records are recorded here and dropped.
#include "support/messagerecorder.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QStringList unrecorded;
    MessageRecorder recorder(unrecorded);
    recorder.dismissAtOnce = false; // as a box the user leaves open
    return RUN_ALL_TESTS();
}
