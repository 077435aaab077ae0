// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/QEvent>
#include <QtCore/QStringList>

class QObject;

namespace MarrowTest {

/// Sends @p object an event of @p type synchronously, as Qt delivers it (filters first).
void sendEvent(QObject *object, QEvent::Type type);

/// A log of calls or events as a list of names: names("a b c") is { "a", "b", "c" }, and
/// names("") is empty.
QStringList names(const char *text);

} // namespace MarrowTest
