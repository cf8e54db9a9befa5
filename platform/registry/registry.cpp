/*
 * Serves registry calls from in-memory maps. RegOpenKeyExA finds the key in what machineKeys
 * returns, copies its values into a process-wide table under a new number and hands that number
 * out as the handle; RegQueryValueExA and RegCloseKey look the number up again. Since the copy is
 * made on opening, later changes to the machine's keys do not reach handles already open.
 */
#include "platform/registry/registry.h"

#include "platform/core/ansi_text.h"

#include <QStandardPaths>

#include <cstring>

namespace registry {

namespace {

const QString kSystemInformationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kPathValue = QStringLiteral("PATH");
// The system-information programs of this platform's desktops, in the order they are preferred.
const char* const kSystemInformationPrograms[] = {"hardinfo", "kinfocenter"};

// No value means that machineKeys searches the machine. An empty map is something else: it counts
// as installed and offers no keys at all.
std::optional<MachineKeys>& installedKeys() {
    static std::optional<MachineKeys> keys;
    return keys;
}

} // namespace

MachineKeys machineKeys() {
    if (installedKeys())
        return *installedKeys();
    // With none of the programs found the map stays empty, and opening the key then gives
    // ERROR_FILE_NOT_FOUND.
    MachineKeys keys;
    for (const char* name : kSystemInformationPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            keys[kSystemInformationKey][kPathValue] = path;
            break;
        }
    }
    return keys;
}

void setMachineKeysForTests(std::optional<MachineKeys> keys) {
    installedKeys() = std::move(keys);
}

} // namespace registry

namespace win32 {

namespace {

// Open keys by handle; a handle is never reused, so a key closed twice fails the second time.
struct OpenKeys {
    std::map<std::uintptr_t, std::map<QString, QString>> values;
    // Counting starts above zero so that a handle given out does not look like a null one.
    std::uintptr_t next = 0x1000;
};

OpenKeys& openKeys() {
    static OpenKeys keys;
    return keys;
}

// Goes through the entries one by one because the map's own order is case-sensitive: find() would
// miss "PATH" when asked for "Path". Of two names that differ only in case, the first in map order
// wins.
template <class Map> auto findIgnoringCase(Map& map, const QString& name) {
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it;
    return map.end();
}

} // namespace

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD, DWORD, HKEY* phkResult) {
    if (phkResult == nullptr || lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (hKey != HKEY_LOCAL_MACHINE)
        return ERROR_INVALID_HANDLE;
    // A local copy that `key` points into, so the values have to be copied to the table before
    // returning.
    registry::MachineKeys keys = registry::machineKeys();
    const auto key = findIgnoringCase(keys, ansi::toUnicode(QByteArray(lpSubKey)));
    if (key == keys.end())
        return ERROR_FILE_NOT_FOUND;
    OpenKeys& open = openKeys();
    const std::uintptr_t handle = open.next++;
    open.values[handle] = key->second;
    *phkResult = reinterpret_cast<HKEY>(handle); // NOLINT(performance-no-int-to-ptr)
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD*, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData) {
    auto& open = openKeys().values;
    const auto key = open.find(reinterpret_cast<std::uintptr_t>(hKey));
    if (key == open.end())
        return ERROR_INVALID_HANDLE;
    const QString name = lpValueName != nullptr ? ansi::toUnicode(QByteArray(lpValueName)) : "";
    const auto value = findIgnoringCase(key->second, name);
    if (value == key->second.end())
        return ERROR_FILE_NOT_FOUND;
    const QByteArray text = ansi::fromUnicode(value->second);
    // The size counts the terminating zero: a text of 17 bytes needs 18, and a buffer of 17 gets
    // ERROR_MORE_DATA with 18 in *lpcbData and no bytes copied.
    const DWORD needed = static_cast<DWORD>(text.size()) + 1;
    if (lpType != nullptr)
        *lpType = REG_SZ;
    // Without a buffer the call is a question for the size and succeeds, so a caller can allocate
    // and query again.
    if (lpData == nullptr) {
        if (lpcbData != nullptr)
            *lpcbData = needed;
        return ERROR_SUCCESS;
    }
    if (lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (*lpcbData < needed) {
        *lpcbData = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpData, text.constData(), text.size());
    lpData[text.size()] = 0;
    *lpcbData = needed;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
    return openKeys().values.erase(reinterpret_cast<std::uintptr_t>(hKey)) == 1
               ? ERROR_SUCCESS
               : ERROR_INVALID_HANDLE;
}

} // namespace win32
