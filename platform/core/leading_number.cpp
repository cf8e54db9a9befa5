#include "platform/core/leading_number.h"

#include "platform/core/runtime_error.h"

#include <QByteArray>

#include <cmath>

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

// The conversion refuses a number beyond the range of a double and one too small for it alike;
// the place of the first significant digit tells them apart.
bool beyondRange(const QByteArray& number) {
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    bool exponentOk = false;
    const long long exponent = e < 0 ? 0 : number.mid(e + 1).toLongLong(&exponentOk);
    if (e >= 0 && !exponentOk)
        return !number.mid(e + 1).startsWith('-');
    const qsizetype point = mantissa.contains('.') ? mantissa.indexOf('.') : mantissa.size();
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] >= '1' && mantissa[i] <= '9')
            return (i < point ? point - i : point - i + 1) + exponent > 0;
    }
    return false;
}

} // namespace

double CheckedLeadingNumber(const QString& text) {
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
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok && beyondRange(number))
        rt::raise(rt::kOverflow);
    return ok ? value : 0.0;
}

double LeadingNumber(const QString& text) {
    try {
        return CheckedLeadingNumber(text);
    } catch (const rt::RuntimeError&) {
        return 0.0;
    }
}
