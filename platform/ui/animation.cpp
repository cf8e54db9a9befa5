/*
 * Shows one movie file at a time in a label. Opening closes the current clip first, so a failed
 * open leaves nothing playing.
 */
#include "platform/ui/animation.h"

#include "platform/core/runtime_error.h"

#include <QFileInfo>
#include <QMovie>

namespace ui {

Animation::Animation(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void Animation::Open(const QString& path) {
    Close();
    if (!QFileInfo(path).isFile())
        rt::raise(rt::kFileNotFound);
    auto* movie = new QMovie(path, {}, this);
    if (!movie->isValid()) {
        delete movie;
        rt::raise(rt::kInvalidPropertyValue);
    }
    // Stored only once valid, so m_movie is either null or a playable clip.
    m_movie = movie;
    setMovie(m_movie);
    m_movie->start();
}

void Animation::Close() {
    if (m_movie == nullptr)
        return;
    m_movie->stop();
    // The label lets go of the movie before it is deleted.
    setMovie(nullptr);
    delete m_movie;
    m_movie = nullptr;
}

bool Animation::playing() const {
    return m_movie != nullptr && m_movie->state() == QMovie::Running;
}

} // namespace ui
