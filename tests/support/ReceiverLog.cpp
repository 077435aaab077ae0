#include <support/ReceiverLog.h>

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace MarrowTest {

namespace {

DisconnectSpy *activeSpy = nullptr;

#if defined(__ELF__)
using SignalDisconnect = void (*)(sigslot::has_slots<> *, sigslot::_signal_base<> *);

// Spindle's own definition, which this program's takes the place of.
SignalDisconnect spindleSignalDisconnect()
{
    static const auto real = reinterpret_cast<SignalDisconnect>(
        dlsym(RTLD_NEXT,
              "_ZN7sigslot9has_slotsINS_15single_threadedEE17signal_disconnectEPNS_12_"
              "signal_baseIS1_EE"));
    return real;
}
#endif

} // namespace

void LoggingReceiver::OnEvent(QObject *object, QEvent *event)
{
    log->append(name);
    lastObject = object;
    lastEvent = event;
    if (onNextCall) {
        const std::function<void()> action = std::move(onNextCall);
        onNextCall = nullptr;
        action();
    }
}

DisconnectSpy::DisconnectSpy()
{
    activeSpy = this;
}

DisconnectSpy::~DisconnectSpy()
{
    activeSpy = nullptr;
}

bool DisconnectSpy::available()
{
#if defined(__ELF__)
    return spindleSignalDisconnect() != nullptr;
#else
    return false;
#endif
}

int DisconnectSpy::count(const sigslot::has_slots<> *receiver) const
{
    const auto found = calls.find(receiver);
    return found == calls.end() ? 0 : found->second;
}

} // namespace MarrowTest

#if defined(__ELF__)
namespace sigslot {

// Takes the place of Spindle's definition in this program and in the libraries it loads.
template<> void has_slots<single_threaded>::signal_disconnect(_signal_base<single_threaded> *sender)
{
    const auto real = MarrowTest::spindleSignalDisconnect();
    if (!real) {
        std::fputs("ReceiverLog: Spindle's signal_disconnect is not loaded\n", stderr);
        std::abort();
    }
    if (MarrowTest::activeSpy)
        ++MarrowTest::activeSpy->calls[this];
    real(this, sender);
}

} // namespace sigslot
#endif
