// Prints a registered type library as text, one line per type and per member, field, constant
// or implemented interface: typelib-dump [{library-guid} [major.minor]]
// Without arguments it prints the communication controls' library Quorvel_2, version 1.0.
#include "platform/automation/automation.h"
#include "platform/automation/qt_variant.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

// Kept as text rather than as a GUID so that it goes through the same guidFromText call as a typed
// argument and can be echoed in the error message.
const char* kDefaultLibrary = "{E5BFBB10-16C2-4D6E-B91D-DBAD2190AD9A}";

// Tests each table entry against flags and joins the matching names in table order, not bit order.
// Bits without an entry leave no trace, so "none" means that no listed bit is set, not that flags
// is zero.
QString flagNames(int flags, std::initializer_list<std::pair<int, const char*>> names) {
    QStringList parts;
    for (const auto& [bit, name] : names)
        if ((flags & bit) != 0)
            parts << QLatin1String(name);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QLatin1Char('|'));
}

QString typeFlags(int flags) {
    // The order of this table fixes the order in the output: a type with the dual and
    // oleautomation bits prints "dual|oleautomation".
    return flagNames(flags, {{TYPEFLAG_FAPPOBJECT, "appobject"},
                             {TYPEFLAG_FCANCREATE, "cancreate"},
                             {TYPEFLAG_FPREDECLID, "predeclid"},
                             {TYPEFLAG_FHIDDEN, "hidden"},
                             {TYPEFLAG_FCONTROL, "control"},
                             {TYPEFLAG_FDUAL, "dual"},
                             {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
                             {TYPEFLAG_FOLEAUTOMATION, "oleautomation"},
                             {TYPEFLAG_FDISPATCHABLE, "dispatchable"}});
}

const char* kindName(int kind) {
    switch (kind) {
    case TKIND_ENUM:
        return "enum";
    case TKIND_RECORD:
        return "record";
    case TKIND_MODULE:
        return "module";
    case TKIND_INTERFACE:
        return "interface";
    case TKIND_DISPATCH:
        return "dispatch";
    // Any kind without a case above lands here, TKIND_COCLASS included.
    default:
        return "coclass";
    }
}

const char* invokeName(int kind) {
    switch (kind) {
    case INVOKE_PROPERTYGET:
        return "get";
    case INVOKE_PROPERTYPUT:
        return "put";
    default:
        return "method";
    }
}

// Builds a Visual Basic style declaration, for example "Optional ByVal Index As Long = 1". The
// first marker takes the trailing space along with the word, so a required parameter starts
// directly with ByRef or ByVal.
QString parameterText(const TLIB_PARAM& p) {
    QString text = QStringLiteral("%1%2 %3 As %4")
                       .arg(p.optional ? QStringLiteral("Optional ") : QString())
                       .arg(p.byRef ? QStringLiteral("ByRef") : QStringLiteral("ByVal"))
                       .arg(QLatin1String(p.name))
                       .arg(QLatin1String(p.type));
    // Decided by hasDefault alone, so an optional parameter without a default gets no "=" part.
    if (p.hasDefault)
        text += QStringLiteral(" = %1").arg(p.defaultValue);
    return text;
}

QString memberLine(const TLIB_TYPE& type, const TLIB_MEMBER& m) {
    QStringList parameters;
    for (UINT i = 0; i < m.paramCount; ++i)
        parameters << parameterText(m.params[i]);
    // The cast to 32 unsigned bits makes negative ids print as two's complement: -4 becomes
    // FFFFFFFC, while 0 is padded to 00000000. Every id therefore has eight digits.
    const QString id = QString::number(static_cast<uint32_t>(m.memid), 16)
                           .toUpper()
                           .rightJustified(8, QLatin1Char('0'));
    // All seven texts go into one arg() call, which substitutes in a single pass. With chained
    // calls, a percent sign and digit inside a parameter's default value could be taken for a
    // marker.
    return QStringLiteral("member %1.%2 id=0x%3 %4 (%5) returns %6 flags=%7")
        .arg(QLatin1String(type.name), QLatin1String(m.name), id,
             QLatin1String(invokeName(m.invokeKind)), parameters.join(QStringLiteral(", ")),
             m.returnType != nullptr ? QLatin1String(m.returnType) : QLatin1String("nothing"),
             flagNames(m.funcFlags,
                       {{FUNCFLAG_FBINDABLE, "bindable"}, {FUNCFLAG_FDISPLAYBIND, "displaybind"}}));
}

void print(const QString& line) {
    // The line is passed as an argument, not as the format, so percent signs in it print
    // literally. The temporary from toUtf8 lives until printf returns.
    std::printf("%s\n", line.toUtf8().constData());
}

} // namespace

