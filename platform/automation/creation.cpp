// Creation of objects by class identifier and ProgID through the registry file, reading of
// registered type libraries, and self-registration of server libraries.
#include "platform/automation/automation.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/registry.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using GetTypeLibraryFunction = HRESULT (*)(ITypeLibrary**);
using RegisterFunction = HRESULT (*)();

// Finds the function the library at path exports under name: CO_E_DLLNOTFOUND when the library
// does not load or the path is not absolute (a bare name would be looked up on the library
// search path and could load another file), CO_E_ERRORINDLL when it lacks the export. Loaded
// server libraries stay loaded for the life of the process: objects and class factories handed
// out may outlive any reference count we could watch here.
template <typename Function>
HRESULT findExport(const QString& path, const char* name, Function& function) {
    if (!QFileInfo(path).isAbsolute())
        return CO_E_DLLNOTFOUND;
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return CO_E_DLLNOTFOUND;
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr ? S_OK : CO_E_ERRORINDLL;
}

} // namespace

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
    if (progId == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    const QString name = QString::fromUtf16(progId);
    const auto text = automation::registry::value(QStringLiteral("Classes\\%1\\CLSID").arg(name));
    if (!text || !automation::guidFromText(*text, *clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD /*context*/, REFIID iid,
                         void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (clsid == nullptr || iid == nullptr)
        return E_INVALIDARG;
    const auto path = automation::registry::value(
        QStringLiteral("Classes\\CLSID\\%1\\InprocServer32").arg(automation::guidText(*clsid)));
    if (!path)
        return REGDB_E_CLASSNOTREG;
    GetClassObjectFunction getClassObject = nullptr;
    HRESULT hr = findExport(*path, "DllGetClassObject", getClassObject);
    if (hr != S_OK)
        return hr;
    IClassFactory* factory = nullptr;
    hr = getClassObject(clsid, &IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (hr < 0 || factory == nullptr)
        return hr < 0 ? hr : CLASS_E_CLASSNOTAVAILABLE;
    hr = factory->CreateInstance(outer, iid, out);
    factory->Release();
    return hr;
}

HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID /*lcid*/, ITypeLibrary** out) {
    if (out == nullptr || guid == nullptr)
        return E_INVALIDARG;
    *out = nullptr;
    const auto path = automation::registry::value(QStringLiteral("Classes\\TypeLib\\%1\\%2.%3")
                                                      .arg(automation::guidText(*guid))
                                                      .arg(major)
                                                      .arg(minor));
    if (!path)
        return TYPE_E_LIBNOTREGISTERED;
    GetTypeLibraryFunction getTypeLibrary = nullptr;
    const HRESULT hr = findExport(*path, "DllGetTypeLibrary", getTypeLibrary);
    return hr == S_OK ? getTypeLibrary(out) : hr;
}

HRESULT RegisterServerLibrary(const char* path, BOOL unregister) {
    if (path == nullptr)
        return E_INVALIDARG;
    RegisterFunction function = nullptr;
    // The file named, relative to the working folder, and never one found on the search path.
    const HRESULT hr =
        findExport(QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath(),
                   unregister ? "DllUnregisterServer" : "DllRegisterServer", function);
    return hr == S_OK ? function() : hr;
}
