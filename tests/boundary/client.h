// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// A client DLL of Marrow (a shared library elsewhere), linked by tst_dll_boundary: it reads
// and writes Marrow's exported data and holds a receiver of its own class.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Marrow {
class EventSignaler;
}

#if defined(_WIN32)
#if defined(MARROW_BOUNDARY_CLIENT_BUILDING)
#define MARROW_BOUNDARY_CLIENT_EXPORT __declspec(dllexport)
#else
#define MARROW_BOUNDARY_CLIENT_EXPORT __declspec(dllimport)
#endif
#else
#define MARROW_BOUNDARY_CLIENT_EXPORT __attribute__((visibility("default")))
#endif

namespace BoundaryClient {

/// QFormat::GLOBALIZED_ARGUMENT as the client DLL sees it.
MARROW_BOUNDARY_CLIENT_EXPORT QString *globalizedArgument();
/// Assigns the text to QFormat::GLOBALIZED_ARGUMENT from inside the client DLL.
MARROW_BOUNDARY_CLIENT_EXPORT void setGlobalizedArgument(const QString &text);
/// The template of a QFormat default-constructed in the client DLL.
MARROW_BOUNDARY_CLIENT_EXPORT QString defaultTemplate();

/// A receiver of the client DLL's own class, connected to the signaller's EventOccurred; it
/// appends its name to the log at every call.
MARROW_BOUNDARY_CLIENT_EXPORT void *connectReceiver(Marrow::EventSignaler *signaller,
                                                    const QString &name, QStringList *log);
MARROW_BOUNDARY_CLIENT_EXPORT void destroyReceiver(void *receiver);

} // namespace BoundaryClient
