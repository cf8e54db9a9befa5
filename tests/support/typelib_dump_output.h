#pragma once
// What typelib-dump prints for the built control library, registered in the test's own registry.
#include <QStringList>

namespace test {

// The lines of typelib-dump's output for the library Quorvel_2; empty when the library could not
// be registered or the tool failed (the reason is reported as a test failure).
QStringList typelibDumpLines();

} // namespace test
