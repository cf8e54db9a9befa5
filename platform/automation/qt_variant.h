#pragma once
// Conversions between the automation data types and Qt's, for C++ hosts and servers.
#include "platform/automation/automation.h"

#include <QString>
#include <QVariant>

namespace automation {

QString toQString(const OLECHAR* text, UINT length);
// A null BSTR is the empty text.
QString toQString(BSTR text);
// A new BSTR the caller frees with SysFreeString (or hands over inside a VARIANT).
BSTR toBstr(const QString& text);

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
QString guidText(const GUID& guid);
// False when the text is no GUID in that form.
bool guidFromText(const QString& text, GUID& guid);

// The value of the variant (read through a by-reference variant): integers, doubles, bools,
// texts; a record as a Record, an object as a DispatchObject; anything else gives an invalid
// QVariant.
QVariant toQVariant(const VARIANT& value);
// A new variant for the value: int -> VT_I4, short -> VT_I2, bool -> VT_BOOL, double -> VT_R8,
// Record -> VT_RECORD, DispatchObject -> VT_DISPATCH, text -> VT_BSTR, an invalid QVariant ->
// VT_ERROR "parameter not found" (a missing argument).
VARIANT toVariant(const QVariant& value);

// Owns a VARIANT and clears it at the end of its life.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    explicit Variant(const QVariant& value) : m_value(toVariant(value)) {}
    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* get() { return &m_value; }
    const VARIANT& value() const { return m_value; }

private:
    VARIANT m_value;
};

} // namespace automation
