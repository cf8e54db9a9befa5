/* The C surface of the automation runtime: data types, interface tables and exported functions.
 * Hosts and servers in any language that can call C use the library through this header alone.
 *
 * Layout (x86-64, the platform's C calling convention): an interface pointer points to a pointer
 * to a table of functions whose first three slots are QueryInterface, AddRef and Release. The
 * 32-bit types stay 32-bit (HRESULT, LONG, DISPID, LCID, ULONG). Text is BSTR: UTF-16 with a
 * 32-bit byte-length prefix, allocated and freed only through SysAllocStringLen/SysFreeString.
 *
 * Creation: CoCreateInstance by class identifier (CLSIDFromProgID turns a ProgID into one) reads
 * the per-user registry file ${XDG_CONFIG_HOME:-$HOME/.config}/automation/registry.ini, loads
 * the library named by Classes\CLSID\{...}\InprocServer32 and calls its DllGetClassObject.
 *
 * Message loop: a host that has no event loop calls OleInitialize once and PumpMessages while it
 * waits for events; timers and events of the objects run inside PumpMessages. */
#ifndef PLATFORM_AUTOMATION_AUTOMATION_H
#define PLATFORM_AUTOMATION_AUTOMATION_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define AUTO_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define AUTO_EXPORT extern __attribute__((visibility("default")))
#endif

typedef int32_t HRESULT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t DISPID;
typedef uint32_t LCID;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef int32_t SCODE;
typedef int16_t SHORT;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
typedef double DATE;
typedef int64_t CY; /* currency: the value times 10000 */
#ifdef __cplusplus
typedef char16_t OLECHAR;
#else
typedef uint16_t OLECHAR;
#endif
typedef OLECHAR* BSTR;

typedef struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID* REFGUID;
typedef const IID* REFIID;
typedef const CLSID* REFCLSID;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_FAIL ((HRESULT)0x80004005)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3)
#define CO_E_DLLNOTFOUND ((HRESULT)0x800401F8)
#define CO_E_ERRORINDLL ((HRESULT)0x800401F9)
#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200)
#define CONNECT_E_CANNOTCONNECT ((HRESULT)0x80040202)
#define SELFREG_E_CLASS ((HRESULT)0x80040201)
#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000A)
#define DISP_E_PARAMNOTOPTIONAL ((HRESULT)0x8002000F)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000E)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802B)
#define TYPE_E_LIBNOTREGISTERED ((HRESULT)0x8002801D)

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_RECORD = 36,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000
};

/* Dispatch flags of IDispatch::Invoke. */
#define DISPATCH_METHOD 1
#define DISPATCH_PROPERTYGET 2
#define DISPATCH_PROPERTYPUT 4
#define DISPATCH_PROPERTYPUTREF 8
#define DISPID_PROPERTYPUT (-3)
#define DISPID_ABOUTBOX (-552)
#define DISPID_VALUE 0
#define DISPID_NEWENUM (-4)

#ifdef __cplusplus
class IUnknown;
class IDispatch;
class IRecordInfo;
class IEnumVARIANT;
class IConnectionPoint;
class IConnectionPointContainer;
class IPropertyBag;
#else
typedef struct IUnknown IUnknown;
typedef struct IDispatch IDispatch;
typedef struct IRecordInfo IRecordInfo;
typedef struct IEnumVARIANT IEnumVARIANT;
typedef struct IConnectionPoint IConnectionPoint;
typedef struct IConnectionPointContainer IConnectionPointContainer;
typedef struct IPropertyBag IPropertyBag;
typedef struct IClassFactory IClassFactory;
typedef struct IPersistPropertyBag IPersistPropertyBag;
typedef struct ITypeLibrary ITypeLibrary;
#endif
typedef struct VARIANT VARIANT;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        LONG lVal;
        uint8_t bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SHORT* piVal;
        LONG* plVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
        struct {
            void* pvRecord;
            IRecordInfo* pRecInfo;
        } brecVal;
    } u;
};
typedef VARIANT VARIANTARG;

/* Arguments stand last to first in rgvarg; named arguments name their position by DISPID. */
typedef struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

/* scode carries the failure; wCode is 0 then. A run-time error number n travels as
 * scode = 0x800A0000 | n with its description. */
