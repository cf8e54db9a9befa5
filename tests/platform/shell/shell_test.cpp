/*
 * Checks that programs are started with their arguments as a list, so that a file name stays one
 * argument. The first test really starts a program; the second swaps in a recording backend and
 * compares the calls it noted.
 */
#include "platform/shell/shell.h"

#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Shell, AFileNameReachesTheProgramAsOneArgumentWhateverItHolds) {
    test::TempFolder folder;
    // A name that a command interpreter would split and run as a second command.
    const QString name = folder.filePath("raport 1; touch zle.txt");
    ASSERT_TRUE(shell::StartProgram("touch", {name}));
    // The started program runs on its own, so its file may appear only after the call returns.
    EXPECT_TRUE(test::waitUntil([&] { return QFileInfo::exists(name); }));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("zle.txt")));
}

TEST(Shell, TheViewerAndTheBrowserAreTheDesktopOpenerWithOneArgument) {
    auto previous = shell::setBackend(std::make_unique<shell::RecordingShell>());
    ASSERT_TRUE(shell::OpenTextViewer("/tmp/eksport 1.csv"));
    ASSERT_TRUE(shell::OpenBrowser("http://example.com/waga"));
    // The pointer is good only until the previous backend is put back below.
    const auto* recording = static_cast<shell::RecordingShell*>(&shell::backend());
    using Started = shell::RecordingShell::Started;
    EXPECT_EQ(recording->started(),
              std::vector<Started>({{"xdg-open", {"/tmp/eksport 1.csv"}},
                                    {"xdg-open", {"http://example.com/waga"}}}));
    shell::setBackend(std::move(previous));
}

} // namespace
