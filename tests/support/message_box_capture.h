#pragma once
// Records the message boxes the loaded control library shows through its host's seam.
#include "platform/automation/automation.h"

#include <QString>

namespace test {

class MessageBoxCapture {
public:
    // Plugs the recorder into the library; plugged() says whether the library offered the seam.
    MessageBoxCapture();
    // Plugs the recorder out again: the library shows no boxes after.
    ~MessageBoxCapture();
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    bool plugged() const { return m_setHandler != nullptr; }

    // The last box shown: its MessageBox style number, title and text; style -1 before any.
    int style = -1;
    QString title;
    QString text;

private:
    using Show = void (*)(int style, const OLECHAR* title, const OLECHAR* text, void* context);
    void (*m_setHandler)(Show show, void* context);
};

} // namespace test
