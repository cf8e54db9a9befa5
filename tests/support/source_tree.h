#pragma once
// The project's source tree, as the build gave it to the tests.
#include <QString>

namespace test {

QString sourceFolder();

// The text of a file of the tree, by its path inside it; empty when it cannot be read.
QString sourceText(const QString& path);

} // namespace test
