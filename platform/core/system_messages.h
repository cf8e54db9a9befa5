#pragma once
// The platform's message table: the text Windows gives for an error number (what FormatMessageA
// with FORMAT_MESSAGE_FROM_SYSTEM returns), for every number our layers produce.
#include "platform/core/win32_types.h"

#include <QString>

namespace win32 {

// The text for the number, ending in CR LF as the platform writes it; "" when there is none.
QString FormatMessageText(DWORD error);

} // namespace win32
