/* A host written in C that knows only the runtime's exported functions, the registry and the
 * dispatch identifiers: it registers the library given as its argument, creates
 * "Quorvel_2.Comm" by ProgID, sets and reads properties and receives events. */
#include "platform/automation/automation.h"

#include <stdio.h>
#include <string.h>

/* Returns 1 from the enclosing function on failure, so it belongs in main, where that becomes the
   exit code. The do-while makes it a single statement that takes a semicolon. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);                \
            return 1;                                                                              \
        }                                                                                          \
    } while (0)

/* Used twice: to find the connection point, and by the sink to recognise the same interface when
   it is queried. */
static const IID kCommEvents = {
    0xD930B90B, 0x6D00, 0x4DD9, {0xA3, 0xED, 0xC1, 0x17, 0x2E, 0xAD, 0x0B, 0x7C}};

/* The event sink: an IDispatch whose Invoke records the last event. */
typedef struct Sink {
    /* Must stay the first member: the methods receive an IDispatch pointer and cast it to Sink,
       which works only while both share one address. */
    IDispatch dispatch;
    ULONG references;
    DISPID lastEvent;
    int eventCount;
    LONG lastNumber;
    VARIANT_BOOL lastState;
} Sink;

/* One pointer answers for all three interfaces, because the event interface is called through
   IDispatch as well. Any other identifier gives a null pointer and E_NOINTERFACE. */
