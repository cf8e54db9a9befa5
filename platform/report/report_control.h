#pragma once
// The controls of a banded report: labels with a caption, text boxes bound to a field of the
// row source with a format pattern, lines and rounded rectangles. Places are in twips inside
// their band; every text is Arial.
#include <QString>

namespace report {

enum class ControlKind { Label, TextBox, Line, Shape };
enum class Alignment { Left, Right, Center };

struct ReportFont {
    double size = 8.25; // points
    bool bold = false;
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Labels: the text shown; "%p" and "%P" stand for the page number and the number of pages.
    QString caption;
    // Text boxes: the field shown and its format pattern ("" writes the value as stored).
    QString dataField;
    QString dataFormat;
    Alignment alignment = Alignment::Left;
    ReportFont font;
    // An opaque control paints its background white over what lies beneath it.
    bool opaque = false;
    // A text box that grows downwards, and makes its band taller, to show a longer text.
    bool canGrow = false;

    bool hasCaption() const { return kind == ControlKind::Label; }
};

} // namespace report
