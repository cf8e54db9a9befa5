/*
 * Builds and throws the program's run-time errors, each with a number, a description and a source.
 * Callers go through raise, which fills in a standard description when none is given; errorText
 * writes an error as one line.
 */
#include "platform/core/runtime_error.h"

#include <map>

namespace rt {

// The description parameter is moved from, so the what text is built from the member instead. That
// requires the class to declare m_description before m_what, since members are initialised in the
// order of declaration. Error 6 gives "6: Overflow".
RuntimeError::RuntimeError(int number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
      m_what(QString::number(number).append(QStringLiteral(": ")).append(m_description).toStdString()) {}

QString defaultDescription(int number) {
    static const std::map<int, const char*> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {457, "This key is already associated with an element of this collection"},
        {482, "Printer error"},
    };
    const auto found = texts.find(number);
    // A number outside the table, such as one the program defines itself, gets this general text.
    if (found == texts.end())
        return QStringLiteral("Application-defined or object-defined error");
    return QString::fromLatin1(found->second);
}

QString errorText(int number, const QString& description) {
    return QString::number(number) + QStringLiteral("  ") + description;
}

QString errorText(const RuntimeError& error) {
    return errorText(error.number(), error.description());
}

void raise(int number, const QString& description, const QString& source) {
    // An empty description counts as none given; the source is passed on as it is, even when
    // empty.
    throw RuntimeError(number, description.isEmpty() ? defaultDescription(number) : description,
                       source);
}

} // namespace rt
