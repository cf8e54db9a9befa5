/*
 * Converts strings, GUIDs and values between their automation and Qt forms. The two directions are
 * not exact mirrors: several automation types collapse into one Qt type, and Qt types without a
 * counterpart travel as text. Results own their data, so the caller must free a returned BSTR and
 * clear a returned VARIANT.
 */
#include "platform/automation/qt_variant.h"

#include "platform/automation/dispatch_object.h"
#include "platform/automation/record.h"

namespace automation {

QString toQString(const OLECHAR* text, UINT length) {
    if (text == nullptr)
        return {};
    return QString::fromUtf16(text, static_cast<qsizetype>(length));
}

QString toQString(BSTR text) {
    // The length comes from the BSTR itself, so embedded nulls survive; for a null BSTR it is 0.
    return toQString(text, SysStringLen(text));
}

BSTR toBstr(const QString& text) {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()),
                             static_cast<UINT>(text.size()));
}

QString guidText(const GUID& guid) {
    OLECHAR text[40];
    const int length = StringFromGUID2(&guid, text, 40);
    // The returned length of 39 counts the null, which must not become part of the text.
    return toQString(text, static_cast<UINT>(length - 1));
}

bool guidFromText(const QString& text, GUID& guid) {
    // CLSIDFromString needs terminated text, which utf16() provides.
    return CLSIDFromString(reinterpret_cast<const OLECHAR*>(text.utf16()), &guid) == S_OK;
}

QVariant toQVariant(const VARIANT& value) {
    Record record;
    if (readRecord(value, record))
        return QVariant::fromValue(record);
    VARIANT plain{};
    // A value that cannot be converted becomes an invalid QVariant, not an error.
    if (VariantChangeType(&plain, &value, 0, VT_VARIANT) != S_OK)
        return {};
    QVariant result;
    switch (plain.vt) {
    case VT_I2:
        result = QVariant::fromValue<short>(plain.u.iVal);
        break;
    case VT_I4:
        result = QVariant::fromValue<int>(plain.u.lVal);
        break;
    case VT_UI1:
        result = QVariant::fromValue<int>(plain.u.bVal);
        break;
    case VT_R4:
        result = QVariant::fromValue<double>(plain.u.fltVal);
        break;
    case VT_R8:
    case VT_DATE:
        result = plain.u.dblVal;
        break;
    case VT_CY:
        // Currency is an integer scaled by 10000: 12345 becomes 1.2345.
        result = static_cast<double>(plain.u.cyVal) / 10000.0;
        break;
    case VT_BOOL:
        result = plain.u.boolVal != 0;
        break;
    case VT_BSTR:
        result = toQString(plain.u.bstrVal);
        break;
    case VT_DISPATCH:
        // DispatchObject takes over one reference and VariantClear below releases the one in
        // plain, so a second is needed.
        if (plain.u.pdispVal != nullptr)
            plain.u.pdispVal->AddRef();
        result = QVariant::fromValue(DispatchObject(plain.u.pdispVal));
        break;
    default:
        break;
    }
    VariantClear(&plain);
    return result;
}

VARIANT toVariant(const QVariant& value) {
    VARIANT result{};
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        // This pair is the automation convention for an omitted optional argument.
        result.vt = VT_ERROR;
        result.u.scode = DISP_E_PARAMNOTFOUND;
        break;
    case QMetaType::Bool:
        result.vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the bool is not assigned directly.
        result.u.boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        result.vt = VT_I2;
        result.u.iVal = static_cast<SHORT>(value.toInt());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        result.vt = VT_I4;
        result.u.lVal = static_cast<LONG>(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        result.vt = VT_R8;
        result.u.dblVal = value.toDouble();
        break;
    default:
        // Record and DispatchObject get their type ids at run time, so they cannot be case labels
        // and are compared here.
        if (value.metaType() == QMetaType::fromType<Record>()) {
            const Record record = value.value<Record>();
            return recordVariant(record.id, record.name, record.data.constData(),
                                 static_cast<ULONG>(record.data.size()));
        }
        if (value.metaType() == QMetaType::fromType<DispatchObject>()) {
            result.vt = VT_DISPATCH;
            // The pointer is borrowed from the object stored in value, which keeps it alive until
            // AddRef gives the VARIANT its own reference.
            result.u.pdispVal = value.value<DispatchObject>().dispatch();
            if (result.u.pdispVal != nullptr)
                result.u.pdispVal->AddRef();
            return result;
        }
        // Any other type goes as text; one that QVariant cannot turn into a string arrives as an
        // empty string.
        result.vt = VT_BSTR;
        result.u.bstrVal = toBstr(value.toString());
        break;
    }
    return result;
}

} // namespace automation
