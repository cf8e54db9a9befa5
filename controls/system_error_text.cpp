#include "controls/system_error_text.h"

#include "platform/core/system_messages.h"

namespace portlynx {

namespace {

// The message is produced into a buffer of this many characters; a longer one gives nothing.
constexpr qsizetype kBufferSize = 255;

} // namespace

QString GetSystemErrorText(std::int32_t number) {
    QString text = win32::FormatMessageText(static_cast<win32::DWORD>(number));
    if (text.isEmpty() || text.size() >= kBufferSize)
        return {};
    text = text.trimmed();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace portlynx
