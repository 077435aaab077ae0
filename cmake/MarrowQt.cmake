# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Finds the QtCore of the chosen major version and names it MARROW_QT_CORE.
if(MARROW_QT_MAJOR_VERSION STREQUAL "6")
    find_package(Qt6 6.2 REQUIRED COMPONENTS Core)
elseif(MARROW_QT_MAJOR_VERSION STREQUAL "5")
    find_package(Qt5 5.15 REQUIRED COMPONENTS Core)
else()
    message(FATAL_ERROR "MARROW_QT_MAJOR_VERSION must be 6 or 5, not '${MARROW_QT_MAJOR_VERSION}'")
endif()
set(MARROW_QT_CORE Qt${MARROW_QT_MAJOR_VERSION}::Core)
