#pragma once
// The transport interface of the communication control and the calls a transport makes back
// into the control that contains it. Link text is single-byte text in the ANSI code page; its
// length is its byte count.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace portlynx {

// Link source of the control and source of its errors.
enum enCommSource : std::int32_t { None = 0, TCP = 1, Serial = 2 };

// The calls a transport makes on its containing control.
class CommCallbacks {
public:
    virtual ~CommCallbacks() = default;
    virtual void RaiseCommState() = 0;
    virtual void RaiseError(std::int32_t number, const QString& description,
                            std::int32_t source) = 0;
};

// The transport interface, its operations in their interface order.
class ILinkora {
public:
    virtual ~ILinkora() = default;
    virtual bool CommOpen() const = 0;
    virtual void SetCommOpen(bool& value) = 0;
    virtual QByteArray InputData() = 0;
    virtual std::int32_t InputCount() const = 0;
    virtual void SetOutputData(QByteArray& text) = 0;

    // The transport's private events; only the containing control listens.
    std::function<void()> DataArrived;
    std::function<void(const QByteArray& outputCommand)> OutSent;
};

} // namespace portlynx
