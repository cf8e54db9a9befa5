#pragma once
// Settings that name a file of a fixed folder take a bare file name only, so a hand-edited
// setting cannot reach a file outside that folder.
#include <QString>

// A file name without any folder: not empty, no "/", "\" or ":", no control character, and not
// "." or "..".
bool IsBareFileName(const QString& name);
