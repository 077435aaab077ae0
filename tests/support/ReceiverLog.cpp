// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <support/ReceiverLog.h>

#include <ExportedNames.h>

#include <cstdio>
#include <cstdlib>

#if defined(__ELF__)
#include <dlfcn.h>
#elif defined(_WIN32)
#include <support/ImportPatch.h>
#endif

namespace MarrowTest {

namespace {

DisconnectSpy *activeSpy = nullptr;

#if defined(__ELF__)
using SignalDisconnect = void (*)(sigslot::has_slots<> *, sigslot::_signal_base<> *);

// Spindle's own definition, which this program's takes the place of.
SignalDisconnect spindleSignalDisconnect()
{
    static const auto real = reinterpret_cast<SignalDisconnect>(
        dlsym(RTLD_NEXT, MarrowTest::ExportedNames::signalDisconnect));
    return real;
}
#elif defined(_WIN32)
// A member function: called with the receiver in ECX on 32-bit x86. GCC applies thiscall to
// a free function too, with a warning that it is meant for members.
#if defined(__i386__)
#pragma GCC diagnostic ignored "-Wattributes"
#define MARROW_THISCALL __attribute__((thiscall))
#else
#define MARROW_THISCALL
#endif
using SignalDisconnect = void(MARROW_THISCALL *)(sigslot::has_slots<> *, sigslot::_signal_base<> *);

SignalDisconnect spindleSignalDisconnect = nullptr;

void MARROW_THISCALL countingSignalDisconnect(sigslot::has_slots<> *receiver,
                                              sigslot::_signal_base<> *sender)
{
    if (activeSpy)
        ++activeSpy->calls[receiver];
    spindleSignalDisconnect(receiver, sender);
}

// A DLL's own calls cannot be replaced: the spy sits in the import tables of the program and
// of Marrow, which is where the signals' code calls Spindle's function from.
bool replaceSignalDisconnect()
{
    // A function's address, held as data: MSVC casts only a pointer without const to it.
    spindleSignalDisconnect
        = reinterpret_cast<SignalDisconnect>(const_cast<void *>(MarrowTest::exportedFunction(
            L"" MARROW_SPINDLE_LIBRARY_NAME, MarrowTest::ExportedNames::signalDisconnect)));
    return spindleSignalDisconnect
        && MarrowTest::replaceImports(reinterpret_cast<const void *>(spindleSignalDisconnect),
                                      reinterpret_cast<const void *>(&countingSignalDisconnect))
        > 0;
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
    available(); // on Windows, puts the spy in place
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
#elif defined(_WIN32)
    static const bool replaced = replaceSignalDisconnect();
    return replaced;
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