typedef struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(struct EXCEPINFO*);
    SCODE scode;
} EXCEPINFO;

#define AUTO_RUNTIME_ERROR_SCODE(number) ((SCODE)(0x800A0000u | (uint32_t)(number)))

/* ---- Interfaces. ---- */
#ifdef __cplusplus
/* C++: classes with only pure virtual functions in slot order, the same tables as in C. */
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};
class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, void** typeInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;
};
class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};
/* Walks the values of a collection; Next answers S_FALSE when fewer than asked were left. */
class IEnumVARIANT : public IUnknown {
public:
    virtual HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;
};
class IConnectionPointContainer : public IUnknown {
public:
    virtual HRESULT EnumConnectionPoints(void** enumerator) = 0;
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) = 0;
};
class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(void** enumerator) = 0;
};
/* A bag of named values a persisted object reads and writes. */
class IPropertyBag : public IUnknown {
public:
    virtual HRESULT Read(const OLECHAR* name, VARIANT* value, void* errorLog) = 0;
    virtual HRESULT Write(const OLECHAR* name, VARIANT* value) = 0;
};
class IPersistPropertyBag : public IUnknown {
public:
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, void* errorLog) = 0;
    virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) = 0;
};
/* A record's description; a VT_RECORD variant carries its data and this interface. Slots the
 * runtime does not need answer E_NOTIMPL. */
class IRecordInfo : public IUnknown {
public:
    virtual HRESULT RecordInit(void* data) = 0;
    virtual HRESULT RecordClear(void* data) = 0;
    virtual HRESULT RecordCopy(void* from, void* to) = 0;
    virtual HRESULT GetGuid(GUID* guid) = 0;
    virtual HRESULT GetName(BSTR* name) = 0;
    virtual HRESULT GetSize(ULONG* size) = 0;
    virtual HRESULT GetTypeInfo(void** typeInfo) = 0;
    virtual HRESULT GetField(void* data, const OLECHAR* name, VARIANT* field) = 0;
    virtual HRESULT GetFieldNoCopy(void* data, const OLECHAR* name, VARIANT* field,
                                   void** dataField) = 0;
    virtual HRESULT PutField(ULONG flags, void* data, const OLECHAR* name, VARIANT* field) = 0;
    virtual HRESULT PutFieldNoCopy(ULONG flags, void* data, const OLECHAR* name,
                                   VARIANT* field) = 0;
    virtual HRESULT GetFieldNames(ULONG* count, BSTR* names) = 0;
    virtual BOOL IsMatchingType(IRecordInfo* other) = 0;
    virtual void* RecordCreate() = 0;
    virtual HRESULT RecordCreateCopy(void* source, void** copy) = 0;
    virtual HRESULT RecordDestroy(void* data) = 0;
};
#else
/* C: a pointer to a table of functions that take the interface pointer first. */
#define AUTO_IUNKNOWN_SLOTS(T)                                                                     \
    HRESULT (*QueryInterface)(T * self, REFIID iid, void** out);                                   \
    ULONG (*AddRef)(T * self);                                                                     \
    ULONG (*Release)(T * self);
