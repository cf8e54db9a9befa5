#pragma once
// The run-time error model every layer shares: an error carries a number and a description,
// numbered as the program's run time numbers them (13 type mismatch, 6 overflow, ...).
#include <QString>

#include <exception>
#include <string>

namespace rt {

inline constexpr int kInvalidProcedureCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kObjectNotSet = 91;
inline constexpr int kInvalidUseOfNull = 94;
inline constexpr int kInvalidPropertyValue = 380;
inline constexpr int kObjectRequired = 424;
inline constexpr int kAutomationError = 440;
inline constexpr int kKeyAlreadyInCollection = 457;
inline constexpr int kPrinterError = 482;

class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description, QString source = {});

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
};

// The run time's own text for an error number ("Type mismatch" for 13); "Application-defined or
// object-defined error" for a number it has no text for.
QString defaultDescription(int number);

// How a box states an error: its number, two blanks and its description.
QString errorText(int number, const QString& description);
QString errorText(const RuntimeError& error);

// Throws the error with the given description, or the run time's own when none is given.
[[noreturn]] void raise(int number, const QString& description = {}, const QString& source = {});

} // namespace rt
