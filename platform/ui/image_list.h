#pragma once
// An image list: pictures of one size, each with an optional key, numbered from 1.
#include <QIcon>
#include <QObject>
#include <QSize>

#include <vector>

namespace ui {

// Errors of the collections of pictures and buttons.
inline constexpr int kIndexOutOfBounds = 35600;
inline constexpr int kElementNotFound = 35601;

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}

    QSize ImageSize() const { return m_size; }
    void setImageSize(const QSize& size) { m_size = size; }
    // Adds a picture at the end; tells its index.
    int Add(const QIcon& picture, const QString& key = {});
    int Count() const { return static_cast<int>(m_images.size()); }
    // The picture with the index (from 1); fails with "Index out of bounds" (35600) otherwise.
    QIcon Picture(int index) const;
    // The index of the picture with the key (exact letter case); fails with "Element not
    // found" (35601) for a key no picture has.
    int Index(const QString& key) const;

private:
    struct Image {
        QIcon picture;
        QString key;
    };
    std::vector<Image> m_images;
    QSize m_size{16, 16};
};

} // namespace ui
