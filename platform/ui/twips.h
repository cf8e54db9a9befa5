#pragma once
// Sizes and positions of the program's windows are given in twips: 1440 to the inch, so 15 to a
// pixel at 96 dots per inch. The layer converts at that fixed ratio.
class QWidget;

namespace ui {

inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}
constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A control's place in its container, in twips; an empty one leaves the control where it is.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width == 0 && height == 0 && left == 0 && top == 0; }
};

// Moves and sizes a control inside its container.
void Move(QWidget* control, const TwipsRect& place);

} // namespace ui
