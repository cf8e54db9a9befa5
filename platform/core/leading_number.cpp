#include "platform/core/leading_number.h"

#include <QByteArray>

namespace {

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Walks the text without the skipped characters.
class Reader {
public:
    explicit Reader(const QString& text) : m_text(text) { skip(); }
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    void advance() {
        ++m_pos;
        skip();
    }
    qsizetype position() const { return m_pos; }
    void rewind(qsizetype position) { m_pos = position; }

private:
    void skip() {
        while (m_pos < m_text.size() && isSkipped(m_text[m_pos]))
            ++m_pos;
    }
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Appends the digits at the reader to the number text; returns how many there were.
int takeDigits(Reader& reader, QByteArray& number) {
    int count = 0;
    while (isDigit(reader.peek())) {
        number.append(static_cast<char>(reader.peek().unicode()));
        reader.advance();
        ++count;
    }
    return count;
}

void takeSign(Reader& reader, QByteArray& number) {
    if (reader.peek() == u'+' || reader.peek() == u'-') {
        number.append(static_cast<char>(reader.peek().unicode()));
        reader.advance();
    }
}

} // namespace

double LeadingNumber(const QString& text) {
    Reader reader(text);
    QByteArray number;
    takeSign(reader, number);
    int digits = takeDigits(reader, number);
    if (reader.peek() == u'.') {
        number.append('.');
        reader.advance();
        digits += takeDigits(reader, number);
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow its letter and sign.
    if (reader.peek() == u'e' || reader.peek() == u'E') {
        const qsizetype mark = reader.position();
        QByteArray exponent("e");
        reader.advance();
        takeSign(reader, exponent);
        if (takeDigits(reader, exponent) > 0)
            number.append(exponent);
        else
            reader.rewind(mark);
    }
    return number.toDouble();
}
