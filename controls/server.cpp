// The exports of the library: class factories, self-registration, the type library, version
// information, toolbox images and the message box seam.
#include "controls/message_box.h"
#include "controls/server_classes.h"
#include "controls/server_objects.h"
#include "controls/toolbox_images.h"
#include "controls/type_library.h"
#include "controls/version_info.h"
#include "platform/automation/call_boundary.h"
#include "platform/automation/guid_compare.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/ref_counted.h"

#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

#include <cstring>

// C linkage keeps the plain names by which a host looks the functions up; the attribute exports
// them even from a build with hidden symbols.
#define PORTLYNX_EXPORT extern "C" __attribute__((visibility("default")))

namespace portlynx {

namespace {

// Creates objects of one entry of the class table. Constructor and destructor report to the
// server, so a factory a host still holds is known as a live object too.
class ClassFactory final : public automation::RefCounted<IClassFactory> {
public:
    explicit ClassFactory(const ServerClass& serverClass) : m_class(serverClass) {
        server::objectCreated();
    }
    ~ClassFactory() { server::objectDestroyed(); }

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, {IID_IClassFactory}, out);
    }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        // A missing out is refused first; clearing it next means that a later failure leaves the
        // caller a null pointer.
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return automation::atBoundary([&]() -> HRESULT {
            IUnknown* object = m_class.create();
            if (object == nullptr)
                return E_OUTOFMEMORY;
            // The object starts with the reference from create. QueryInterface adds the caller's,
            // then Release drops the first: success leaves one reference, and a refused interface
            // leaves none, which destroys the object.
            const HRESULT hr = object->QueryInterface(iid, out);
            object->Release();
            return hr;
        });
    }
    HRESULT LockServer(BOOL lock) override {
        server::lock(lock != 0);
        return S_OK;
    }

private:
    // Held by reference, so the table entry must outlive the factory.
    const ServerClass& m_class;
};

// Serves the type tables through one shared object. Release must never delete it, because
// DllGetTypeLibrary hands out the address of a static.
class TypeLibrary final : public ITypeLibrary {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (iid == nullptr || !(*iid == IID_IUnknown || *iid == IID_ITypeLibrary))
            return E_NOINTERFACE;
        *out = static_cast<ITypeLibrary*>(this);
        return S_OK;
    }
    // The tables are constant and live as long as the library: no count to keep.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetLibrary(const TLIB_LIBRARY** library) override {
        if (library == nullptr)
            return E_POINTER;
        *library = &typeLibrary();
        return S_OK;
    }
};

