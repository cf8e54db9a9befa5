/*
 * Appends messages to a text box as a bounded log and raises its creator's flag for as long as the
 * form is loaded. DebugText builds the whole line first, then appends and selects it.
 */
#include "app/windows/debug_form.h"

#include "platform/core/clock.h"
#include "platform/core/format_pattern.h"
#include "platform/core/line_end.h"
#include "platform/ui/text_area.h"

#include <QFont>

#include <algorithm>

namespace {
constexpr std::int32_t kMaxLines = 1000;
} // namespace

DebugForm::DebugForm(bool& debugShow) : Form("DebugForm"), m_debugShow(debugShow) {
    setCaption("Stream Preview");
    setBorderStyle(ui::BorderStyle::Sizable);
    setClientSize(11130, 3195);
    Text1 = add<ui::TextArea>("Text1", {0, 120, 11010, 2715});
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.25);
    Text1->setFont(font);
}

void DebugForm::DebugText(QString message, const QString& direction) {
    if (lineCount > kMaxLines) {
        Text1->setText({});
        lineCount = 0;
    }
    ++lineCount;

    // The hundredths come from a second reading of the clock, taken after the time.
    const QString time = FormatPattern(rt::Now(), QStringLiteral("HH:nn:ss"));
    // 45296.78 seconds since midnight gives "78".
    const QString hundredths =
        FormatPattern(SecondsSinceMidnight(), QStringLiteral("#0.00")).right(2);
    QString line = time + "." + hundredths + " (" + direction + "): " + message;
    // Breaks inside the message are replaced before the real one is prepended, so each entry stays
    // on one line.
    line.replace(kCrLf, QStringLiteral("[CRLF]"));
    line.prepend(kCrLf);

    const QString old = Text1->Text();
    Text1->setText(old + line);
    // The old length is where the new line starts.
    Text1->select(static_cast<int>(old.size()), static_cast<int>(line.size()));
}

void DebugForm::Form_Load() {
    m_debugShow = true;
    Text1->setText({});
}

void DebugForm::Form_Resize() {
    // A window smaller than the margins, or a minimised one, leaves the text area at no size.
    ui::Move(Text1, {0, 120, std::max(0, Width() - 120), std::max(0, Height() - 480)});
}

void DebugForm::Form_Unload(int&) {
    m_debugShow = false;
}
