#pragma once
// A multi-line text box with scroll bars, whose selection code can set (the traffic log
// selects the line it appended, which scrolls it into view).
#include <QPlainTextEdit>

namespace ui {

class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    // Selects length characters from start (0-based) and scrolls the selection into view.
    void select(int start, int length);
    int SelStart() const;
    int SelLength() const;
};

} // namespace ui
