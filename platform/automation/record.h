#pragma once
// Records in variants: a VT_RECORD variant carries a copy of the record's bytes and an
// IRecordInfo that names the record by its GUID. Records here are flat (numbers only, no text
// or object fields), which is what the published records are.
#include "platform/automation/automation.h"

#include <QByteArray>
#include <QString>

namespace automation {

// A new VT_RECORD variant holding a copy of the size bytes at data; VariantClear frees it.
VARIANT recordVariant(const GUID& recordId, const QString& name, const void* data, ULONG size);

// The record's GUID and a copy of its bytes (read through a by-reference variant); false when
// the variant holds no record.
bool readRecord(const VARIANT& value, GUID& recordId, QByteArray& data);

} // namespace automation
