#pragma once
// The line end of the balance's frames, the program's files and its multi-line texts.
#include <QLatin1String>

inline constexpr QLatin1String kCrLf("\r\n");
