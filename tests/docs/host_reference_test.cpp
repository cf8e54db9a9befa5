// The reference for host programmers (docs/host-reference.md) against the registered type
// library as typelib-dump prints it: every table of members, events, record fields and constants
// says what the library holds, in its order, and every identifier is the library's.
#include "platform/core/system_messages.h"
#include "tests/support/source_tree.h"
#include "tests/support/typelib_dump_output.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// One table of the reference: the backquoted name of the heading above it, its column names and
// its rows, each cell without backquotes.
struct Table {
    // Empty when the heading has no backquoted name; such tables are looked up with "" as the
    // subject.
    QString subject;
    QStringList columns;
    std::vector<QStringList> rows;
};

// Splits a row such as "| `Break` | 1 |" into "Break" and "1". The line must start and end with a
// bar.
QStringList cells(const QString& line) {
    QString inner = line.trimmed();
    // Drops the outer bars, which would otherwise give an empty cell at each end.
    inner = inner.mid(1, inner.size() - 2);
    QStringList parts = inner.split(QLatin1Char('|'));
    for (QString& part : parts)
        part = part.trimmed().remove(QLatin1Char('`'));
    return parts;
}

// Walks the document once, carrying the latest heading's name along, so several tables under one
// heading share their subject.
std::vector<Table> referenceTables() {
    const QStringList lines =
        test::sourceText(QStringLiteral("docs/host-reference.md")).split(QLatin1Char('\n'));
    std::vector<Table> tables;
    QString subject;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1Char('#'))) {
            // A heading of whatever level replaces the subject, and one without backquotes clears
            // it, because captured() is empty without a match.
            subject = QRegularExpression("`([^`]+)`").match(lines[i]).captured(1);
        } else if (lines[i].startsWith(QLatin1Char('|')) && i + 1 < lines.size() &&
                   lines[i + 1].startsWith(QLatin1String("|---"))) {
            Table table{subject, cells(lines[i]), {}};
            // Skips the column line and the dashes below it. The loop stops on the line after the
            // table and the outer ++i steps over that line, so a blank line has to separate a
            // table from the next heading.
            for (i += 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i)
                table.rows.push_back(cells(lines[i]));
            tables.push_back(table);
        }
    }
    return tables;
}

// "0x6803000A", "-552" or "1" as typelib-dump writes an identifier.
QString identifier(const QString& text) {
    bool ok = false;
    // Read as 64 bits so that hexadecimal values above 0x7FFFFFFF fit as well as negative ones.
    const qint64 value = text.startsWith(QLatin1String("0x")) ? text.mid(2).toLongLong(&ok, 16)
                                                              : text.toLongLong(&ok);
    // The odd text ends up in the compared lines, so a typing error in the document shows in the
    // failure message.
    if (!ok)
        return QStringLiteral("(not a number: %1)").arg(text);
    // The cast wraps negative numbers to 32 bits: -552 becomes 0xFFFFFDD8. Short values are
    // padded, so 1 becomes 0x00000001.
    return QStringLiteral("0x") + QString::number(static_cast<quint32>(value), 16)
                                      .toUpper()
                                      .rightJustified(8, QLatin1Char('0'));
}

// "`TimeOut` Long, by reference, optional, default 1000; ..." as typelib-dump writes parameters.
QString parameters(const QString& text) {
    if (text == u"none")
        return {};
    QStringList written;
    // The example above, its backquotes already removed by cells(), becomes "Optional ByRef
    // TimeOut As Long = 1000".
    for (const QString& parameter : text.split(QLatin1String("; "))) {
        const QStringList parts = parameter.split(QLatin1String(", "));
        const QString nameAndType = parts.value(0);
        // "by reference" counts only directly after the type, and its absence means ByVal;
        // "optional" may stand anywhere. The type is all that follows the first space, so it may
        // have several words.
        QString line = QStringLiteral("%1%2 %3 As %4")
                           .arg(parts.contains(QLatin1String("optional")) ? "Optional " : "")
                           .arg(parts.value(1) == u"by reference" ? "ByRef" : "ByVal")
                           .arg(nameAndType.section(QLatin1Char(' '), 0, 0),
                                nameAndType.section(QLatin1Char(' '), 1));
        for (const QString& part : parts)
            if (part.startsWith(QLatin1String("default ")))
                line += QStringLiteral(" = ") + part.mid(8);
        written << line;
    }
    return written.join(QLatin1String(", "));
}

// The lines typelib-dump prints for what one table of the reference describes.
QStringList dumpLinesOf(const Table& table) {
    // The first column's name selects the line format and the meaning of the other columns. A
    // table of another kind gives no lines. Cells are read with value(), so a row that is too
    // short yields empty text and a failed comparison, not an access out of range.
    QStringList lines;
    const QString kind = table.columns.value(0);
    for (const QStringList& row : table.rows) {
        if (kind == u"member") {
            lines << QStringLiteral("member %1.%2 id=%3 %4 (%5) returns %6")
                         .arg(table.subject, row.value(0), identifier(row.value(1)), row.value(2),
                              parameters(row.value(3)), row.value(4));
        } else if (kind == u"event") {
            // An event is a method without a result, so its table has no columns for kind and
            // result, and the parameters are in the third cell.
            lines << QStringLiteral("member %1.%2 id=%3 method (%4) returns nothing")
                         .arg(table.subject, row.value(0), identifier(row.value(1)),
                              parameters(row.value(2)));
        } else if (kind == u"field") {
            lines << QStringLiteral("field %1.%2 %3 offset=%4")
                         .arg(table.subject, row.value(0), row.value(1), row.value(2));
        } else if (kind == u"constant") {
            lines << QStringLiteral("const %1.%2 = %3")
                         .arg(table.subject, row.value(0), row.value(1));
        }
    }
    return lines;
}

