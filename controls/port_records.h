#pragma once
// The records the port enumeration control returns, laid out as the type library describes
// them. Their Booleans are automation Booleans: True is -1, False 0.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace portlynx {

inline std::int16_t toBoolean(bool value) {
    return value ? -1 : 0;
}

struct SimpleInfo {
    std::int16_t PortNumber;
    std::int16_t IsBusy;
    std::int16_t Exist;
};

// The flag word of a device control block split into its fields.
struct DCB_fBitFields {
    std::int16_t Binary;
    std::int16_t Parity;
    std::int16_t OutxCtsFlow;
    std::int16_t OutxDsrFlow;
    std::int32_t DtrControl; // enDtrControl
    std::int16_t DsrSensitivity;
    std::int16_t TXContinueOnXoff;
    std::int16_t OutX;
    std::int16_t InX;
    std::int16_t ErrorChar;
    std::int16_t Null;
    std::int32_t RtsControl; // enRtsControl
    std::int16_t AbortOnError;
    std::int32_t Dummy2;
};

// The ports found, keyed by the port number in decimal, in the order they were found.
struct PortEntry {
    QString key;
    SimpleInfo info;
};
using PortCollection = std::vector<PortEntry>;

static_assert(sizeof(SimpleInfo) == 6);
static_assert(sizeof(DCB_fBitFields) == 36);
static_assert(offsetof(DCB_fBitFields, DtrControl) == 8 &&
              offsetof(DCB_fBitFields, RtsControl) == 24 &&
              offsetof(DCB_fBitFields, AbortOnError) == 28 &&
              offsetof(DCB_fBitFields, Dummy2) == 32);

} // namespace portlynx
