// Runs the tests inside a Qt application on the offscreen platform, with a configuration folder
// of their own, so no test reads or writes the user's settings or registry, and with an empty
// system folder for the default mapping of serial ports, so no test opens the machine's ttys.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QTemporaryDir systemRoot;
    qputenv("PORTLYNX_SYSTEM_ROOT", systemRoot.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