typedef struct IUnknownVtbl {
    AUTO_IUNKNOWN_SLOTS(IUnknown)
} IUnknownVtbl;
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};
typedef struct IDispatchVtbl {
    AUTO_IUNKNOWN_SLOTS(IDispatch)
    HRESULT (*GetTypeInfoCount)(IDispatch* self, UINT* count);
    HRESULT (*GetTypeInfo)(IDispatch* self, UINT index, LCID lcid, void** typeInfo);
    HRESULT(*GetIDsOfNames)
    (IDispatch* self, REFIID iid, OLECHAR** names, UINT count, LCID lcid, DISPID* ids);
    HRESULT(*Invoke)
    (IDispatch* self, DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
     VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);
} IDispatchVtbl;
struct IDispatch {
    const IDispatchVtbl* lpVtbl;
};
typedef struct IClassFactoryVtbl {
    AUTO_IUNKNOWN_SLOTS(IClassFactory)
    HRESULT (*CreateInstance)(IClassFactory* self, IUnknown* outer, REFIID iid, void** out);
    HRESULT (*LockServer)(IClassFactory* self, BOOL lock);
} IClassFactoryVtbl;
struct IClassFactory {
    const IClassFactoryVtbl* lpVtbl;
};
/* Walks the values of a collection; Next answers S_FALSE when fewer than asked were left. */
typedef struct IEnumVARIANTVtbl {
    AUTO_IUNKNOWN_SLOTS(IEnumVARIANT)
    HRESULT (*Next)(IEnumVARIANT* self, ULONG count, VARIANT* values, ULONG* fetched);
    HRESULT (*Skip)(IEnumVARIANT* self, ULONG count);
    HRESULT (*Reset)(IEnumVARIANT* self);
    HRESULT (*Clone)(IEnumVARIANT* self, IEnumVARIANT** copy);
} IEnumVARIANTVtbl;
struct IEnumVARIANT {
    const IEnumVARIANTVtbl* lpVtbl;
};
typedef struct IConnectionPointContainerVtbl {
    AUTO_IUNKNOWN_SLOTS(IConnectionPointContainer)
    HRESULT (*EnumConnectionPoints)(IConnectionPointContainer* self, void** enumerator);
    HRESULT(*FindConnectionPoint)
    (IConnectionPointContainer* self, REFIID iid, IConnectionPoint** out);
} IConnectionPointContainerVtbl;
struct IConnectionPointContainer {
    const IConnectionPointContainerVtbl* lpVtbl;
};
typedef struct IConnectionPointVtbl {
    AUTO_IUNKNOWN_SLOTS(IConnectionPoint)
    HRESULT (*GetConnectionInterface)(IConnectionPoint* self, IID* iid);
    HRESULT (*GetConnectionPointContainer)(IConnectionPoint* self, IConnectionPointContainer** out);
    HRESULT (*Advise)(IConnectionPoint* self, IUnknown* sink, DWORD* cookie);
    HRESULT (*Unadvise)(IConnectionPoint* self, DWORD cookie);
    HRESULT (*EnumConnections)(IConnectionPoint* self, void** enumerator);
} IConnectionPointVtbl;
struct IConnectionPoint {
    const IConnectionPointVtbl* lpVtbl;
};
/* A bag of named values a persisted object reads and writes. */
typedef struct IPropertyBagVtbl {
    AUTO_IUNKNOWN_SLOTS(IPropertyBag)
    HRESULT (*Read)(IPropertyBag* self, const OLECHAR* name, VARIANT* value, void* errorLog);
    HRESULT (*Write)(IPropertyBag* self, const OLECHAR* name, VARIANT* value);
} IPropertyBagVtbl;
struct IPropertyBag {
    const IPropertyBagVtbl* lpVtbl;
};
typedef struct IPersistPropertyBagVtbl {
    AUTO_IUNKNOWN_SLOTS(IPersistPropertyBag)
    HRESULT (*GetClassID)(IPersistPropertyBag* self, CLSID* clsid);
    HRESULT (*InitNew)(IPersistPropertyBag* self);
    HRESULT (*Load)(IPersistPropertyBag* self, IPropertyBag* bag, void* errorLog);
    HRESULT (*Save)(IPersistPropertyBag* self, IPropertyBag* bag, BOOL clearDirty, BOOL saveAll);
} IPersistPropertyBagVtbl;
struct IPersistPropertyBag {
    const IPersistPropertyBagVtbl* lpVtbl;
};
/* A record's description; a VT_RECORD variant carries its data and this interface. Slots the
 * runtime does not need answer E_NOTIMPL. */
