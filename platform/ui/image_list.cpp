/*
 * Keeps pictures in the order they were added under numbers from 1, each the vector position plus
 * one, and reports a repeated key, a bad number or an unknown key through rt::raise.
 */
#include "platform/ui/image_list.h"

#include "platform/core/runtime_error.h"

namespace ui {

int ImageList::Add(const QIcon& picture, const QString& key) {
    if (!key.isEmpty() && std::any_of(m_images.begin(), m_images.end(),
                                      [&](const Image& image) { return image.key == key; }))
        rt::raise(rt::kKeyAlreadyInCollection);
    // Pictures without a key skip the duplicate check, so several may be stored.
    m_images.push_back({picture, key});
    return Count();
}

QIcon ImageList::Picture(int index) const {
    if (index < 1 || index > Count())
        rt::raise(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return m_images[index - 1].picture;
}

int ImageList::Index(const QString& key) const {
    for (int i = 0; i < Count(); ++i)
        if (m_images[i].key == key)
            return i + 1;
    rt::raise(kElementNotFound, QStringLiteral("Element not found"));
}

} // namespace ui
