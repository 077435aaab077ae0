# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Finds the QtCore of the chosen major version and names it MARROW_QT_CORE.
#
# Under a parent project (add_subdirectory) that has already found QtCore, Marrow builds
# against that Qt, whatever MARROW_QT_MAJOR_VERSION says: one program cannot link two Qt
# majors. Where the parent found both, or none, MARROW_QT_MAJOR_VERSION decides (6 unless set).
if(NOT PROJECT_IS_TOP_LEVEL)
    set(_marrow_parent_qt "")
    foreach(_marrow_major 6 5)
        if(TARGET Qt${_marrow_major}::Core)
            list(APPEND _marrow_parent_qt ${_marrow_major})
        endif()
    endforeach()
    list(LENGTH _marrow_parent_qt _marrow_count)
    if(_marrow_count EQUAL 1 AND NOT MARROW_QT_MAJOR_VERSION STREQUAL _marrow_parent_qt)
        message(STATUS "Marrow: building against Qt ${_marrow_parent_qt}, which the parent project found")
        # A normal variable: it holds for Marrow's directories only and leaves the cache alone.
        set(MARROW_QT_MAJOR_VERSION ${_marrow_parent_qt})
    endif()
endif()

if(MARROW_QT_MAJOR_VERSION STREQUAL "6")
    set(_marrow_qt_minimum 6.2)
elseif(MARROW_QT_MAJOR_VERSION STREQUAL "5")
    set(_marrow_qt_minimum 5.15)
else()
    message(FATAL_ERROR "MARROW_QT_MAJOR_VERSION must be 6 or 5, not '${MARROW_QT_MAJOR_VERSION}'")
endif()
find_package(Qt${MARROW_QT_MAJOR_VERSION} ${_marrow_qt_minimum} QUIET COMPONENTS Core)
if(NOT TARGET Qt${MARROW_QT_MAJOR_VERSION}::Core)
    message(FATAL_ERROR "Marrow needs QtCore ${_marrow_qt_minimum} or later and found none "
        "(Qt${MARROW_QT_MAJOR_VERSION}_DIR: ${Qt${MARROW_QT_MAJOR_VERSION}_DIR}). Install it (Debian: "
        "qt6-base-dev, or qtbase5-dev for Qt 5), or point CMAKE_PREFIX_PATH at its prefix; "
        "MARROW_QT_MAJOR_VERSION (6 or 5) chooses the major.")
endif()
set(MARROW_QT_CORE Qt${MARROW_QT_MAJOR_VERSION}::Core)