// typelib-dump's lines that start with the prefix, each without its flags.
QStringList dumpLinesStartingWith(const QStringList& dump, const QString& prefix) {
    // Keeps the dump's order, which makes the comparison with the reference sensitive to order
    // too.
    QStringList found;
    for (const QString& line : dump)
        if (line.startsWith(prefix))
            found << line.section(QLatin1String(" flags="), 0, 0);
    return found;
}

class HostReference : public ::testing::Test {
protected:
    // Runs once before the first test of the fixture, so the dump and the parsed tables are
    // shared. The tests only read them, which keeps the pointers from table() valid.
    static void SetUpTestSuite() {
        s_dump = test::typelibDumpLines();
        s_tables = referenceTables();
    }

    // The reference's table of that kind about the subject, or nullptr.
    static const Table* table(const QString& kind, const QString& subject) {
        // The first match wins when two tables have the same kind and subject.
        for (const Table& t : s_tables)
            if (t.columns.value(0) == kind && t.subject == subject)
                return &t;
        return nullptr;
    }

    static inline QStringList s_dump;
    static inline std::vector<Table> s_tables;
};

TEST_F(HostReference, GivesEveryMemberEventFieldAndConstantAsTheTypeLibraryHoldsThem) {
    // The dot that ends each prefix matters: without it "member _Comm" would also take in the
    // lines of _CommInfo.
    const struct {
        const char* kind;
        const char* subject;
        const char* dumpPrefix;
    } sections[] = {
        {"member", "_Comm", "member _Comm."},
        {"event", "__Comm", "member __Comm."},
        {"member", "_CommInfo", "member _CommInfo."},
        {"event", "__CommInfo", "member __CommInfo."},
        {"field", "SimpleInfo", "field SimpleInfo."},
        {"field", "DCB_fBitFields", "field DCB_fBitFields."},
        {"field", "COMMPROP", "field COMMPROP."},
        {"constant", "enCommSource", "const enCommSource."},
        {"constant", "enBaudRate", "const enBaudRate."},
    };
    ASSERT_FALSE(s_dump.isEmpty());
    for (const auto& section : sections) {
        const Table* described = table(section.kind, section.subject);
        ASSERT_NE(described, nullptr) << "no table of " << section.subject;
        // Compared as text, so that a failure shows the lines that differ.
        EXPECT_EQ(dumpLinesOf(*described).join('\n').toStdString(),
                  dumpLinesStartingWith(s_dump, section.dumpPrefix).join('\n').toStdString())
            << section.subject;
    }
}

TEST_F(HostReference, GivesEachRecordTheSizeTheTypeLibraryGivesIt) {
    const QString text = test::sourceText(QStringLiteral("docs/host-reference.md"));
    ASSERT_FALSE(text.isEmpty());
    for (const char* record : {"SimpleInfo", "DCB_fBitFields", "COMMPROP"}) {
        // The size is taken from the running text, for instance "`COMMPROP`, 64 bytes" would give
        // 64, not from a table.
        const QString size = QRegularExpression(QStringLiteral("`%1`, (\\d+) bytes").arg(record))
                                 .match(text)
                                 .captured(1);
        // A size not found in the text becomes "none", so the pattern looks for a size the dump
        // does not print as a number. The closing $ keeps 12 from matching 120.
        const QRegularExpression line(QStringLiteral("^type \\d+ record %1 .* size=%2$")
                                          .arg(record, size.isEmpty() ? "none" : size));
        EXPECT_TRUE(s_dump.indexOf(line) >= 0)
            << record << " of " << size.toStdString() << " bytes";
    }
}

TEST_F(HostReference, NamesEachIdentifierAsTheTypeLibraryDoes) {
    // The table of identifiers is the one whose first column is "name", under a heading without
    // backquotes.
    const Table* identifiers = table("name", "");
    ASSERT_NE(identifiers, nullptr);
    std::map<QString, QString> registered;
    for (const QString& line : s_dump) {
        // Takes the name and the braced identifier from type lines and from the library's own
        // line, whatever kind of type it is.
        const QRegularExpressionMatch type =
            QRegularExpression(R"(^(?:type \d+ \w+|library) (\w+) (\{[0-9A-F-]+\}))").match(line);
        if (type.hasMatch())
            registered[type.captured(1)] = type.captured(2);
    }
    ASSERT_FALSE(registered.empty());
    // An unknown name makes operator[] insert an empty string, which then differs from the
    // identifier in the row's third cell.
    for (const QStringList& row : identifiers->rows)
        EXPECT_EQ(row.value(2).toStdString(), registered[row.value(0)].toStdString())
            << row.value(0).toStdString();
    // The loop checks only rows that are present, so the count is what notices a row left out.
    EXPECT_EQ(identifiers->rows.size(), 12u);
}

// Each error number the reference explains has the system text that ErrorComm carries.
TEST_F(HostReference, ExplainsOnlyErrorNumbersThatHaveASystemText) {
    const Table* errors = table("Number", "");
    ASSERT_NE(errors, nullptr);
    // Without a lower bound, a table that lost its rows would pass, as the loop below would check
    // nothing.
    EXPECT_GE(errors->rows.size(), 8u);
    for (const QStringList& row : errors->rows)
        EXPECT_FALSE(win32::FormatMessageText(row.value(0).toUInt()).isEmpty())
            << row.value(0).toStdString();
}

} // namespace
