#pragma once
// A multi-line text box with scroll bars, whose selection code can set (the traffic log
// selects the line it appended, which scrolls it into view). Its text breaks lines with CR LF,
// and positions count both characters, as the program's texts are written.
#include <QPlainTextEdit>

namespace ui {

class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    // Selects length characters from start (0-based, in Text()) and scrolls it into view.
    void select(int start, int length);
    int SelStart() const;
    int SelLength() const;

private:
    // Between positions in Text() and in the document, whose line breaks are one character.
    int toDocument(int position) const;
    int fromDocument(int position) const;
};

} // namespace ui
