/*
 * Models a window as a number mapped to a procedure and passes messages to it through Qt.
 * CreateWindowExA adds the mapping, SetWindowLongA swaps the procedure and DestroyWindow removes
 * the entry, with one mutex guarding the shared table. PostMessageA wraps a message in a Qt event
 * for the single dispatcher object, which looks the procedure up at delivery and calls it. A
 * window must therefore exist before a message can be posted to it, and the dispatcher's thread
 * must run an event loop.
 */
#include "platform/window/window.h"

#include "platform/core/last_error.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QObject>

#include <cstring>
#include <map>
#include <string>

namespace win32 {

namespace {

constexpr DWORD kErrorClassDoesNotExist = 1407;
constexpr UINT kFirstRegisteredMessage = 0xC000;

// Qt hands out a free event type here, so the dispatcher can tell posted messages from other
// events.
const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent {
public:
    PostedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kPostedMessageEvent), window(window), message(message), wParam(wParam),
          lParam(lParam) {}
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// All process-wide window state. Handles are never reused, so a late message for a destroyed
// window finds nothing and is dropped.
struct WindowTable {
    QMutex mutex;
    std::map<std::string, UINT> registeredMessages;
    // An entry here is what makes a window exist. The stored pointer is never null.
    QHash<quintptr, WNDPROC> procedures;
    quintptr nextHandle = 0x10000;
    QObject* dispatcher = nullptr; // created with the first window, on that window's thread
};

WindowTable& table() {
    static WindowTable instance;
    return instance;
}

// Receives posted messages on the thread that created the first window and hands them to the
// window's current procedure.
class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != kPostedMessageEvent)
            return QObject::event(event);
        const auto* posted = static_cast<PostedMessage*>(event);
        WNDPROC procedure = nullptr;
        {
            // The lock covers only the look-up. A procedure may itself call PostMessageA or
            // DestroyWindow, which take the same non-recursive mutex and would deadlock if it were
            // still held.
            QMutexLocker lock(&table().mutex);
            procedure = table().procedures.value(reinterpret_cast<quintptr>(posted->window));
        }
        if (procedure != nullptr)
            procedure(posted->window, posted->message, posted->wParam, posted->lParam);
        return true;
    }
};

// The procedure each new window starts with. SetWindowLongA gives its address back as the previous
// one, so a replacement can pass messages on to it through CallWindowProcA.
LRESULT staticWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

bool isStaticClass(const char* className) {
    return className != nullptr && qstricmp(className, "STATIC") == 0;
}

} // namespace

UINT RegisterWindowMessageA(const char* name) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Windows compares registered message names without regard to case.
    const std::string key = QByteArray(name).toLower().toStdString();
    QMutexLocker lock(&table().mutex);
    auto& messages = table().registeredMessages;
    const auto found = messages.find(key);
    if (found != messages.end())
        return found->second;
    // Names are never removed, so the count always leads to an unused number: with two names
    // stored, the third gets 0xC002.
    const UINT number = kFirstRegisteredMessage + static_cast<UINT>(messages.size());
    messages.emplace(key, number);
    return number;
}

HWND CreateWindowExA(DWORD, const char* className, const char*, DWORD, int, int, int, int, HWND,
                     HMENU, HINSTANCE, void*) {
    if (!isStaticClass(className)) {
        SetLastError(kErrorClassDoesNotExist);
        return nullptr;
    }
    QMutexLocker lock(&table().mutex);
    // A QObject belongs to the thread that creates it, so the first caller decides where all
    // posted messages are handled.
    if (table().dispatcher == nullptr)
        table().dispatcher = new Dispatcher;
    const quintptr handle = table().nextHandle++;
    table().procedures.insert(handle, &staticWindowProcedure);
    return reinterpret_cast<HWND>(handle);
}

// Stored procedures are never null, so a result of 0 always means failure.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newValue) {
    QMutexLocker lock(&table().mutex);
    const auto key = reinterpret_cast<quintptr>(window);
    const auto found = table().procedures.find(key);
    if (found == table().procedures.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A null procedure is refused, since the dispatcher would take it for a destroyed window.
    if (index != GWL_WNDPROC || newValue == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto previous = reinterpret_cast<LONG_PTR>(found.value());
    // Messages already queued reach the new procedure too, because it is looked up at delivery.
    found.value() = reinterpret_cast<WNDPROC>(newValue);
    return previous;
}

LONG_PTR GetWindowLongA(HWND window, int index) {
    QMutexLocker lock(&table().mutex);
    const auto found = table().procedures.find(reinterpret_cast<quintptr>(window));
    if (found == table().procedures.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GWL_WNDPROC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return reinterpret_cast<LONG_PTR>(found.value());
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    if (procedure == nullptr)
        return 0;
    return procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    QMutexLocker lock(&table().mutex);
    if (!table().procedures.contains(reinterpret_cast<quintptr>(window))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A window in the table means that CreateWindowExA has already made the dispatcher. Qt owns
    // the event from here on and deletes it after delivery.
    QCoreApplication::postEvent(table().dispatcher,
                                new PostedMessage(window, message, wParam, lParam));
    return TRUE;
}

BOOL DestroyWindow(HWND window) {
    QMutexLocker lock(&table().mutex);
    if (table().procedures.remove(reinterpret_cast<quintptr>(window)) == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    QMutexLocker lock(&table().mutex);
    return table().procedures.contains(reinterpret_cast<quintptr>(window)) ? TRUE : FALSE;
}

} // namespace win32
