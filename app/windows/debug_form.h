#pragma once
// The traffic log "Stream Preview": every text sent to the balance and every frame received,
// each on its own time-stamped line, while the window is open. Its texts are not translated.
#include "platform/ui/form.h"

#include <QString>

#include <cstdint>

namespace ui {
class TextArea;
}

class DebugForm : public ui::Form {
    Q_OBJECT
public:
    // debugShow: the main window's flag that tells the senders and the receiver to log here.
    explicit DebugForm(bool& debugShow);

    // Appends one line: time, hundredths, direction and message, with each CR LF shown as
    // "[CRLF]". The box keeps at most 1001 lines.
    void DebugText(QString message, const QString& direction = {});

    ui::TextArea* Text1;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    bool& m_debugShow;
    std::int32_t lineCount = 0;
};
