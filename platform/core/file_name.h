#pragma once
// File names as the program builds them: folders joined with backslashes.
#include <QString>

// The file-system name of a file name whose backslashes separate folders.
QString LocalFileName(const QString& name);
