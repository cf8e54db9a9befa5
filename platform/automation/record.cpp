/*
 * Packs a flat record and a small reference-counted description of it into a VT_RECORD variant,
 * and unpacks such a variant into a Record. recordVariant and recordReference create the
 * description with one reference, which passes to the variant; the first also allocates the bytes
 * through it, while the second borrows the caller's. Allocation and freeing both go through the
 * description, so they stay on the same heap. readRecord uses the interface alone and therefore
 * also accepts descriptions implemented elsewhere.
 */
#include "platform/automation/record.h"

#include "platform/automation/guid_compare.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/ref_counted.h"

#include <cstdlib>
#include <cstring>

namespace automation {

namespace {

// Knows a GUID, a name and a byte count, but no fields. Copying raw memory duplicates a record
// completely only because the bytes own nothing; a text or object field would need real work in
// the clear, copy and destroy methods.
class FlatRecordInfo final : public RefCounted<IRecordInfo> {
public:
    FlatRecordInfo(const GUID& id, const QString& name, ULONG size)
        : m_id(id), m_name(name), m_size(size) {}

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, {IID_IRecordInfo}, out);
    }
    HRESULT RecordInit(void* data) override {
        if (data == nullptr)
            return E_INVALIDARG;
        std::memset(data, 0, m_size);
        return S_OK;
    }
    // Flat bytes hold nothing to release, so the record keeps its contents and is not zeroed.
    HRESULT RecordClear(void* data) override { return data != nullptr ? S_OK : E_INVALIDARG; }
    HRESULT RecordCopy(void* from, void* to) override {
        if (from == nullptr || to == nullptr)
            return E_INVALIDARG;
        std::memcpy(to, from, m_size);
        return S_OK;
    }
    HRESULT GetGuid(GUID* guid) override {
        if (guid == nullptr)
            return E_POINTER;
        *guid = m_id;
        return S_OK;
    }
    HRESULT GetName(BSTR* name) override {
        if (name == nullptr)
            return E_POINTER;
        *name = toBstr(m_name);
        return S_OK;
    }
    HRESULT GetSize(ULONG* size) override {
        if (size == nullptr)
            return E_POINTER;
        *size = m_size;
        return S_OK;
    }
    HRESULT GetTypeInfo(void** typeInfo) override { return notImplemented(typeInfo); }
    HRESULT GetField(void*, const OLECHAR*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetFieldNoCopy(void*, const OLECHAR*, VARIANT*, void** dataField) override {
        return notImplemented(dataField);
    }
    HRESULT PutField(ULONG, void*, const OLECHAR*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT PutFieldNoCopy(ULONG, void*, const OLECHAR*, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetFieldNames(ULONG*, BSTR*) override { return E_NOTIMPL; }
    // Asks the other description for its GUID through the interface, so the two need not share a
    // class; name and size play no part.
    BOOL IsMatchingType(IRecordInfo* other) override {
        GUID id{};
        return other != nullptr && other->GetGuid(&id) == S_OK && id == m_id ? 1 : 0;
    }
    // A size of 0 still asks for one byte, since calloc may answer a zero-size request with null,
    // which RecordCreateCopy takes for lack of memory.
    void* RecordCreate() override { return std::calloc(1, m_size == 0 ? 1 : m_size); }
    HRESULT RecordCreateCopy(void* source, void** copy) override {
        if (source == nullptr || copy == nullptr)
            return E_INVALIDARG;
        *copy = RecordCreate();
        if (*copy == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(*copy, source, m_size);
        return S_OK;
    }
    HRESULT RecordDestroy(void* data) override {
        std::free(data);
        return S_OK;
    }

private:
    // Nulls the output pointer so that a caller who overlooks the error does not follow a stale
    // one.
    static HRESULT notImplemented(void** out) {
        if (out != nullptr)
            *out = nullptr;
        return E_NOTIMPL;
    }

    GUID m_id;
    QString m_name;
    ULONG m_size;
};

} // namespace

VARIANT recordVariant(const GUID& recordId, const QString& name, const void* data, ULONG size) {
    auto* info = new FlatRecordInfo(recordId, name, size);
    VARIANT result{};
    result.vt = VT_RECORD;
    result.u.brecVal.pRecInfo = info;
    result.u.brecVal.pvRecord = info->RecordCreate();
    // With null data the record stays zero-filled, as RecordCreate made it.
    if (data != nullptr && result.u.brecVal.pvRecord != nullptr)
        std::memcpy(result.u.brecVal.pvRecord, data, size);
    return result;
}

VARIANT recordReference(const GUID& recordId, const QString& name, void* data, ULONG size) {
    VARIANT result{};
    result.vt = VT_RECORD | VT_BYREF;
    result.u.brecVal.pRecInfo = new FlatRecordInfo(recordId, name, size);
    // Borrowed, not copied: the callee writes straight into the caller's bytes, which must outlive
    // the variant's use.
    result.u.brecVal.pvRecord = data;
    return result;
}

bool Record::operator==(const Record& other) const {
    return id == other.id && name == other.name && data == other.data;
}

bool readRecord(const VARIANT& value, Record& record) {
    const VARIANT* source = &value;
    // Follows a single level of reference; a null inner pointer leaves the outer variant in place,
    // and the type test below then rejects it.
    if (value.vt == (VT_VARIANT | VT_BYREF) && value.u.pvarVal != nullptr)
        source = value.u.pvarVal;
    IRecordInfo* info = source->u.brecVal.pRecInfo;
    if ((source->vt & ~VT_BYREF) != VT_RECORD || info == nullptr ||
        source->u.brecVal.pvRecord == nullptr)
        return false;
    ULONG size = 0;
    BSTR name = nullptr;
    if (info->GetGuid(&record.id) != S_OK || info->GetSize(&size) != S_OK)
        return false;
    record.name = info->GetName(&name) == S_OK ? toQString(name) : QString();
    SysFreeString(name);
    record.data = QByteArray(static_cast<const char*>(source->u.brecVal.pvRecord),
                             static_cast<qsizetype>(size));
    return true;
}

} // namespace automation