// Exit status is 0 after a full dump, 1 when the library can't be loaded and 2 for unusable
// arguments. Errors go to stderr, which leaves stdout to the dump.
int main(int argc, char** argv) {
    GUID id{};
    const QString idText = QString::fromLocal8Bit(argc > 1 ? argv[1] : kDefaultLibrary);
    const QStringList version =
        QString::fromLocal8Bit(argc > 2 ? argv[2] : "1.0").split(QLatin1Char('.'));
    // Exactly one dot is required: "1.0" splits into two parts, while "1" and "1.0.0" end in the
    // usage message.
    if (!automation::guidFromText(idText, id) || version.size() != 2) {
        std::fprintf(stderr, "usage: typelib-dump [{library-guid} [major.minor]]\n");
        return 2;
    }
    ITypeLibrary* library = nullptr;
    const TLIB_LIBRARY* tables = nullptr;
    const HRESULT hr = LoadRegTypeLib(&id, static_cast<WORD>(version[0].toUInt()),
                                      static_cast<WORD>(version[1].toUInt()), 0, &library);
    // The order matters: library is dereferenced only once LoadRegTypeLib has returned S_OK.
    if (hr != S_OK || library->GetLibrary(&tables) != S_OK) {
        std::fprintf(stderr, "typelib-dump: %s %s is not registered (0x%08X)\n",
                     idText.toLocal8Bit().constData(), argc > 2 ? argv[2] : "1.0",
                     static_cast<unsigned>(hr));
        return 1;
    }
    // Each arg() call fills the lowest markers still open, so the chain must follow the numbering:
    // two texts for 1 and 2, three numbers for 3 to 5, three texts for 6 to 8, then the type
    // count.
    print(QStringLiteral("library %1 %2 version=%3.%4 lcid=%5 flags=%6 help=\"%7\" helpfile=%8 "
                         "types=%9")
              .arg(QLatin1String(tables->name), automation::guidText(tables->guid))
              .arg(tables->majorVersion)
              .arg(tables->minorVersion)
              .arg(tables->lcid)
              .arg(flagNames(tables->libFlags, {{LIBFLAG_FRESTRICTED, "restricted"},
                                                {LIBFLAG_FCONTROL, "control"},
                                                {LIBFLAG_FHIDDEN, "hidden"}}),
                   QString::fromUtf8(tables->helpString),
                   tables->helpFile != nullptr ? QString::fromUtf8(tables->helpFile)
                                               : QStringLiteral("none"))
              .arg(tables->typeCount));
    for (UINT t = 0; t < tables->typeCount; ++t) {
        const TLIB_TYPE& type = tables->types[t];
        QString line = QStringLiteral("type %1 %2 %3 %4 flags=%5")
                           .arg(t)
                           .arg(QLatin1String(kindName(type.kind)), QLatin1String(type.name),
                                automation::guidText(type.guid), typeFlags(type.typeFlags));
        if (type.kind == TKIND_RECORD)
            line += QStringLiteral(" size=%1").arg(type.size);
        print(line);
        // The four loops run for every kind of type without a switch, since a count of zero simply
        // prints nothing. On a coclass, "default|source" marks its default event interface.
        for (UINT i = 0; i < type.implCount; ++i)
            print(QStringLiteral("impl %1 %2 flags=%3")
                      .arg(QLatin1String(type.name), QLatin1String(type.impls[i].interfaceName),
                           flagNames(type.impls[i].implFlags, {{IMPLTYPEFLAG_FDEFAULT, "default"},
                                                               {IMPLTYPEFLAG_FSOURCE, "source"}})));
        for (UINT i = 0; i < type.memberCount; ++i)
            print(memberLine(type, type.members[i]));
        for (UINT i = 0; i < type.fieldCount; ++i)
            print(QStringLiteral("field %1.%2 %3 offset=%4")
                      .arg(QLatin1String(type.name), QLatin1String(type.fields[i].name),
                           QLatin1String(type.fields[i].type))
                      .arg(type.fields[i].offset));
        for (UINT i = 0; i < type.constantCount; ++i)
            print(QStringLiteral("const %1.%2 = %3")
                      .arg(QLatin1String(type.name), QLatin1String(type.constants[i].name))
                      .arg(type.constants[i].value));
    }
    // Released only after the last read through tables, which was obtained from this object.
    library->Release();
    return 0;
}
