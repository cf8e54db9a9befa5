#pragma once
// The error log: two text files in the program folder, "Error1.log" and "Error2.log", one line
// per error, each file kept near 100000 bytes by emptying the other when it fills.
#include <QString>

#include <cstdint>

namespace INI {

// Appends "date;time;window;procedure;description" to the file whose turn it is. A log that
// cannot be written drops the line (with a warning on the standard error stream): the callers
// are error handlers themselves and must go on.
void WriteErrorLog(const QString& window, const QString& procedure, const QString& description,
                   const QString& folder);
void WriteErrorLog(const QString& window, const QString& procedure, const QString& description);

// Appends the line and CR LF to the target; when the target has then reached the bound, empties
// the other file. Fails with a run-time error when a file cannot be written.
void AppendLogLine(const QString& target, const QString& other, const QString& line,
                   std::int32_t bound);

} // namespace INI