typedef struct IRecordInfoVtbl {
    AUTO_IUNKNOWN_SLOTS(IRecordInfo)
    HRESULT (*RecordInit)(IRecordInfo* self, void* data);
    HRESULT (*RecordClear)(IRecordInfo* self, void* data);
    HRESULT (*RecordCopy)(IRecordInfo* self, void* from, void* to);
    HRESULT (*GetGuid)(IRecordInfo* self, GUID* guid);
    HRESULT (*GetName)(IRecordInfo* self, BSTR* name);
    HRESULT (*GetSize)(IRecordInfo* self, ULONG* size);
    HRESULT (*GetTypeInfo)(IRecordInfo* self, void** typeInfo);
    HRESULT (*GetField)(IRecordInfo* self, void* data, const OLECHAR* name, VARIANT* field);
    HRESULT(*GetFieldNoCopy)
    (IRecordInfo* self, void* data, const OLECHAR* name, VARIANT* field, void** dataField);
    HRESULT(*PutField)
    (IRecordInfo* self, ULONG flags, void* data, const OLECHAR* name, VARIANT* field);
    HRESULT(*PutFieldNoCopy)
    (IRecordInfo* self, ULONG flags, void* data, const OLECHAR* name, VARIANT* field);
    HRESULT (*GetFieldNames)(IRecordInfo* self, ULONG* count, BSTR* names);
    BOOL (*IsMatchingType)(IRecordInfo* self, IRecordInfo* other);
    void* (*RecordCreate)(IRecordInfo* self);
    HRESULT (*RecordCreateCopy)(IRecordInfo* self, void* source, void** copy);
    HRESULT (*RecordDestroy)(IRecordInfo* self, void* data);
} IRecordInfoVtbl;
struct IRecordInfo {
    const IRecordInfoVtbl* lpVtbl;
};
#endif

/* ---- Type library description. ----
 * A server describes its type library as constant tables; ITypeLibrary (an interface of this
 * runtime, IID_ITypeLibrary) hands them out. Type text names the automation type ("Long",
 * "String", "Boolean", "Integer", "Byte", or a user type of the library). */
enum TYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5
};
enum TYPEFLAGS {
    TYPEFLAG_FAPPOBJECT = 0x1,
    TYPEFLAG_FCANCREATE = 0x2,
    TYPEFLAG_FPREDECLID = 0x8,
    TYPEFLAG_FHIDDEN = 0x10,
    TYPEFLAG_FCONTROL = 0x20,
    TYPEFLAG_FDUAL = 0x40,
    TYPEFLAG_FNONEXTENSIBLE = 0x80,
    TYPEFLAG_FOLEAUTOMATION = 0x100,
    TYPEFLAG_FDISPATCHABLE = 0x1000
};
enum INVOKEKIND { INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4 };
enum FUNCFLAGS { FUNCFLAG_FBINDABLE = 0x4, FUNCFLAG_FDISPLAYBIND = 0x10 };
enum IMPLTYPEFLAGS { IMPLTYPEFLAG_FDEFAULT = 0x1, IMPLTYPEFLAG_FSOURCE = 0x2 };
enum LIBFLAGS { LIBFLAG_FRESTRICTED = 0x1, LIBFLAG_FCONTROL = 0x2, LIBFLAG_FHIDDEN = 0x4 };

typedef struct TLIB_PARAM {
    const char* name;
    const char* type;
    BOOL byRef;
    BOOL optional;
    BOOL hasDefault;
    LONG defaultValue;
} TLIB_PARAM;

typedef struct TLIB_MEMBER {
    const char* name;
    DISPID memid;
    int invokeKind;
    int funcFlags;
    const char* returnType; /* NULL: returns nothing */
    const TLIB_PARAM* params;
    UINT paramCount;
} TLIB_MEMBER;

typedef struct TLIB_FIELD {
    const char* name;
    const char* type;
    UINT offset;
} TLIB_FIELD;

typedef struct TLIB_CONST {
    const char* name;
    LONG value;
} TLIB_CONST;

typedef struct TLIB_IMPL {
    const char* interfaceName;
    int implFlags;
} TLIB_IMPL;

typedef struct TLIB_TYPE {
    int kind;
    const char* name;
    GUID guid;
    int typeFlags;
    UINT size; /* records: bytes */
    const TLIB_MEMBER* members;
    UINT memberCount;
    const TLIB_FIELD* fields;
    UINT fieldCount;
    const TLIB_CONST* constants;
    UINT constantCount;
    const TLIB_IMPL* impls;
    UINT implCount;
} TLIB_TYPE;

typedef struct TLIB_LIBRARY {
    const char* name;
    GUID guid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    int libFlags;
    const char* helpString;
    const char* helpFile; /* NULL: none */
    const TLIB_TYPE* types;
    UINT typeCount;
} TLIB_LIBRARY;

