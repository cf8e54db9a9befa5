#pragma once
// The animation control of the common controls: opens a clip from a file and plays it in a loop
// from the moment it is opened. A file that is missing or holds no clip the toolkit can play
// fails the open with "File not found" (53) or "Invalid property value" (380), and the control
// stays empty.
#include <QLabel>

class QMovie;

namespace ui {

class Animation : public QLabel {
    Q_OBJECT
public:
    explicit Animation(QWidget* parent = nullptr);

    void Open(const QString& path);
    void Close();
    // The clip is playing.
    bool playing() const;

private:
    QMovie* m_movie = nullptr;
};

} // namespace ui
