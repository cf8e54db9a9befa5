#pragma once
#include <QString>

namespace test {

// Copies a built program folder, without a settings file of its own, so the copy is a second,
// independent installation (files stay writable for the copy's owner).
void copyProgramFolder(const QString& from, const QString& to);

// Gives a folder what the program needs to start from it: a copy of the built live store that
// its owner may write, and an empty Language folder.
void fillProgramFolder(const QString& folder);

} // namespace test
