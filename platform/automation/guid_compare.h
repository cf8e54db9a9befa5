#pragma once
// Equality of GUIDs for C++ code.
#include "platform/automation/automation.h"

#include <cstring>

inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
