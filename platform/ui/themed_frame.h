#pragma once
// The themed frame of the outside control library: a frame with a flat, tinted title; caption,
// position and visibility as the frame has them.
#include "platform/ui/frame.h"

namespace ui {

class ThemedFrame : public Frame {
    Q_OBJECT
public:
    explicit ThemedFrame(QWidget* parent = nullptr) : Frame(parent) { setFlat(true); }
};

} // namespace ui
