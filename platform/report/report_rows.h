#pragma once
// The rows a report prints, read once from its row source when the report is shown or printed:
// for each row, the formatted text of every text box of the detail band.
#include <QString>

#include <vector>

namespace db {
class Recordset;
}

namespace report {

class Section;

// Texts of one detail line, indexed like the detail band's controls ("" for those that are not
// text boxes).
using RowTexts = std::vector<QString>;

// Every row of the source, in its order, without moving its current row. A text box bound to a
// field the source lacks fails with "Invalid procedure call" (5).
std::vector<RowTexts> ReadRows(const Section& detail, const db::Recordset& source);

} // namespace report
