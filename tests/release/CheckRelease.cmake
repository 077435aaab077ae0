# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Checks a Windows release archive as a team receives it: unpacked into an empty folder, it
# holds what its README.txt lists; a client is built from it and the Windows Qt alone, with
# find_package(Marrow) through the archive's toolchain file and, in the MinGW ABI, with a
# plain compile line, and each runs under Wine with only the archive's bin/ and Qt's bin/ to
# find DLLs in (and Wine's own system folder, which holds Microsoft's runtime DLLs), so that a
# missing DLL fails. The debug archive holds the libraries' debug files.
# Usage: cmake -DARCHIVE=... -DDEBUG_ARCHIVE=... -DQT_PREFIX=... -DWORK_DIR=... -DSOURCE_DIR=...
#              -DCXX=... -DOBJDUMP=... [-DABI=mingw|msvc] [-DQT_MAJOR=6|5] -P CheckRelease.cmake
# OBJDUMP is objdump in the MinGW ABI, llvm-readobj in the MSVC ABI; for the latter the
# environment names MARROW_MSVC_STL and MARROW_MSVC_SYSROOT for the toolchain file.
include(${CMAKE_CURRENT_LIST_DIR}/../package/ClientSteps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
unset(ENV{CMAKE_PREFIX_PATH})
if(NOT ABI)
    set(ABI mingw)
endif()
if(NOT QT_MAJOR)
    set(QT_MAJOR 6)
endif()

# marrow_unpack(ARCHIVE DIR VAR): unpacks ARCHIVE into the empty DIR; VAR is its one folder.
function(marrow_unpack archive dir var)
    file(MAKE_DIRECTORY ${dir})
    marrow_step("unpack ${archive}" ${CMAKE_COMMAND} -E chdir ${dir} ${CMAKE_COMMAND} -E tar xf ${archive})
    file(GLOB top LIST_DIRECTORIES true ${dir}/*)
    list(LENGTH top count)
    if(NOT count EQUAL 1 OR NOT IS_DIRECTORY "${top}")
        message(FATAL_ERROR "${archive} does not hold one folder: ${top}")
    endif()
    set(${var} ${top} PARENT_SCOPE)
endfunction()

# marrow_expect(DIR FILE...): every FILE is in DIR.
function(marrow_expect dir)
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS ${dir}/${file})
            message(FATAL_ERROR "the release has no ${file}")
        endif()
    endforeach()
endfunction()

# marrow_refuse(DIR WHAT GLOB...): nothing in DIR matches a GLOB.
function(marrow_refuse dir what)
    list(TRANSFORM ARGN PREPEND ${dir}/ OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE found ${globs})
    if(found)
        message(FATAL_ERROR "the release holds ${what}: ${found}")
    endif()
endfunction()

marrow_unpack(${ARCHIVE} ${WORK_DIR}/unpacked sdk)
set(libraries Marrow Basalt Spindle)
list(TRANSFORM libraries APPEND .31.dll OUTPUT_VARIABLE dlls)
list(TRANSFORM dlls PREPEND bin/ OUTPUT_VARIABLE bin_dlls)
if(ABI STREQUAL msvc)
    # Microsoft's runtime is its redistributable's, not the archive's.
    set(runtime "")
    list(TRANSFORM libraries APPEND .31.lib OUTPUT_VARIABLE import_libraries)
    set(toolchain toolchain-msvc.cmake)
    set(debug_suffix .pdb)
    marrow_refuse(${sdk} "Microsoft's runtime" "*140*.dll" ucrtbase.dll "api-ms-win-*.dll")
    marrow_expect(${sdk} msvc/include/vcruntime.h)
else()
    set(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    list(TRANSFORM libraries PREPEND lib OUTPUT_VARIABLE import_libraries)
    list(TRANSFORM import_libraries APPEND .31.dll.a)
    set(toolchain toolchain-mingw32.cmake)
    set(debug_suffix .dll.debug)
endif()
list(TRANSFORM runtime PREPEND bin/ OUTPUT_VARIABLE bin_runtime)
list(TRANSFORM import_libraries PREPEND lib/)
marrow_expect(${sdk} ${bin_dlls} ${bin_runtime} ${import_libraries}
    lib/cmake/Marrow/MarrowConfig.cmake
    lib/cmake/Marrow/MarrowQt${QT_MAJOR}Targets.cmake include/Marrow/I18n.h include/Spindle/sigslot.h
    include/Basalt/URI.h share/doc/Marrow/html/index.html share/doc/Marrow/Marrow.qch
    ${toolchain} README.txt share/doc/Marrow/LICENSE lib/pkgconfig/Marrow-qt${QT_MAJOR}.pc)
marrow_refuse(${sdk} "debug files" "*.debug" "*.pdb")

# README.txt names the Qt the archive was built against, and Qt's own kit it links with.
file(READ ${sdk}/README.txt readme)
set(kit "Qt has no 32-bit Windows kit of Qt 6")
if(QT_MAJOR EQUAL 5 AND ABI STREQUAL msvc)
    set(kit "Qt 5.15.x MSVC 2019 32-bit.")
elseif(QT_MAJOR EQUAL 5)
    set(kit "Qt 5.15.x MinGW 8.1 32-bit (posix threads, DWARF-2).")
endif()
string(FIND "${readme}" "${kit}" kit_at)
if(NOT readme MATCHES "against QtCore ${QT_MAJOR}\\.[0-9]+\\.[0-9]+" OR kit_at EQUAL -1)
    message(FATAL_ERROR "README.txt does not name QtCore ${QT_MAJOR} and '${kit}':\n${readme}")
endif()

# Stripped, and naming the debug file beside it.
foreach(dll IN LISTS dlls)
    if(ABI STREQUAL msvc)
        string(REPLACE .dll .pdb pdb ${dll})
        marrow_step("debug directory of ${dll}" ${OBJDUMP} --coff-debug-directory ${sdk}/bin/${dll})
        # The PDB's file name alone: no path of the build machine.
        if(NOT marrow_step_output MATCHES "PDBFileName: ${pdb}\n")
            message(FATAL_ERROR "${dll} does not name ${pdb} alone:\n${marrow_step_output}")
        endif()
    else()
        marrow_step("sections of ${dll}" ${OBJDUMP} -h ${sdk}/bin/${dll})
        if(marrow_step_output MATCHES "\\.debug_info" OR NOT marrow_step_output MATCHES "\\.gnu_debuglink")
            message(FATAL_ERROR "${dll} is not stripped with a .gnu_debuglink:\n${marrow_step_output}")
        endif()
    endif()
endforeach()

# Licences: Marrow's, and each shipped runtime DLL's, named in README.txt with the file it is
# under, a file the archive holds.
file(READ ${SOURCE_DIR}/LICENSE source_license)
file(READ ${sdk}/share/doc/Marrow/LICENSE shipped_license)
if(NOT shipped_license STREQUAL source_license)
    message(FATAL_ERROR "the release's share/doc/Marrow/LICENSE is not Marrow's LICENSE")
endif()
file(STRINGS ${sdk}/README.txt readme)
foreach(dll IN LISTS runtime)
    set(licence "")
    set(last "")
    foreach(line IN LISTS readme)
        string(FIND "${line}" "${dll}" at)
        if(at GREATER -1 AND last MATCHES "^ +(share/doc/Marrow/runtime/[^ ]+\\.txt)$")
            set(licence ${CMAKE_MATCH_1})
        endif()
        set(last "${line}")
    endforeach()
    if(NOT licence)
        message(FATAL_ERROR "README.txt names no licence file for ${dll}")
    endif()
    file(SIZE ${sdk}/${licence} size)
    if(NOT size GREATER 0)
        message(FATAL_ERROR "the licence of ${dll}, ${licence}, is empty")
    endif()
    file(STRINGS ${sdk}/${licence} exception REGEX "GCC RUNTIME LIBRARY EXCEPTION")
    if(exception)
        # The exception is an addition to the GPL, whose text goes with it.
        marrow_expect(${sdk} share/doc/Marrow/runtime/GPL-3.txt)
    endif()
    message(STATUS "${dll} ships with ${licence}")
endforeach()

# The pkg-config modules read from the unpacked archive, wherever it is: their paths are the
# archive's, and in the MinGW ABI the client built from their flags runs.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_LIBDIR} "${sdk}/lib/pkgconfig:${QT_PREFIX}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
# The paths alone, without the modules it requires (pkgconf's option): the MSVC ABI's Qt has
# no .pc files.
foreach(variable libdir includedir)
    marrow_step("pkg-config ${variable}" ${PKG_CONFIG} --maximum-traverse-depth=1
        --variable=${variable} Marrow-qt${QT_MAJOR})
    string(STRIP "${marrow_step_output}" ${variable})
    get_filename_component(${variable} "${${variable}}" REALPATH)
endforeach()
get_filename_component(sdk_real ${sdk} REALPATH)
if(NOT libdir STREQUAL "${sdk_real}/lib" OR NOT includedir STREQUAL "${sdk_real}/include")
    message(FATAL_ERROR "Marrow-qt${QT_MAJOR}.pc names ${libdir} and ${includedir}, not the archive's")
endif()

# What the DLLs import of Microsoft's runtime: what README.txt lists.
if(ABI STREQUAL msvc)
    include(${CMAKE_CURRENT_LIST_DIR}/CheckRuntimeImports.cmake)
    marrow_check_runtime_imports(${sdk} ${OBJDUMP})
endif()

marrow_unpack(${DEBUG_ARCHIVE} ${WORK_DIR}/debug debug)
get_filename_component(sdk_name ${sdk} NAME)
get_filename_component(debug_name ${debug} NAME)
if(NOT sdk_name STREQUAL debug_name)
    message(FATAL_ERROR "the debug archive's folder ${debug_name} is not the release's ${sdk_name}")
endif()
list(TRANSFORM libraries PREPEND bin/ OUTPUT_VARIABLE debug_files)
list(TRANSFORM debug_files APPEND .31${debug_suffix})
marrow_expect(${debug} ${debug_files})

# Wine finds DLLs beside the program, in its own system folder and in WINEPATH: the
# archive's bin/ and Qt's.
set(ENV{WINEPREFIX} ${WORK_DIR}/wine)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
marrow_step("make a Wine prefix" wineboot --init)
marrow_wine_path(${sdk}/bin ${QT_PREFIX}/bin)

# marrow_run_client(DESCRIPTION PROGRAM): runs it; the only Marrow.31.dll it can find is the
# archive's.
function(marrow_run_client description program)
    marrow_step("run ${description}" wine ${program})
    string(STRIP "${marrow_step_output}" output)
    message(STATUS "${output}")
    if(NOT output MATCHES "all results right")
        message(FATAL_ERROR "${description} said: ${output}")
    endif()
endfunction()

set(client ${SOURCE_DIR}/tests/release/client)
set(client_flags "")
if(ABI STREQUAL msvc)
    # Built as the archive was: Release, the runtime /MD.
    set(client_flags -DCMAKE_BUILD_TYPE=Release)
endif()
marrow_step("configure the client with find_package(Marrow)" ${CMAKE_COMMAND} -S ${client}
    -B ${WORK_DIR}/client -G Ninja -DCMAKE_TOOLCHAIN_FILE=${sdk}/${toolchain} ${client_flags}
    "-DCMAKE_PREFIX_PATH=${sdk}\;${QT_PREFIX}")
marrow_step("build the client" ${CMAKE_COMMAND} --build ${WORK_DIR}/client)
marrow_run_client("the client" ${WORK_DIR}/client/release_client.exe)

# clang-cl's compile line off Windows names the whole sysroot: the CMake client stands for it.
# A client's Debug configuration keeps the release runtime (README.txt), through the toolchain.
if(ABI STREQUAL msvc)
    marrow_step("configure the client in Debug" ${CMAKE_COMMAND} -S ${client}
        -B ${WORK_DIR}/client-debug -G Ninja -DCMAKE_TOOLCHAIN_FILE=${sdk}/${toolchain}
        -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_PREFIX_PATH=${sdk}\;${QT_PREFIX}")
    marrow_step("build the client in Debug" ${CMAKE_COMMAND} --build ${WORK_DIR}/client-debug)
    marrow_run_client("the client in Debug" ${WORK_DIR}/client-debug/release_client.exe)
    return()
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/plain)
marrow_step("build the client with a plain compile line" ${CXX} -std=c++17
    ${client}/main.cpp -I${sdk}/include -I${QT_PREFIX}/include -I${QT_PREFIX}/include/QtCore
    -L${sdk}/lib -L${QT_PREFIX}/lib -lMarrow.31 -lSpindle.31 -lBasalt.31 -lQt${QT_MAJOR}Core
    -o ${WORK_DIR}/plain/release_client.exe)
marrow_run_client("the client of the compile line" ${WORK_DIR}/plain/release_client.exe)

marrow_step("pkg-config Marrow-qt${QT_MAJOR}" ${PKG_CONFIG} --cflags --libs Marrow-qt${QT_MAJOR})
separate_arguments(flags UNIX_COMMAND "${marrow_step_output}")
file(MAKE_DIRECTORY ${WORK_DIR}/pkgconfig)
marrow_step("build the client with pkg-config's flags" ${CXX} -std=c++17 ${client}/main.cpp
    ${flags} -o ${WORK_DIR}/pkgconfig/release_client.exe)
marrow_run_client("the client of pkg-config's flags" ${WORK_DIR}/pkgconfig/release_client.exe)
