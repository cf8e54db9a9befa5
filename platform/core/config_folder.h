#pragma once
#include <QString>

namespace rt {

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when that is not set.
QString UserConfigFolder();

} // namespace rt
