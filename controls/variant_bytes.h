#pragma once
// Conversions between socket bytes and the variant values the socket class sends and
// receives: text as single-byte text, byte arrays as they are, numbers as laid out in memory.
#include <QByteArray>
#include <QVariant>

#include <cstdint>

namespace portlynx {

// The bytes of a value by its type; a type that has no byte form gives no bytes.
QByteArray BytesFromVariant(const QVariant& value);

// The value of the given variant type whose bytes are the first bytes given (missing bytes
// count as 0); text (8), an unknown type included, and byte arrays (8209) take all bytes.
QVariant VariantFromBytes(const QByteArray& bytes, std::int32_t varType);

} // namespace portlynx
