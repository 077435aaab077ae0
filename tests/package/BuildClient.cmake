# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Builds and runs the client project against one Marrow build.
#   USE=package: installs BUILD_DIR into WORK_DIR/prefix, then the client finds it with
#                find_package(Marrow); a second client is built with pkg-config.
#   USE=subdirectory: the client adds Marrow's sources with add_subdirectory; installed, it
#                runs with the libraries installed with it. A second client finds Qt itself
#                and gets that Qt whatever MARROW_QT_MAJOR_VERSION says, and a third, whose Qt
#                cannot be found, fails with Marrow's message.
# Usage: cmake -DUSE=... -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DQT_MAJOR=...
#              -DGENERATOR=... -DCXX=... -P BuildClient.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ClientSteps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
if(USE STREQUAL "package")
    marrow_install(${BUILD_DIR} ${WORK_DIR}/prefix)
    # Marrow's licence goes with its libraries.
    if(NOT EXISTS ${WORK_DIR}/prefix/share/doc/Marrow/LICENSE)
        message(FATAL_ERROR "the install has no share/doc/Marrow/LICENSE")
    endif()
    if(EMULATOR)
        # What a Windows user gets: the DLLs in bin, import libraries (MinGW's lib*.dll.a, or
        # the MSVC ABI's *.lib), headers, the package.
        set(import_libraries lib/libMarrow.31.dll.a lib/libBasalt.31.dll.a lib/libSpindle.31.dll.a)
        if(MSVC_ABI)
            set(import_libraries lib/Marrow.31.lib lib/Basalt.31.lib lib/Spindle.31.lib)
        endif()
        foreach(file bin/Marrow.31.dll bin/Basalt.31.dll bin/Spindle.31.dll ${import_libraries}
                include/Marrow/MarrowExport.h
                include/Basalt/BasaltExport.h include/Spindle/SpindleExport.h
                lib/cmake/Marrow/MarrowConfig.cmake)
            if(NOT EXISTS ${WORK_DIR}/prefix/${file})
                message(FATAL_ERROR "the install has no ${file}")
            endif()
        endforeach()
        set(CLIENT_DLL_DIRS ${WORK_DIR}/prefix/bin)
    endif()
    marrow_client(${WORK_DIR}/client -DMARROW_CLIENT_USE=package
        -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR})
    # The client ran with the installed DLL.
    if(EMULATOR AND NOT marrow_step_output MATCHES "prefix[/\\\\]bin[/\\\\]Marrow\\.31\\.dll")
        message(FATAL_ERROR "the client did not load the installed Marrow.31.dll")
    endif()
    # The package's compatibility rule: the installed release (major and minor), any patch.
    file(STRINGS ${WORK_DIR}/prefix/lib/cmake/Marrow/MarrowConfigVersion.cmake version
        REGEX "^set\\(PACKAGE_VERSION ")
    string(REGEX MATCH "([0-9]+)\\.([0-9]+)" release "${version}")
    set(major ${CMAKE_MATCH_1})
    set(minor ${CMAKE_MATCH_2})
    math(EXPR next_minor "${minor} + 1")
    math(EXPR next_major "${major} + 1")
    set(refused ${major}.${next_minor} ${next_major}.${minor})
    if(minor GREATER 0)
        math(EXPR previous_minor "${minor} - 1")
        list(APPEND refused ${major}.${previous_minor})
    endif()
    foreach(asked IN LISTS refused)
        marrow_client_refused(${WORK_DIR}/refused-${asked} ${asked}
            -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR})
    endforeach()
    marrow_client(${WORK_DIR}/client-patch -DMARROW_CLIENT_USE=package
        -DMARROW_CLIENT_VERSION=${release}.0 -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
        -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR})
    # pkg-config answers for the host; a build with its own toolchain checks CMake clients
    # only, and so does one against the product's libraries, whose modules it cannot name.
    if(NOT TOOLCHAIN AND NOT PLATFORM STREQUAL "system")
        marrow_pkgconfig_client(${WORK_DIR}/prefix ${QT_MAJOR} ${WORK_DIR}/pkgconfig)
    endif()
else()
    marrow_client(${WORK_DIR}/client -DMARROW_CLIENT_USE=subdirectory
        -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR})
    # The parent's install carries Marrow's libraries, and only those of Marrow's files.
    marrow_installed_client(${WORK_DIR}/client ${WORK_DIR}/installed)
    if(NOT EXISTS ${WORK_DIR}/installed/share/doc/Marrow/LICENSE)
        message(FATAL_ERROR "the parent's install has no share/doc/Marrow/LICENSE")
    endif()
    file(GLOB_RECURSE headers ${WORK_DIR}/installed/*.h ${WORK_DIR}/installed/*.cmake ${WORK_DIR}/installed/*.pc)
    if(headers)
        message(FATAL_ERROR "the parent's install holds Marrow's development files: ${headers}")
    endif()
    if(QT_MAJOR STREQUAL "6")
        set(other_major 5)
    else()
        set(other_major 6)
    endif()
    # A parent that found its Qt: Marrow follows it, over the option.
    marrow_client(${WORK_DIR}/client-found-qt -DMARROW_CLIENT_USE=subdirectory
        -DMARROW_CLIENT_FIND_QT=${QT_MAJOR} -DMARROW_QT_MAJOR_VERSION=${other_major})
    if(NOT marrow_step_output MATCHES "Qt ${QT_MAJOR}\\.")
        message(FATAL_ERROR "under a parent that found Qt ${QT_MAJOR} the client got: ${marrow_step_output}")
    endif()
    marrow_client_fails(${WORK_DIR}/client-no-qt
        "CMake Error at [^ ]+ \\(message\\): Marrow needs QtCore [0-9.]+ or later and found none"
        -DMARROW_CLIENT_USE=subdirectory -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR}
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt${QT_MAJOR}=ON)
endif()
