// Events reach every advised sink, whatever one of them does.
#include "controls/connection_point.h"

#include "platform/automation/guid_compare.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const IID kEvents = {0xD930B90B, 0x6D00, 0x4DD9, {0xA3, 0xED, 0xC1, 0x17, 0x2E, 0xAD, 0x0B, 0x7C}};

// A sink that counts its references and its events, and may throw from its event.
class CountingSink final : public IDispatch {
public:
    explicit CountingSink(bool throws) : m_throws(throws) {}

    HRESULT QueryInterface(REFIID iid, void** out) override {
        // A REFIID is a pointer here, so null is refused before the comparisons read through it. A
        // request for kEvents gets the plain IDispatch pointer, the only interface this sink has.
        if (iid == nullptr || !(*iid == IID_IDispatch || *iid == kEvents || *iid == IID_IUnknown))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    // Reaching zero deletes nothing, because the sinks are locals of the test. The count starts at
    // 0, so it equals the references others hold.
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        // Counted before the throw, so a failed delivery still shows as an event.
        ++events;
        if (m_throws)
            throw std::runtime_error("a host's handler failed");
        return S_OK;
    }

    ULONG references = 0;
    int events = 0;

private:
    bool m_throws;
};

// The point's container: the point's reference count is its own.
class Container final : public IConnectionPointContainer {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT EnumConnectionPoints(void**) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
};

TEST(ConnectionPoint, ASinkThatThrowsKeepsNeitherTheOthersFromTheEventNorTheirReferences) {
    Container container;
    CountingSink failing(true);
    CountingSink listening(false);
    {
        portlynx::ConnectionPoint point(container, kEvents);
        DWORD first = 0;
        DWORD second = 0;
        // The failing sink is advised first, so a delivery in that order meets the exception
        // before it comes to the listening one.
        ASSERT_EQ(point.Advise(&failing, &first), S_OK);
        ASSERT_EQ(point.Advise(&listening, &second), S_OK);
        std::vector<VARIANT> arguments;
        EXPECT_NO_THROW(point.fire(1, arguments));
        // The second round shows that a sink stays advised after it has thrown.
        EXPECT_NO_THROW(point.fire(1, arguments));
        EXPECT_EQ(failing.events, 2);
        EXPECT_EQ(listening.events, 2);
        // One reference is what the advised point holds; a second would mean one taken for the
        // call was lost when Invoke threw.
        EXPECT_EQ(failing.references, 1u);
        EXPECT_EQ(listening.references, 1u);
    }
    // The inner block has ended the point, whose destruction gives back the last reference to each
    // sink.
    EXPECT_EQ(failing.references, 0u);
    EXPECT_EQ(listening.references, 0u);
}

} // namespace
