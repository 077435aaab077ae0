# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Installs a Qt 6 and a Qt 5 build of Marrow into one prefix and checks that the second
# install changes no file of the first, and that clients find the build of their Qt major:
# when they ask for it, when they found that Qt first, and through pkg-config.
# Usage: cmake -DSOURCE_DIR=... -DQT6_BUILD=... -DQT5_BUILD=... -DWORK_DIR=...
#              -DGENERATOR=... -DCXX=... -P SideBySide.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ClientSteps.cmake)
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

marrow_install(${QT6_BUILD} ${prefix})
file(GLOB_RECURSE first_files LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
foreach(file IN LISTS first_files)
    file(SHA256 ${prefix}/${file} hash)
    set(hash_${file} ${hash})
endforeach()
marrow_install(${QT5_BUILD} ${prefix})
set(changed "")
foreach(file IN LISTS first_files)
    file(SHA256 ${prefix}/${file} hash)
    if(NOT hash STREQUAL hash_${file})
        list(APPEND changed ${file})
    endif()
endforeach()
if(changed)
    list(JOIN changed "\n  " changed)
    message(FATAL_ERROR "installing the Qt 5 build changed files of the Qt 6 build:\n  ${changed}")
endif()
file(GLOB_RECURSE all_files LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(LENGTH first_files first_count)
list(LENGTH all_files all_count)
if(NOT all_count GREATER first_count)
    message(FATAL_ERROR "the Qt 5 build installed nothing of its own")
endif()
message(STATUS "side by side: ${first_count} files from the Qt 6 build unchanged, ${all_count} in all")

foreach(major 6 5)
    marrow_client(${WORK_DIR}/asks-qt${major} -DCMAKE_PREFIX_PATH=${prefix} -DMARROW_QT_MAJOR_VERSION=${major})
    marrow_client(${WORK_DIR}/found-qt${major} -DCMAKE_PREFIX_PATH=${prefix} -DMARROW_CLIENT_FIND_QT=${major})
    marrow_pkgconfig_client(${prefix} ${major} ${WORK_DIR}/pkgconfig-qt${major})
endforeach()
# With no hint a client gets the newest Qt.
marrow_client(${WORK_DIR}/default -DCMAKE_PREFIX_PATH=${prefix})
if(NOT marrow_step_output MATCHES "Qt 6")
    message(FATAL_ERROR "a client without a hint did not get the Qt 6 build")
endif()
