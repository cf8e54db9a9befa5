#pragma once
// The library's version information and toolbox images, also readable through its exports.
#include <QByteArray>
#include <QString>

namespace portlynx::version {

inline constexpr int kMajor = 2;
inline constexpr int kMinor = 1;
inline constexpr int kRevision = 5;
inline constexpr const char* kFileVersion = "2.01.0005";
inline constexpr const char* kProductName = "Linkora";
inline constexpr const char* kInternalName = "Portlynx2.1";
inline constexpr const char* kCompanyName = "Kolvaro";

// "Version: 2.1.5"
QString versionLine();

} // namespace portlynx::version
