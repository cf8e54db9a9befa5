// Builds a database file from a schema text: store-builder <schema> <database>.
// An existing database file of that name is replaced.
#include "platform/core/runtime_error.h"
#include "platform/db/dao.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// Takes the words of a line such as "field Name Text 50", where the first is the keyword and the
// size may be left out. Type names must match the table in case too.
dao::Field parseField(const dao::TableDef& table, const QStringList& words) {
    static const QMap<QString, dao::DataType> types = {{QStringLiteral("Long"), dao::dbLong},
                                                       {QStringLiteral("Double"), dao::dbDouble},
                                                       {QStringLiteral("Date"), dao::dbDate},
                                                       {QStringLiteral("Text"), dao::dbText},
                                                       {QStringLiteral("Memo"), dao::dbMemo}};
    // The count is tested first, so words[2] is read only when it exists.
    if (words.size() < 3 || !types.contains(words[2]))
        throw std::runtime_error("bad field line: " + words.join(' ').toStdString());
    const int size = words.size() > 3 ? words[3].toInt() : 0;
    return table.CreateField(words[1], types[words[2]], size);
}

// Reads the schema line by line and keeps one table open while its fields arrive. The first bad
// line throws, and main then removes the unfinished database.
void build(const QString& schemaPath, const QString& databasePath) {
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + schemaPath.toStdString());
    QFile::remove(databasePath);
    auto database = dao::CreateDatabase(databasePath, dao::dbLangPolish);
    std::optional<dao::TableDef> table;
    // Adds the open table once its fields are complete. With no table open it does nothing, so it
    // can be called at each point where one might end.
    const auto finishTable = [&] {
        if (table)
            database->TableDefs.Append(*table);
        table.reset();
    };
    QTextStream in(&schema);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words[0] == QLatin1String("table")) {
            finishTable();
            table = database->CreateTableDef(words.value(1));
        } else if (words[0] == QLatin1String("field") && table) {
            table->Fields.Append(parseField(*table, words));
        } else if (words[0] == QLatin1String("sql")) {
            // The open table must be in the database before a statement that may use it.
            finishTable();
            // Cuts "sql " off the line itself instead of joining the words, which keeps the
            // spacing inside quoted text.
            database->Execute(line.mid(4));
        } else {
            // Also reached by a field line with no open table, for example one that follows an sql
            // line.
            throw std::runtime_error("bad schema line: " + line.toStdString());
        }
    }
    // The last table has no later line to close it.
    finishTable();
    database->Close();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: store-builder <schema> <database>\n");
        return 2;
    }
    try {
        build(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "store-builder: %s\n", error.what());
        // A failed build leaves no half-filled database that could pass for a finished one.
        QFile::remove(QString::fromLocal8Bit(argv[2]));
        return 1;
    }
    return 0;
}
