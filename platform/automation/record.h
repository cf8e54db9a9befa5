#pragma once
// Records in variants: a VT_RECORD variant carries a copy of the record's bytes and an
// IRecordInfo that names the record by its GUID. Records here are flat (numbers only, no text
// or object fields), which is what the published records are.
#include "platform/automation/automation.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace automation {

// A record as a C++ host holds it: its GUID, its type name and a copy of its bytes.
struct Record {
    GUID id{};
    QString name;
    QByteArray data;
    bool operator==(const Record& other) const;
};

// A new VT_RECORD variant holding a copy of the size bytes at data; VariantClear frees it.
VARIANT recordVariant(const GUID& recordId, const QString& name, const void* data, ULONG size);

// A VT_RECORD | VT_BYREF variant that refers to the size bytes at data, for an argument the
// callee may change. VariantClear leaves a by-reference variant alone: the caller releases its
// pRecInfo when the call is over.
VARIANT recordReference(const GUID& recordId, const QString& name, void* data, ULONG size);

// The record of the variant (read through a by-reference variant); false when it holds none.
bool readRecord(const VARIANT& value, Record& record);

} // namespace automation

Q_DECLARE_METATYPE(automation::Record)