QString libraryPath() {
    Dl_info info{};
    // Any function inside this library would do: dladdr names the file that holds the address.
    // That name can be relative, so it is made absolute before it goes into the registry. An empty
    // result makes registerServer fail.
    if (dladdr(reinterpret_cast<void*>(&typeLibrary), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

bool setValue(const QString& key, const char* name, const QString& value) {
    return RegSetValueText(key.toUtf8().constData(), name, value.toUtf8().constData()) == S_OK;
}

// Leaves out the version: registerServer writes below it under 1.0, while unregisterServer deletes
// the whole key.
QString libraryKey() {
    return QStringLiteral("Classes\\TypeLib\\%1").arg(automation::guidText(kLibraryId));
}

// Writes the type library key, then the keys of each class. Once a write fails, ok stays false and
// the && chains skip the remaining writes.
HRESULT registerServer() {
    const QString path = libraryPath();
    if (path.isEmpty())
        return SELFREG_E_CLASS;
    const QString libraryId = automation::guidText(kLibraryId);
    bool ok = setValue(libraryKey() + QStringLiteral("\\1.0"), "@", path);
    for (const ServerClass& serverClass : serverClasses()) {
        const QString progId = QString::fromLatin1(serverClass.progId);
        const QString classKey =
            QStringLiteral("Classes\\CLSID\\%1").arg(automation::guidText(serverClass.clsid));
        // The ProgID key leads from the name to the class id, and the class key from there to the
        // library path. Apartment tells COM to run the objects in single-threaded apartments.
        ok = ok && setValue(QStringLiteral("Classes\\") + progId, "@", progId) &&
             setValue(QStringLiteral("Classes\\%1\\CLSID").arg(progId), "@",
                      automation::guidText(serverClass.clsid)) &&
             setValue(classKey, "@", progId) &&
             setValue(classKey + QStringLiteral("\\InprocServer32"), "@", path) &&
             setValue(classKey + QStringLiteral("\\InprocServer32"), "ThreadingModel",
                      QStringLiteral("Apartment")) &&
             setValue(classKey + QStringLiteral("\\ProgID"), "@", progId) &&
             setValue(classKey + QStringLiteral("\\TypeLib"), "@", libraryId) &&
             setValue(classKey + QStringLiteral("\\Version"), "@", QStringLiteral("1.0"));
        // Only controls get these two. The bitmap value joins path and image number, so /opt/a.so
        // with 30000 becomes "/opt/a.so, 30000".
        if (serverClass.control)
            ok = ok && setValue(classKey + QStringLiteral("\\Control"), "@", QString()) &&
                 setValue(classKey + QStringLiteral("\\ToolboxBitmap32"), "@",
                          QStringLiteral("%1, %2").arg(path).arg(serverClass.toolboxBitmap));
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

// Removing a class key takes its InprocServer32, ProgID and other subkeys along. The first
// deletion that does not return S_OK makes the later ones be skipped.
HRESULT unregisterServer() {
    bool ok = RegDeleteTree(libraryKey().toUtf8().constData()) == S_OK;
    for (const ServerClass& serverClass : serverClasses()) {
        const QString classKey =
            QStringLiteral("Classes\\CLSID\\%1").arg(automation::guidText(serverClass.clsid));
        ok = ok &&
             RegDeleteTree((QStringLiteral("Classes\\") + QLatin1String(serverClass.progId))
                               .toUtf8()
                               .constData()) == S_OK &&
             RegDeleteTree(classKey.toUtf8().constData()) == S_OK;
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

} // namespace

} // namespace portlynx

using namespace portlynx;

// S_OK lets the host unload the library; S_FALSE asks it to wait while the server is in use.
PORTLYNX_EXPORT HRESULT DllCanUnloadNow() {
    return server::inUse() ? S_FALSE : S_OK;
}

PORTLYNX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (clsid == nullptr)
        return E_INVALIDARG;
    return automation::atBoundary([&]() -> HRESULT {
        for (const ServerClass& serverClass : serverClasses()) {
            if (serverClass.clsid == *clsid) {
                // The factory lives on its own first reference until QueryInterface has added the
                // caller's; a refused iid therefore destroys it here.
                auto* factory = new ClassFactory(serverClass);
                const HRESULT hr = factory->QueryInterface(iid, out);
                factory->Release();
                return hr;
            }
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    });
}

PORTLYNX_EXPORT HRESULT DllRegisterServer() {
    return automation::atBoundary(registerServer);
}

PORTLYNX_EXPORT HRESULT DllUnregisterServer() {
    return automation::atBoundary(unregisterServer);
}

PORTLYNX_EXPORT HRESULT DllGetTypeLibrary(ITypeLibrary** out) {
    // Built on the first call and shared by every caller; no reference is added when it is handed
    // out.
    static TypeLibrary library;
    if (out == nullptr)
        return E_POINTER;
    *out = &library;
    return S_OK;
}

// The version information by its standard names: "FileVersion", "ProductVersion",
// "ProductName", "InternalName", "CompanyName" and "OLESelfRegister" (present when the library
// registers itself); nullptr for any other name.
PORTLYNX_EXPORT const char* GetVersionValue(const char* name) {
    if (name == nullptr)
        return nullptr;
    static const struct {
        const char* name;
        const char* value;
    } values[] = {
        {"FileVersion", version::kFileVersion}, {"ProductVersion", version::kFileVersion},
        {"ProductName", version::kProductName}, {"InternalName", version::kInternalName},
        {"CompanyName", version::kCompanyName}, {"OLESelfRegister", ""},
    };
    // Names must match exactly, including case: "fileversion" yields nullptr.
    for (const auto& entry : values)
        if (std::strcmp(entry.name, name) == 0)
            return entry.value;
    return nullptr;
}

// The BMP file of a toolbox image (30000 Comm, 30001 CommInfo).
PORTLYNX_EXPORT HRESULT GetToolboxBitmap(int id, const unsigned char** data, UINT* size) {
    if (data == nullptr || size == nullptr)
        return E_POINTER;
    return automation::atBoundary([&]() -> HRESULT {
        const auto image = toolboxImage(id);
        // An empty image means there is none for the id; data and size are then left untouched.
        if (image.empty())
            return E_INVALIDARG;
        *data = image.data();
        *size = static_cast<UINT>(image.size());
        return S_OK;
    });
}

// Plugs in the host's message box: it gets the MessageBox style number, the title and the text
// (terminated UTF-16) and the context given here. A null function shows no box.
PORTLYNX_EXPORT void SetMessageBoxHandler(void (*show)(int style, const OLECHAR* title,
                                                       const OLECHAR* text, void* context),
                                          void* context) {
    automation::atBoundary([&] {
        if (show == nullptr) {
            // Stores an empty handler, which showMessageBox tests for before calling.
            setMessageBoxHandler(nullptr);
            return S_OK;
        }
        // The function and context are kept as plain pointers, so the host must keep both valid
        // while plugged in, and after a replacement until a box already showing returns, since
        // showMessageBox calls a copy. Title and text last only for the call.
        setMessageBoxHandler([show, context](int style, const QString& title, const QString& text) {
            show(style, reinterpret_cast<const OLECHAR*>(title.utf16()),
                 reinterpret_cast<const OLECHAR*>(text.utf16()), context);
        });
        return S_OK;
    });
}
