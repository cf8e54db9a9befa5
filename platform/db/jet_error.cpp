/*
 * Turns failure codes into message texts and throws them as runtime errors of two families. Engine
 * failures go through raiseJet as an EngineError; they share one error number, and the failure
 * code kept in the object tells them apart. Recordset failures go through raiseAccess, each under
 * the number it was given and with a source of its own. Callers that catch a general runtime error
 * get the engine's code back through failureOf and isLocked.
 */
#include "platform/db/jet_error.h"

namespace db {

namespace {
const QString kEngineSource = QStringLiteral("Database engine");
const QString kAccessSource = QStringLiteral("Recordset");
} // namespace

QString jetText(JetFailure failure, const QString& argument) {
    switch (failure) {
    case JetFailure::FileNotFound:
        return QStringLiteral("Could not find file '%1'.").arg(argument);
    case JetFailure::UnrecognizedFormat:
        return QStringLiteral("Unrecognized database format '%1'.").arg(argument);
    case JetFailure::FileInUse:
        return QStringLiteral("Could not use '%1'; file already in use.").arg(argument);
    case JetFailure::DatabaseExists:
        return QStringLiteral("Database '%1' already exists.").arg(argument);
    case JetFailure::FieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you attempted "
                              "to add. Try inserting or pasting less data.");
    case JetFailure::ZeroLengthString:
        return QStringLiteral("Field '%1' cannot be a zero-length string.").arg(argument);
    case JetFailure::ValidationRule:
        return QStringLiteral("One or more values are prohibited by the validation rule set for "
                              "'%1'. Enter a value that the expression for this field can accept.")
            .arg(argument);
    case JetFailure::NumericOverflow:
        return QStringLiteral("Numeric field overflow.");
    // This is the engine's own mismatch. The value conversions of the field types raise
    // kTypeMismatch through raiseAccess instead, which failureOf does not recognize.
    case JetFailure::TypeMismatch:
        return QStringLiteral("Data type mismatch in criteria expression.");
    case JetFailure::TableNotFound:
        return QStringLiteral("The database engine cannot find the input table or "
                              "query '%1'. Make sure it exists and that its name is spelled "
                              "correctly.")
            .arg(argument);
    case JetFailure::ExtraCharacters:
        return QStringLiteral("Characters found after end of SQL statement.");
    case JetFailure::InvalidSql:
        // The argument need not be a whole statement: quotedName passes just the refused name, so
        // a field called my field gives "Invalid SQL statement: my field".
        return QStringLiteral("Invalid SQL statement: %1").arg(argument);
    // The text names no file. The rewrite functions catch this failure and raise FileInUse with
    // the path in its place.
    case JetFailure::Locked:
        return QStringLiteral("Could not update; currently locked.");
    case JetFailure::DiskFull:
        return QStringLiteral("Could not write to '%1'; the disk is full.").arg(argument);
    case JetFailure::ReadOnly:
        return QStringLiteral("Cannot update '%1'; the database or object is read-only.")
            .arg(argument);
    case JetFailure::CannotOpen:
        return QStringLiteral("Cannot open '%1'; the file or its folder cannot be used.")
            .arg(argument);
    case JetFailure::DiskError:
        return QStringLiteral("Disk or network error on '%1'.").arg(argument);
    }
    // Reached only by a value outside the enumeration. With no default case above, compilers can
    // warn when a new failure has no text.
    return {};
}

// Since the number is the same for all failures, a handler must compare failure() and not the
// number.
EngineError::EngineError(JetFailure failure, const QString& argument)
    : rt::RuntimeError(kProviderError, jetText(failure, argument), kEngineSource),
      m_failure(failure) {}

void raiseJet(JetFailure failure, const QString& argument) {
    throw EngineError(failure, argument);
}

std::optional<JetFailure> failureOf(const rt::RuntimeError& error) {
    // The pointer form of the cast gives null for an error of another class, so recordset errors
    // end in an empty result rather than an exception.
    if (const auto* engine = dynamic_cast<const EngineError*>(&error))
        return engine->failure();
    return std::nullopt;
}

bool isLocked(const rt::RuntimeError& error) {
    // An empty optional equals no failure, so errors from outside the engine give false.
    return failureOf(error) == JetFailure::Locked;
}

void raiseAccess(int number) {
    switch (number) {
    case kNoCurrentRecord:
        rt::raise(number,
                  QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                 "deleted. Requested operation requires a current record."),
                  kAccessSource);
    case kItemNotFound:
        rt::raise(number,
                  QStringLiteral("Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal."),
                  kAccessSource);
    case kObjectClosed:
        rt::raise(number, QStringLiteral("Operation is not allowed when the object is closed."),
                  kAccessSource);
    case kNotUpdatable:
        rt::raise(number,
                  QStringLiteral("Current Recordset does not support updating. This may be a "
                                 "limitation of the provider, or of the selected locktype."),
                  kAccessSource);
    // kTypeMismatch has no case of its own and lands here. So does a number not listed above: it
    // keeps its value but carries this text, so a new number needs its own case.
    default:
        rt::raise(number, QStringLiteral("Type mismatch"), kAccessSource);
    }
}

} // namespace db
