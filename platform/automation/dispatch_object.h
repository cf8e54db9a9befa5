#pragma once
// Host-side helpers: an object reached through IDispatch by dispatch identifier, and a sink that
// receives an object's events. Failures arrive as rt::RuntimeError with the run-time error
// number the object raised (or the number that matches the automation error).
#include "platform/automation/automation.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <map>

namespace automation {

class DispatchObject {
public:
    DispatchObject() = default;
    // Takes over one reference of the interface.
    explicit DispatchObject(IDispatch* dispatch) : m_dispatch(dispatch) {}
    DispatchObject(const DispatchObject& other);
    DispatchObject& operator=(DispatchObject other);
    ~DispatchObject();

    // Creates the object registered under the ProgID; error 429 when it cannot be created.
    static DispatchObject create(const QString& progId);

    // Results and arguments are Qt values as toQVariant and toVariant make them: a returned
    // record is a Record, a returned object a DispatchObject.
    QVariant get(DISPID id) const;
    void put(DISPID id, const QVariant& value) const;
    // Arguments first to last; an invalid QVariant stands for an omitted optional argument.
    QVariant call(DISPID id, const QVariantList& arguments = {}) const;

    IDispatch* dispatch() const { return m_dispatch; }

private:
    QVariant invoke(DISPID id, WORD flags, const QVariantList& arguments) const;
    IDispatch* m_dispatch = nullptr;
};

} // namespace automation

Q_DECLARE_METATYPE(automation::DispatchObject)

namespace automation {

// Receives events of one object: each handler gets the arguments first to last and may change
// those passed by reference, which go back to the object when it returns.
class EventSink {
public:
    using Handler = std::function<void(QVariantList& arguments)>;

    EventSink();
    ~EventSink();
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    void on(DISPID id, Handler handler);
    // Connects to the object's connection point for the event interface; false when it has none.
    bool advise(const DispatchObject& source, const IID& events);
    void unadvise();

    IDispatch* dispatch() const;

private:
    class Sink;
    Sink* m_sink;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};

// The run-time error number an automation failure stands for.
int errorNumberOf(HRESULT hr);

} // namespace automation
