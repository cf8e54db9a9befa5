#pragma once
// Text of the system's ANSI code page (Windows-1250), one byte per character, to and from
// Unicode. A character the code page cannot hold becomes "?".
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ansi {

QString toUnicode(const QByteArray& text);
QByteArray fromUnicode(const QString& text);
// Appends the text's single-byte form to `bytes`, for building a long text piece by piece.
void appendFromUnicode(QByteArray& bytes, QStringView text);

} // namespace ansi
