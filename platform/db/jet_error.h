#pragma once
// Failures of the database layer, numbered and worded as the engine's provider reports them:
// every engine failure carries the provider's general failure number with the engine's text;
// misuse of a recordset carries the access layer's own number.
#include "platform/core/runtime_error.h"

#include <QString>

#include <optional>

namespace db {

// The provider's general failure (0x80004005), which carries the engine's own text.
inline constexpr int kProviderError = -2147467259;
// The access layer's numbers for misuse of a recordset.
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kItemNotFound = 3265;
inline constexpr int kObjectClosed = 3704;
inline constexpr int kNotUpdatable = 3251;
inline constexpr int kTypeMismatch = -2147352571;

enum class JetFailure {
    FileNotFound,       // argument: the file
    UnrecognizedFormat, // argument: the file
    FileInUse,          // argument: the file
    DatabaseExists,     // argument: the file
    FieldTooSmall,
    ZeroLengthString, // argument: table.field
    ValidationRule,   // argument: the table
    NumericOverflow,
    TypeMismatch,
    TableNotFound, // argument: the table or query
    ExtraCharacters,
    InvalidSql, // argument: the statement
    Locked,
    DiskFull,   // argument: the file
    ReadOnly,   // argument: the file
    CannotOpen, // argument: the file
    DiskError,  // argument: the file
};

// The engine's text for a failure.
QString jetText(JetFailure failure, const QString& argument = {});

// An engine failure as the program sees it, a run-time error with the provider's number, which
// also carries what failed for those that tell failures apart.
class EngineError : public rt::RuntimeError {
public:
    EngineError(JetFailure failure, const QString& argument);
    JetFailure failure() const { return m_failure; }

private:
    JetFailure m_failure;
};

// Throws the failure as an engine error.
[[noreturn]] void raiseJet(JetFailure failure, const QString& argument = {});

// What the engine failed with, for an engine error; nothing for any other error.
std::optional<JetFailure> failureOf(const rt::RuntimeError& error);

// Tells whether an error is the engine's refusal to write while another program holds the file.
bool isLocked(const rt::RuntimeError& error);

// Throws one of the access layer's own errors (no current record, closed object, ...).
[[noreturn]] void raiseAccess(int number);

} // namespace db
