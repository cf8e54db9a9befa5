// The host example of the README: the README shows the file word for word, and the program
// built from it reads a frame from the simulated balance on loopback.
#include "tests/support/controls_registration.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/source_tree.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using test::sourceText;

TEST(ReadFrameExample, TheReadmeShowsTheExampleAsItStands) {
    const QString example = sourceText(QStringLiteral("examples/read_frame.c"));
    ASSERT_FALSE(example.isEmpty());
    const QRegularExpression cBlock(QStringLiteral("\n```c\n(.*?)```\n"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch block = cBlock.match(sourceText(QStringLiteral("README.md")));
    ASSERT_TRUE(block.hasMatch()) << "README.md has no C code block";
    EXPECT_EQ(block.captured(1).toStdString(), example.toStdString());
}

TEST(ReadFrameExample, PrintsTheFrameTheSimulatedBalanceAnswers) {
    ASSERT_TRUE(test::registerBuiltControls());
    test::SimulatedBalance balance;
    ASSERT_NE(balance.port(), 0);
    QProcess host;
    host.start(QStringLiteral(READ_FRAME),
               {QStringLiteral("127.0.0.1"), QString::number(balance.port())});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    // The simulated balance's first reading with its default seed.
    EXPECT_EQ(host.readAllStandardOutput().toStdString(), "SI      99.9973 g\n");
}

} // namespace
