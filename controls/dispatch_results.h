#pragma once
// The results and event arguments the controls hand to their host, as new variants.
#include "platform/automation/automation.h"

#include <QString>

#include <cstdint>

namespace portlynx {

VARIANT longValue(std::int32_t value);
VARIANT shortValue(std::int16_t value);
// An automation Boolean: True -1, False 0.
VARIANT boolValue(bool value);
VARIANT textValue(const QString& value);

// Hands the value to the caller's result, or clears it when the caller wants none.
void setResult(VARIANT* result, VARIANT value);

} // namespace portlynx
