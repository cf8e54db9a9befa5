// The README's commands put serial port links where the program looks for them: each device
// folder a command names, expanded by the shell, is the serial layer's own device folder under
// every setting of PORTLYNX_DEVICES, XDG_CONFIG_HOME and HOME; and the README names the
// configuration folder only through XDG_CONFIG_HOME.
#include "platform/serial/port_names.h"

#include "tests/support/source_tree.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString readme() {
    return test::sourceText(QStringLiteral("README.md"));
}

// The device folders the README's commands name, as written for the shell: the quoted
// expansions in code lines that lead to the device folder, without a link's own name.
QStringList deviceFolderExpressions(const QString& text, int* linesNamingTheFolder) {
    QStringList expressions;
    *linesNamingTheFolder = 0;
    for (const QString& line : text.split('\n')) {
        if (!line.startsWith("    ") || !line.contains("Portlynx/devices"))
            continue;
        ++*linesNamingTheFolder;
        const QString quoted =
            QRegularExpression(R"x("(\$\{PORTLYNX_DEVICES:-[^"]*/Portlynx/devices\})(/com\d+)?")x")
                .match(line)
                .captured(1);
        if (!quoted.isEmpty())
            expressions << quoted;
    }
    return expressions;
}

// The expression as bash expands it with the environment's variables.
QString expanded(const QString& expression) {
    QProcess shell;
    shell.start("bash", {"-c", "printf %s \"" + expression + "\""});
    return shell.waitForFinished(10000) ? QString::fromUtf8(shell.readAllStandardOutput())
                                        : QString();
}

void setOrUnset(const char* name, const char* value) {
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

// The case sets the process's environment for itself; CTest runs each case in a process of its
// own.
TEST(ReadmePaths, EveryDeviceFolderACommandNamesIsTheOneTheSerialLayerUses) {
    int linesNamingTheFolder = 0;
    const QStringList expressions = deviceFolderExpressions(readme(), &linesNamingTheFolder);
    ASSERT_GE(linesNamingTheFolder, 2);
    EXPECT_EQ(expressions.size(), linesNamingTheFolder)
        << "a command names the device folder without PORTLYNX_DEVICES and XDG_CONFIG_HOME";

    const struct {
        const char* devices;
        const char* configHome;
    } settings[] = {
        {"/tmp/own-devices", "/tmp/own-config"},
        {nullptr, "/tmp/own-config"},
        {nullptr, nullptr},
        {"", ""},
    };
    for (const auto& setting : settings) {
        setOrUnset("PORTLYNX_DEVICES", setting.devices);
        setOrUnset("XDG_CONFIG_HOME", setting.configHome);
        ::setenv("HOME", "/tmp/own-home", 1);
        for (const QString& expression : expressions)
            EXPECT_EQ(expanded(expression).toStdString(), serial::deviceFolder())
                << expression.toStdString() << " with PORTLYNX_DEVICES="
                << (setting.devices != nullptr ? setting.devices : "(unset)") << " XDG_CONFIG_HOME="
                << (setting.configHome != nullptr ? setting.configHome : "(unset)");
    }
}

TEST(ReadmePaths, NamesTheConfigurationFolderOnlyThroughXdgConfigHome) {
    QString text = readme();
    ASSERT_FALSE(text.isEmpty());
    text.remove("${XDG_CONFIG_HOME:-$HOME/.config}");
    for (const char* path : {"~/.config", "$HOME/.config"})
        EXPECT_FALSE(text.contains(path)) << path;
}

} // namespace
