/*
 * Turns variants into raw bytes by their Qt type, and bytes back into variants by a numeric type
 * code. Numbers are copied in the host's byte order, so both ends must agree on it. Neither
 * direction reports failure: an unsupported type gives an empty array.
 */
#include "controls/variant_bytes.h"

#include "controls/csocket.h"
#include "platform/core/ansi_text.h"

#include <cstring>

namespace portlynx {

namespace {

// QByteArray copies the memory, so the result outlives the local parameter.
template <typename T> QByteArray bytesOf(T value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// Zero-initialised because short input overwrites only the leading bytes: on a little-endian host,
// the single byte 05 read as 32 bits gives 5. Surplus bytes are ignored.
template <typename T> T valueOf(const QByteArray& bytes) {
    T value{};
    std::memcpy(&value, bytes.constData(),
                std::min(sizeof value, static_cast<std::size_t>(bytes.size())));
    return value;
}

constexpr double kCurrencyScale = 10000.0;

} // namespace

QByteArray BytesFromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return ansi::fromUnicode(value.toString());
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::Bool:
        // True is 16 bits wide with every bit set, FF FF.
        return bytesOf<std::int16_t>(value.toBool() ? -1 : 0);
    case QMetaType::Short:
        return bytesOf(value.value<std::int16_t>());
    case QMetaType::Int:
        return bytesOf(value.value<std::int32_t>());
    case QMetaType::Float:
        return bytesOf(value.value<float>());
    case QMetaType::Double:
        return bytesOf(value.value<double>());
    case QMetaType::LongLong:
        return bytesOf(value.value<qint64>());
    case QMetaType::UChar:
        return bytesOf(value.value<std::uint8_t>());
    default:
        return {};
    }
}

QVariant VariantFromBytes(const QByteArray& bytes, std::int32_t varType) {
    switch (varType) {
    case CSocket::vbBoolean:
        return valueOf<std::int16_t>(bytes) != 0;
    case CSocket::vbByte:
        return QVariant::fromValue(valueOf<std::uint8_t>(bytes));
    case CSocket::vbInteger:
        return QVariant::fromValue(valueOf<std::int16_t>(bytes));
    case CSocket::vbLong:
        return QVariant::fromValue(valueOf<std::int32_t>(bytes));
    case CSocket::vbSingle:
        return valueOf<float>(bytes);
    case CSocket::vbDouble:
    case CSocket::vbDate:
        return valueOf<double>(bytes);
    case CSocket::vbCurrency:
        // The bytes hold an integer count of ten-thousandths, so 12345 becomes 1.2345.
        return static_cast<double>(valueOf<qint64>(bytes)) / kCurrencyScale;
    default:
        return bytes;
    }
}

} // namespace portlynx
