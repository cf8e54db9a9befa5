#pragma once
// The bit routines that split the flag word of a device control block.
#include "controls/port_records.h"

#include <cstdint>

namespace portlynx {

bool IsBitSet(std::int32_t value, std::int32_t mask);
// value Or mask when state is true, value And Not mask otherwise.
std::int32_t SetBits(std::int32_t value, std::int32_t mask, bool state);
DCB_fBitFields DecodeDCBFlags(std::int32_t word);

} // namespace portlynx
