#pragma once
// The mouse pointer of the whole program: default 0, hourglass 11, arrow with hourglass 13.
namespace ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;
inline constexpr int vbArrowHourglass = 13;

int MousePointer();
// Fails with "Invalid property value" (380) for a pointer the program has no use for.
void setMousePointer(int pointer);

} // namespace ui
