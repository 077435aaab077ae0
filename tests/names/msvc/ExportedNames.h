// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The exported names that tests look up at run time (GetProcAddress), as the MSVC ABI
// decorates the declarations on 32-bit x86: "?name@scope@...@@" then the kind of entry (2: a
// static data member; A: a private member function, Q: a public one, E: __thiscall) and the
// types (V: a class, U: a struct; A/B: a reference to const; 0, 1...: the names met before).
// Written out by hand from those rules, not taken from a compiler: the tests compare them
// with the names the built DLLs export.

namespace MarrowTest::ExportedNames {

/// QString Marrow::QFormat::GLOBALIZED_ARGUMENT
inline constexpr char globalizedArgument[] = "?GLOBALIZED_ARGUMENT@QFormat@Marrow@@2VQString@@A";
/// Marrow::QFormat Marrow::QFormat::fill(const Marrow::QFormat::Argument *, int) const,
/// private: what QFormat::args() calls
inline constexpr char formatFill[] = "?fill@QFormat@Marrow@@ABE?AV12@PBVArgument@12@H@Z";
/// const QMetaObject Marrow::EventSignaler::staticMetaObject (QMetaObject is a struct in Qt 6)
inline constexpr char signallerMetaObject[]
    = "?staticMetaObject@EventSignaler@Marrow@@2UQMetaObject@@B";
/// Marrow::EventSignaler::EventSignaler(const EventSignaler &), private
inline constexpr char signallerCopy[] = "??0EventSignaler@Marrow@@AAE@ABV01@@Z";
/// void Marrow::EventSignaler::operator=(const EventSignaler &), private
inline constexpr char signallerAssign[] = "??4EventSignaler@Marrow@@AAEXABV01@@Z";
/// void sigslot::has_slots<sigslot::single_threaded>::signal_disconnect(
///     sigslot::_signal_base<sigslot::single_threaded> *)
inline constexpr char signalDisconnect[]
    = "?signal_disconnect@?$has_slots@Vsingle_threaded@sigslot@@@sigslot@@"
      "QAEXPAV?$_signal_base@Vsingle_threaded@sigslot@@@2@@Z";

} // namespace MarrowTest::ExportedNames
