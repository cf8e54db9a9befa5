#pragma once
// The reference count and the interface lookup of a C++ object that implements one interface:
// it starts with one reference for its creator and deletes itself when the last one goes.
#include "platform/automation/automation.h"
#include "platform/automation/guid_compare.h"

#include <atomic>
#include <initializer_list>

namespace automation {

template <typename Interface> class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    virtual ~RefCounted() = default;

protected:
    // Hands out a new reference to this object for IUnknown and for each of the own interfaces.
    HRESULT answer(REFIID iid, std::initializer_list<IID> own, void** out) {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (iid == nullptr || !answers(*iid, own))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<Interface*>(this);
        return S_OK;
    }

private:
    static bool answers(const IID& iid, std::initializer_list<IID> own) {
        if (iid == IID_IUnknown)
            return true;
        for (const IID& candidate : own)
            if (iid == candidate)
                return true;
        return false;
    }

    std::atomic<ULONG> m_references{1};
};

} // namespace automation
