#pragma once
// A control that shows a caption of its own (labels, frames, buttons, check boxes, menu items).
// Translation walks a window's controls and changes only those that have one.
#include <QString>

namespace ui {

class Captioned {
public:
    virtual ~Captioned() = default;
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
};

// The caption as a label shows it: "&" marks the access key and is not drawn, "&&" draws one "&".
QString withoutAccessMarker(const QString& caption);

} // namespace ui