#ifdef __cplusplus
/* C++: classes with only pure virtual functions in slot order, the same tables as in C. */
/* Hands out a server's type library tables (an interface of this runtime). */
class ITypeLibrary : public IUnknown {
public:
    virtual HRESULT GetLibrary(const TLIB_LIBRARY** library) = 0;
};
#else
/* C: a pointer to a table of functions that take the interface pointer first. */
#define AUTO_IUNKNOWN_SLOTS(T)                                                                     \
    HRESULT (*QueryInterface)(T * self, REFIID iid, void** out);                                   \
    ULONG (*AddRef)(T * self);                                                                     \
    ULONG (*Release)(T * self);
/* Hands out a server's type library tables (an interface of this runtime). */
typedef struct ITypeLibraryVtbl {
    AUTO_IUNKNOWN_SLOTS(ITypeLibrary)
    HRESULT (*GetLibrary)(ITypeLibrary* self, const TLIB_LIBRARY** library);
} ITypeLibraryVtbl;
struct ITypeLibrary {
    const ITypeLibraryVtbl* lpVtbl;
};
#endif

/* ---- Interface identifiers. ---- */
AUTO_EXPORT const IID IID_IUnknown;
AUTO_EXPORT const IID IID_IDispatch;
AUTO_EXPORT const IID IID_IClassFactory;
AUTO_EXPORT const IID IID_IConnectionPointContainer;
AUTO_EXPORT const IID IID_IConnectionPoint;
AUTO_EXPORT const IID IID_IPersistPropertyBag;
AUTO_EXPORT const IID IID_IPropertyBag;
AUTO_EXPORT const IID IID_IRecordInfo;
AUTO_EXPORT const IID IID_IEnumVARIANT;
AUTO_EXPORT const IID IID_ITypeLibrary;
AUTO_EXPORT const IID IID_NULL;

#define CLSCTX_INPROC_SERVER 1

/* ---- Exported functions. ---- */
AUTO_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                     void** out);
AUTO_EXPORT HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid);
AUTO_EXPORT HRESULT CLSIDFromString(const OLECHAR* text, CLSID* clsid);
/* Writes {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} and a terminating 0; returns the characters
 * written including the 0, or 0 when the buffer is too small. */
AUTO_EXPORT int StringFromGUID2(REFGUID guid, OLECHAR* text, int capacity);
AUTO_EXPORT BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
AUTO_EXPORT void SysFreeString(BSTR text);
AUTO_EXPORT UINT SysStringLen(BSTR text);
AUTO_EXPORT void VariantInit(VARIANT* value);
AUTO_EXPORT HRESULT VariantClear(VARIANT* value);
AUTO_EXPORT HRESULT VariantCopy(VARIANT* to, const VARIANT* from);
/* Converts source (a by-reference source is read through) into target, which may be source. */
AUTO_EXPORT HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, WORD flags,
                                      VARTYPE type);
AUTO_EXPORT HRESULT OleInitialize(void* reserved);
AUTO_EXPORT void OleUninitialize(void);
/* Dispatches waiting messages (timers and events of objects) for up to the milliseconds. */
AUTO_EXPORT void PumpMessages(DWORD milliseconds);
/* Reads the registered type library of the identifier and version. */
AUTO_EXPORT HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid,
                                   ITypeLibrary** out);
/* Loads the server library at the path and runs its DllRegisterServer or DllUnregisterServer. */
AUTO_EXPORT HRESULT RegisterServerLibrary(const char* path, BOOL unregister);

/* Entries of the per-user registry file; a key is a path such as "Classes\\CLSID\\{...}" and
 * the value name "@" is the key's default value. Servers use them to register themselves. */
AUTO_EXPORT HRESULT RegSetValueText(const char* key, const char* name, const char* value);
/* Removes the key and every key below it. */
AUTO_EXPORT HRESULT RegDeleteTree(const char* key);
/* Copies the value into buffer (UTF-8, terminated); returns S_FALSE when it is not there. */
AUTO_EXPORT HRESULT RegGetValueText(const char* key, const char* name, char* buffer, UINT capacity);

#ifdef __cplusplus
}
#endif

#endif
