// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/QString>

// The reference's examples, each a function the snippet program runs and checks: what a
// snippet shows is what it does.
namespace Snippets {

/// A failed check: what the snippet gave and what the reference says it gives.
bool check(const char *what, const QString &actual, const QString &expected);

bool format();
bool stringTable();
bool dateTime();
bool numbers();
bool numberReader();
bool events();
bool uri();
bool signalClasses();
bool version();

} // namespace Snippets
