// The message loop for hosts: a Qt program already runs one; a host without one gets a Qt core
// application from OleInitialize, and PumpMessages dispatches its events.
#include "platform/automation/automation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

int g_initializeCount = 0;
QCoreApplication* g_ownApplication = nullptr;

} // namespace

HRESULT OleInitialize(void* /*reserved*/) {
    ++g_initializeCount;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "automation-host";
        static char* argv[] = {name, nullptr};
        g_ownApplication = new QCoreApplication(argc, argv);
    }
    return S_OK;
}

void OleUninitialize(void) {
    if (g_initializeCount == 0 || --g_initializeCount > 0)
        return;
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

void PumpMessages(DWORD milliseconds) {
    if (QCoreApplication::instance() == nullptr)
        return;
    if (milliseconds == 0) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}
