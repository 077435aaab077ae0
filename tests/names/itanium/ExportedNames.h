// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The exported names that tests look up at run time (dlsym, GetProcAddress), as the Itanium
// C++ ABI mangles the declarations: GCC and clang on Linux, MinGW on Windows. The build
// chooses this file or the MSVC ABI's (names/msvc) by the compiler's ABI.

namespace MarrowTest::ExportedNames {

/// QString Marrow::QFormat::GLOBALIZED_ARGUMENT
inline constexpr char globalizedArgument[] = "_ZN6Marrow7QFormat19GLOBALIZED_ARGUMENTE";
/// Marrow::QFormat Marrow::QFormat::fill(const Marrow::QFormat::Argument *, int) const,
/// private: what QFormat::args() calls
inline constexpr char formatFill[] = "_ZNK6Marrow7QFormat4fillEPKNS0_8ArgumentEi";
/// const QMetaObject Marrow::EventSignaler::staticMetaObject
inline constexpr char signallerMetaObject[] = "_ZN6Marrow13EventSignaler16staticMetaObjectE";
/// Marrow::EventSignaler::EventSignaler(const EventSignaler &), private
inline constexpr char signallerCopy[] = "_ZN6Marrow13EventSignalerC1ERKS0_";
/// void Marrow::EventSignaler::operator=(const EventSignaler &), private
inline constexpr char signallerAssign[] = "_ZN6Marrow13EventSignaleraSERKS0_";
/// void sigslot::has_slots<sigslot::single_threaded>::signal_disconnect(
///     sigslot::_signal_base<sigslot::single_threaded> *)
inline constexpr char signalDisconnect[]
    = "_ZN7sigslot9has_slotsINS_15single_threadedEE17signal_disconnectEPNS_12_signal_baseIS1_EE";

} // namespace MarrowTest::ExportedNames
