// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/QTextStream>

// One section of the example program per family of the library.
void demoFormat(QTextStream &out);
void demoNumbers(QTextStream &out);
void demoEvents(QTextStream &out);
void demoUri(QTextStream &out);
