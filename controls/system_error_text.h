#pragma once
// The platform message table's text for an error number, trimmed and on one line.
#include <QString>

#include <cstdint>

namespace portlynx {

// "" when the table has no text for the number.
QString GetSystemErrorText(std::int32_t number);

} // namespace portlynx
