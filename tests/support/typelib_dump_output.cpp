/*
 * Registers the built control library, then runs the typelib-dump tool and splits its output into
 * lines, leaving out blank ones.
 */
#include "tests/support/typelib_dump_output.h"

#include "tests/support/controls_registration.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace test {

QStringList typelibDumpLines() {
    if (!registerBuiltControls()) {
        ADD_FAILURE() << "the built control library did not register";
        return {};
    }
    QProcess tool;
    tool.start(QStringLiteral(TYPELIB_DUMP), {});
    // The exit code counts only once the tool has finished, so the wait is tested first.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "typelib-dump failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace test