static HRESULT SinkQueryInterface(IDispatch* self, REFIID iid, void** out) {
    if (memcmp(iid, &IID_IUnknown, sizeof(IID)) == 0 ||
        memcmp(iid, &IID_IDispatch, sizeof(IID)) == 0 ||
        memcmp(iid, &kCommEvents, sizeof(IID)) == 0) {
        *out = self;
        /* The pointer handed out carries its own reference, which the caller must release. */
        self->lpVtbl->AddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}
static ULONG SinkAddRef(IDispatch* self) {
    return ++((Sink*)self)->references;
}
/* Only counts. The sink lives on main's stack, so reaching zero frees nothing. */
static ULONG SinkRelease(IDispatch* self) {
    return --((Sink*)self)->references;
}
/* Reports no type information, in keeping with the two methods below that return E_NOTIMPL; events
   arrive by identifier, not by name. */
static HRESULT SinkGetTypeInfoCount(IDispatch* self, UINT* count) {
    (void)self;
    *count = 0;
    return S_OK;
}
static HRESULT SinkGetTypeInfo(IDispatch* self, UINT index, LCID lcid, void** info) {
    (void)self, (void)index, (void)lcid, (void)info;
    return E_NOTIMPL;
}
static HRESULT SinkGetIDsOfNames(IDispatch* self, REFIID iid, OLECHAR** names, UINT count,
                                 LCID lcid, DISPID* ids) {
    (void)self, (void)iid, (void)names, (void)count, (void)lcid, (void)ids;
    return E_NOTIMPL;
}
static HRESULT SinkInvoke(IDispatch* self, DISPID id, REFIID iid, LCID lcid, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argErr) {
    Sink* sink = (Sink*)self;
    (void)iid, (void)lcid, (void)flags, (void)result, (void)exception, (void)argErr;
    sink->lastEvent = id;
    sink->eventCount++;
    /* Count and type are checked before the union is read; an event of another shape is still
       counted but leaves lastState as it was. */
    if (id == 4 && params->cArgs == 1 && params->rgvarg[0].vt == VT_BOOL)
        sink->lastState = params->rgvarg[0].u.boolVal;
    /* ErrorComm(Number, Description, Source): arguments stand last to first. */
    if (id == 2 && params->cArgs == 3 && params->rgvarg[2].vt == VT_I4)
        sink->lastNumber = params->rgvarg[2].u.lVal;
    return S_OK;
}
/* The entries must follow the interface's order: the three IUnknown methods, then the four of
   IDispatch. */
static const IDispatchVtbl kSinkTable = {
    SinkQueryInterface, SinkAddRef,        SinkRelease, SinkGetTypeInfoCount,
    SinkGetTypeInfo,    SinkGetIDsOfNames, SinkInvoke};

/* Widens ASCII to a BSTR that the caller must free, here through VariantClear. Text beyond 63
   characters is cut, and "" gives an allocated string of length 0. */
static BSTR text(const char* ascii) {
    OLECHAR buffer[64];
    UINT length = 0;
    while (ascii[length] != 0 && length < 63) {
        buffer[length] = (OLECHAR)ascii[length];
        length++;
    }
    return SysAllocStringLen(buffer, length);
}

/* A property put passes its new value as a named argument, DISPID_PROPERTYPUT, hence one argument
   and one name. The value stays the caller's to clear. */
static HRESULT put(IDispatch* object, DISPID id, VARIANT* value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {value, &named, 1, 1};
    return object->lpVtbl->Invoke(object, id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, NULL,
                                  NULL, NULL);
}

/* Arguments go by position only, so no names are passed. The result and exception may be NULL when
   the caller has no use for them. */
static HRESULT call(IDispatch* object, DISPID id, WORD flags, VARIANT* argumentsLastToFirst,
                    UINT count, VARIANT* result, EXCEPINFO* exception) {
    DISPPARAMS params = {argumentsLastToFirst, NULL, count, 0};
    return object->lpVtbl->Invoke(object, id, &IID_NULL, 0, flags, &params, result, exception,
                                  NULL);
}

int main(int argc, char** argv) {
    CHECK(argc == 2);
    CHECK(OleInitialize(NULL) == S_OK);
    /* Registration has to come before the ProgID lookup below, which depends on the registry. */
    CHECK(RegisterServerLibrary(argv[1], 0) == S_OK);

    /* Spelled out by character because a wide literal consists of wchar_t, whose size need not
       match OLECHAR. */
    OLECHAR progId[] = {'Q', 'u', 'o', 'r', 'v', 'e', 'l', '_', '2', '.', 'C', 'o', 'm', 'm', 0};
    CLSID clsid;
    CHECK(CLSIDFromProgID(progId, &clsid) == S_OK);
    OLECHAR clsidText[39];
    /* The text form has 38 characters, braces and hyphens included; the returned 39 counts the
       terminating zero. The closing brace is therefore at index 37. */
    CHECK(StringFromGUID2(&clsid, clsidText, 39) == 39);
    CHECK(clsidText[1] == '2' && clsidText[2] == '4' && clsidText[37] == '}');

    IDispatch* comm = NULL;
    CHECK(CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&comm) ==
          S_OK);

    /* CommSource = "1" (text converts), read back as 1. */
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.u.bstrVal = text("1");
    CHECK(put(comm, 0x68030008, &value) == S_OK);
    /* Frees the string and leaves the variant empty, so it can be filled again below. */
    VariantClear(&value);
    VARIANT result;
    VariantInit(&result);
    CHECK(call(comm, 0x68030008, DISPATCH_PROPERTYGET, NULL, 0, &result, NULL) == S_OK);
    CHECK(result.vt == VT_I4 && result.u.lVal == 1);
    VariantClear(&result);

    /* MarkersEndOfFrame = "" reads back as CR LF. */
    value.vt = VT_BSTR;
    value.u.bstrVal = text("");
    CHECK(put(comm, 0x68030009, &value) == S_OK);
    VariantClear(&value);
    CHECK(call(comm, 0x68030009, DISPATCH_PROPERTYGET, NULL, 0, &result, NULL) == S_OK);
    CHECK(result.vt == VT_BSTR && SysStringLen(result.u.bstrVal) == 2 &&
          result.u.bstrVal[0] == '\r' && result.u.bstrVal[1] == '\n');
    VariantClear(&result);

    /* Advise the sink and receive events. */
    IConnectionPointContainer* container = NULL;
    CHECK(comm->lpVtbl->QueryInterface(comm, &IID_IConnectionPointContainer, (void**)&container) ==
          S_OK);
    IConnectionPoint* point = NULL;
    CHECK(container->lpVtbl->FindConnectionPoint(container, &kCommEvents, &point) == S_OK);
    /* Starts with main's own reference. lastState starts at 1, which is neither VARIANT_TRUE (-1)
       nor VARIANT_FALSE (0), so the check below passes only if the event wrote it. */
    Sink sink = {{&kSinkTable}, 1, 0, 0, 0, 1};
    DWORD cookie = 0;
    CHECK(point->lpVtbl->Advise(point, (IUnknown*)&sink.dispatch, &cookie) == S_OK);

    CHECK(call(comm, 0x60030015, DISPATCH_METHOD, NULL, 0, NULL, NULL) == S_OK);
    /* Checked straight after the call, so the event has to arrive before Invoke returns. */
    CHECK(sink.eventCount == 1 && sink.lastEvent == 4 && sink.lastState == VARIANT_FALSE);

    VARIANT arguments[3];
    VariantInit(&arguments[0]);
    arguments[0].vt = VT_I4;
    arguments[0].u.lVal = 1;
    arguments[1].vt = VT_BSTR;
    arguments[1].u.bstrVal = text("refused");
    arguments[2].vt = VT_I4;
    /* Index 2 is the first parameter because the array runs last to first; the sink reads the
       number from the same index. */
    arguments[2].u.lVal = 10061;
    CHECK(call(comm, 0x60030016, DISPATCH_METHOD, arguments, 3, NULL, NULL) == S_OK);
    /* Only the string owns memory; the two integers need no clearing. */
    VariantClear(&arguments[1]);
    /* The event count runs on from the first event, so 2 means exactly one more arrived. */
    CHECK(sink.eventCount == 2 && sink.lastEvent == 2 && sink.lastNumber == 10061);

    /* Back to no source: RaiseCommState is run-time error 91. */
    value.vt = VT_I4;
    value.u.lVal = 0;
    CHECK(put(comm, 0x68030008, &value) == S_OK);
    EXCEPINFO exception;
    /* Zeroed so that a string the callee leaves unset is NULL, which SysFreeString ignores. */
    memset(&exception, 0, sizeof exception);
    CHECK(call(comm, 0x60030015, DISPATCH_METHOD, NULL, 0, NULL, &exception) == DISP_E_EXCEPTION);
    /* Run-time error 91 is 0x5B, added to the base 0x800A0000. The cast is needed because scode is
       signed. */
    CHECK((uint32_t)exception.scode == 0x800A005Bu);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);

    /* A wrong argument count is refused. */
    CHECK(call(comm, 0x6003000C, DISPATCH_METHOD, NULL, 0, NULL, NULL) == DISP_E_BADPARAMCOUNT);

    PumpMessages(10);
    CHECK(point->lpVtbl->Unadvise(point, cookie) == S_OK);
    /* A cookie is valid for one Unadvise; the second attempt must find no connection. */
    CHECK(point->lpVtbl->Unadvise(point, cookie) == CONNECT_E_NOCONNECTION);
    point->lpVtbl->Release(point);
    container->lpVtbl->Release(container);
    comm->lpVtbl->Release(comm);
    /* Back at the starting count: each reference the connection took on the sink has been
       released. */
    CHECK(sink.references == 1);
    /* Comes last, after every interface pointer obtained above has been released. */
    OleUninitialize();
    printf("C host: ok\n");
    return 0;
}
