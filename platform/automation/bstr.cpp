// BSTR: a 32-bit byte count, then the UTF-16 text and a terminating 0; the pointer handed out
// points at the text.
#include "platform/automation/automation.h"

#include <cstdlib>
#include <cstring>

// Allocation, freeing and length all rely on the count stored just before the text, so the latter
// two accept only null or a pointer made here.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
    // Three characters take 4 + 6 + 2 = 12 bytes.
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    const auto byteCount = static_cast<uint32_t>(bytes);
    std::memcpy(block, &byteCount, sizeof byteCount);
    auto* result = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    // Null text yields a zeroed string of the full length.
    if (text != nullptr)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

void SysFreeString(BSTR text) {
    // free needs the block's start, four bytes before the text.
    if (text != nullptr)
        std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr)
        return 0;
    uint32_t byteCount = 0;
    std::memcpy(&byteCount, reinterpret_cast<char*>(text) - sizeof(uint32_t), sizeof byteCount);
    // Zeros inside the text count; the terminator does not.
    return byteCount / sizeof(OLECHAR);
}
