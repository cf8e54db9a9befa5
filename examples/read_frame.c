/* Reads one weighing from a balance on TCP through the control "Quorvel_2.Comm":
 *   read_frame HOST PORT
 * prints the first frame the balance answers to "SI" (an immediate reading). */
#include "platform/automation/automation.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The control's event interface __Comm; OnComm is its member 1, ErrorComm its member 2. */
static const IID kCommEvents = {
    0xD930B90B, 0x6D00, 0x4DD9, {0xA3, 0xED, 0xC1, 0x17, 0x2E, 0xAD, 0x0B, 0x7C}};

static char g_frame[256]; /* the first frame received */
static LONG g_error;      /* the number of the last link error */

/* The event sink: an IDispatch that lives as long as the program. */
static HRESULT SinkQueryInterface(IDispatch* self, REFIID iid, void** out) {
    if (memcmp(iid, &IID_IUnknown, sizeof(IID)) != 0 &&
        memcmp(iid, &IID_IDispatch, sizeof(IID)) != 0 &&
        memcmp(iid, &kCommEvents, sizeof(IID)) != 0) {
        *out = NULL;
        return E_NOINTERFACE;
    }
    *out = self;
    return S_OK;
}
static ULONG SinkAddRef(IDispatch* self) {
    (void)self;
    return 1;
}
static ULONG SinkRelease(IDispatch* self) {
    (void)self;
    return 1;
}
static HRESULT SinkGetTypeInfoCount(IDispatch* self, UINT* count) {
    (void)self;
    *count = 0;
    return S_OK;
}
static HRESULT SinkGetTypeInfo(IDispatch* self, UINT index, LCID lcid, void** info) {
    (void)self, (void)index, (void)lcid;
    *info = NULL;
    return E_NOTIMPL;
}
static HRESULT SinkGetIDsOfNames(IDispatch* self, REFIID iid, OLECHAR** names, UINT count,
                                 LCID lcid, DISPID* ids) {
    (void)self, (void)iid, (void)names, (void)count, (void)lcid, (void)ids;
    return E_NOTIMPL;
}
/* Arguments stand last to first: OnComm's FrameData is rgvarg[3], ErrorComm's Number rgvarg[2]. */
static HRESULT SinkInvoke(IDispatch* self, DISPID id, REFIID iid, LCID lcid, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* info, UINT* argErr) {
    (void)self, (void)iid, (void)lcid, (void)flags, (void)result, (void)info, (void)argErr;
    if (id == 1 && g_frame[0] == 0) {
        BSTR text = params->rgvarg[3].u.bstrVal;
        for (UINT i = 0; i < SysStringLen(text) && i + 1 < sizeof g_frame; i++)
            g_frame[i] = (char)text[i];
    } else if (id == 2) {
        g_error = params->rgvarg[2].u.lVal;
    }
    return S_OK;
}
static const IDispatchVtbl kSinkTable = {
    SinkQueryInterface, SinkAddRef,        SinkRelease, SinkGetTypeInfoCount,
    SinkGetTypeInfo,    SinkGetIDsOfNames, SinkInvoke};
static IDispatch g_sink = {&kSinkTable};

static VARIANT Text(const char* ascii) {
    OLECHAR wide[64];
    UINT length = 0;
    for (; ascii[length] != 0 && length < 64; length++)
        wide[length] = (OLECHAR)ascii[length];
    VARIANT value = {.vt = VT_BSTR};
    value.u.bstrVal = SysAllocStringLen(wide, length);
    return value;
}
static VARIANT Long(LONG number) {
    VARIANT value = {.vt = VT_I4};
    value.u.lVal = number;
    return value;
}

/* Calls a member by its name: a property put, or a method with one argument. */
static HRESULT Invoke(IDispatch* object, const char* name, WORD flags, VARIANT argument) {
    VARIANT member = Text(name);
    DISPID id;
    HRESULT hr = object->lpVtbl->GetIDsOfNames(object, &IID_NULL, &member.u.bstrVal, 1, 0, &id);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&argument, flags == DISPATCH_PROPERTYPUT ? &named : NULL, 1,
                         flags == DISPATCH_PROPERTYPUT ? 1 : 0};
    if (hr == S_OK)
        hr = object->lpVtbl->Invoke(object, id, &IID_NULL, 0, flags, &params, NULL, NULL, NULL);
    VariantClear(&member);
    VariantClear(&argument);
    return hr;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: read_frame HOST PORT\n");
        return 2;
    }
    OleInitialize(NULL);
    const OLECHAR progId[] = u"Quorvel_2.Comm";
    CLSID clsid;
    IDispatch* comm = NULL;
    if (CLSIDFromProgID(progId, &clsid) != S_OK ||
        CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&comm) !=
            S_OK) {
        fprintf(stderr, "Quorvel_2.Comm is not registered\n");
        return 1;
    }
    IConnectionPointContainer* container;
    IConnectionPoint* point;
    DWORD cookie;
    comm->lpVtbl->QueryInterface(comm, &IID_IConnectionPointContainer, (void**)&container);
    container->lpVtbl->FindConnectionPoint(container, &kCommEvents, &point);
    point->lpVtbl->Advise(point, (IUnknown*)&g_sink, &cookie);

    /* TCP is source 1; opening waits up to 3 s for the connection and reports a failure as
     * ErrorComm. The command carries its own line end. */
    Invoke(comm, "CommSource", DISPATCH_PROPERTYPUT, Long(1));
    Invoke(comm, "NetRemoteHost", DISPATCH_PROPERTYPUT, Text(argv[1]));
    Invoke(comm, "NetRemotePort", DISPATCH_PROPERTYPUT, Long(atoi(argv[2])));
    VARIANT open = {.vt = VT_BOOL};
    open.u.boolVal = VARIANT_TRUE;
    Invoke(comm, "CommOpen", DISPATCH_PROPERTYPUT, open);
    Invoke(comm, "OutputData", DISPATCH_METHOD, Text("SI\r\n"));

    /* Events arrive while the host pumps messages. */
    for (int waited = 0; g_frame[0] == 0 && g_error == 0 && waited < 5000; waited += 10)
        PumpMessages(10);

    point->lpVtbl->Unadvise(point, cookie);
    point->lpVtbl->Release(point);
    container->lpVtbl->Release(container);
    comm->lpVtbl->Release(comm);
    OleUninitialize();
    if (g_frame[0] == 0) {
        fprintf(stderr, "no frame (link error %d)\n", (int)g_error);
        return 1;
    }
    printf("%.*s\n", (int)strcspn(g_frame, "\r\n"), g_frame);
    return 0;
}
