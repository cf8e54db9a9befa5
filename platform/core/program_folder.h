#pragma once
#include <QString>

// The folder of the running executable, without a trailing separator except at the root.
QString ProgramFolder();
