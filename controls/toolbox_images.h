#pragma once
#include <span>

namespace portlynx {

inline constexpr int kCommBitmap = 30000;
inline constexpr int kCommInfoBitmap = 30001;

// The BMP file of the image with the resource identifier; empty for an unknown one.
std::span<const unsigned char> toolboxImage(int id);

} // namespace portlynx
