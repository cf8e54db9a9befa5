#pragma once
// The main window's 25 toolbar pictures, drawn at 16 x 16 pixels.
namespace ui {
class ImageList;
}

// Adds the pictures in their order; the last two carry the keys "disconnected" and "connected".
void AddGlownaImages(ui::ImageList& images);
