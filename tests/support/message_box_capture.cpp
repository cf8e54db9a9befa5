/*
 * Hands the control library a plain function with this object's address as context, so each box
 * shown overwrites the style, title and text kept here.
 */
#include "tests/support/message_box_capture.h"

#include "tests/support/controls_registration.h"

namespace test {

MessageBoxCapture::MessageBoxCapture()
    : m_setHandler(controlsFunction<void (*)(Show, void*)>("SetMessageBoxHandler")) {
    if (m_setHandler != nullptr)
        m_setHandler(
            [](int style, const OLECHAR* title, const OLECHAR* text, void* context) {
                auto* capture = static_cast<MessageBoxCapture*>(context);
                capture->style = style;
                capture->title = QString::fromUtf16(title);
                capture->text = QString::fromUtf16(text);
            },
            this);
}

MessageBoxCapture::~MessageBoxCapture() {
    // The library holds this object's address until here; a box shown later would write into a
    // destroyed object.
    if (m_setHandler != nullptr)
        m_setHandler(nullptr, nullptr);
}

} // namespace test
