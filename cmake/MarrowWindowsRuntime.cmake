# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# The MinGW runtime DLLs that Marrow's DLLs and Qt's need (C++ library, libgcc, winpthreads),
# as the compiler finds them: MARROW_WINDOWS_RUNTIME_DLLS and their folders,
# MARROW_WINDOWS_RUNTIME_DIRS. The install puts them beside the DLLs, in bin/.
set(MARROW_WINDOWS_RUNTIME_DLLS "")
set(MARROW_WINDOWS_RUNTIME_DIRS "")
if(NOT (WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
    return()
endif()

foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE _marrow_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_marrow_dll}" OR NOT EXISTS "${_marrow_dll}")
        message(FATAL_ERROR "MinGW runtime ${dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND MARROW_WINDOWS_RUNTIME_DLLS "${_marrow_dll}")
    get_filename_component(_marrow_dir "${_marrow_dll}" DIRECTORY)
    list(APPEND MARROW_WINDOWS_RUNTIME_DIRS "${_marrow_dir}")
endforeach()
list(REMOVE_DUPLICATES MARROW_WINDOWS_RUNTIME_DIRS)

# Their licence texts, which go wherever they are shipped: those of the packages that installed
# them, where Debian keeps each package's (/usr/share/doc/PACKAGE/copyright). GCC's runtime is
# under the GPL version 3 with the GCC Runtime Library Exception; its copyright file holds the
# exception and names the GPL's text, in /usr/share/common-licenses. They are installed as
# share/doc/Marrow/runtime/PACKAGE.txt and GPL-3.txt. For the release's README.txt,
# MARROW_WINDOWS_RUNTIME_LICENSES lists "DLL:PACKAGE.txt" for each DLL, and
# MARROW_WINDOWS_RUNTIME_LICENSE_FILES the files' names without .txt.
set(MARROW_WINDOWS_RUNTIME_LICENSES "")
set(_marrow_license_files "")
foreach(_marrow_dll IN LISTS MARROW_WINDOWS_RUNTIME_DLLS)
    get_filename_component(_marrow_name "${_marrow_dll}" NAME)
    get_filename_component(_marrow_real "${_marrow_dll}" REALPATH)
    execute_process(COMMAND dpkg-query -S "${_marrow_real}" OUTPUT_VARIABLE _marrow_owner
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _marrow_result)
    set(_marrow_package "")
    if(_marrow_result EQUAL 0 AND _marrow_owner MATCHES "^([^:]+):")
        set(_marrow_package ${CMAKE_MATCH_1})
    endif()
    if(NOT _marrow_package OR NOT EXISTS "/usr/share/doc/${_marrow_package}/copyright")
        message(WARNING "The licence of the MinGW runtime's ${_marrow_name} was not found (no "
            "Debian package owns it): the install will not carry it.")
        continue()
    endif()
    list(APPEND MARROW_WINDOWS_RUNTIME_LICENSES "${_marrow_name}:${_marrow_package}.txt")
    if(NOT _marrow_package IN_LIST _marrow_license_files)
        list(APPEND _marrow_license_files ${_marrow_package})
        file(STRINGS "/usr/share/doc/${_marrow_package}/copyright" _marrow_gpl3
            REGEX "/usr/share/common-licenses/GPL-3")
        if(_marrow_gpl3)
            list(APPEND _marrow_license_files GPL-3)
        endif()
    endif()
endforeach()
list(REMOVE_DUPLICATES _marrow_license_files)
set(MARROW_WINDOWS_RUNTIME_LICENSE_FILES ${_marrow_license_files})

if(MARROW_INSTALL)
    include(GNUInstallDirs)
    install(FILES ${MARROW_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    foreach(_marrow_file IN LISTS MARROW_WINDOWS_RUNTIME_LICENSE_FILES)
        set(_marrow_source /usr/share/doc/${_marrow_file}/copyright)
        if(_marrow_file STREQUAL "GPL-3")
            set(_marrow_source /usr/share/common-licenses/GPL-3)
        endif()
        install(FILES ${_marrow_source} DESTINATION ${CMAKE_INSTALL_DOCDIR}/runtime
            RENAME ${_marrow_file}.txt COMPONENT Runtime)
    endforeach()
endif()
