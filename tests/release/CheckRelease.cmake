# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Checks a Windows release archive as a team receives it: unpacked into an empty folder, it
# holds what its README.txt lists; a client is built from it and the Windows Qt alone, with
# find_package(Marrow) through the archive's toolchain file and with a plain compile line,
# and each runs under Wine with only the archive's bin/ and Qt's bin/ to find DLLs in, so that
# a missing runtime DLL fails. The debug archive holds the libraries' debug files.
# Usage: cmake -DARCHIVE=... -DDEBUG_ARCHIVE=... -DQT_PREFIX=... -DWORK_DIR=... -DSOURCE_DIR=...
#              -DCXX=... -DOBJDUMP=... -P CheckRelease.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../package/ClientSteps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
unset(ENV{CMAKE_PREFIX_PATH})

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

marrow_unpack(${ARCHIVE} ${WORK_DIR}/unpacked sdk)
set(dlls Marrow.31.dll Basalt.31.dll Spindle.31.dll)
set(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
list(TRANSFORM dlls PREPEND bin/ OUTPUT_VARIABLE bin_dlls)
list(TRANSFORM runtime PREPEND bin/ OUTPUT_VARIABLE bin_runtime)
marrow_expect(${sdk} ${bin_dlls} ${bin_runtime} lib/libMarrow.31.dll.a lib/libBasalt.31.dll.a
    lib/libSpindle.31.dll.a lib/cmake/Marrow/MarrowConfig.cmake
    lib/cmake/Marrow/MarrowQt6Targets.cmake include/Marrow/I18n.h include/Spindle/sigslot.h
    include/Basalt/URI.h share/doc/Marrow/html/index.html share/doc/Marrow/Marrow.qch
    toolchain-mingw32.cmake README.txt)
file(GLOB_RECURSE debug_files ${sdk}/*.debug)
if(debug_files)
    message(FATAL_ERROR "the release holds debug files: ${debug_files}")
endif()
# Stripped, and naming the debug file beside it.
foreach(dll IN LISTS dlls)
    marrow_step("sections of ${dll}" ${OBJDUMP} -h ${sdk}/bin/${dll})
    if(marrow_step_output MATCHES "\\.debug_info" OR NOT marrow_step_output MATCHES "\\.gnu_debuglink")
        message(FATAL_ERROR "${dll} is not stripped with a .gnu_debuglink:\n${marrow_step_output}")
    endif()
endforeach()

marrow_unpack(${DEBUG_ARCHIVE} ${WORK_DIR}/debug debug)
get_filename_component(sdk_name ${sdk} NAME)
get_filename_component(debug_name ${debug} NAME)
if(NOT sdk_name STREQUAL debug_name)
    message(FATAL_ERROR "the debug archive's folder ${debug_name} is not the release's ${sdk_name}")
endif()
list(TRANSFORM bin_dlls APPEND .debug OUTPUT_VARIABLE debug_dlls)
marrow_expect(${debug} ${debug_dlls})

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
marrow_step("configure the client with find_package(Marrow)" ${CMAKE_COMMAND} -S ${client}
    -B ${WORK_DIR}/client -G Ninja -DCMAKE_TOOLCHAIN_FILE=${sdk}/toolchain-mingw32.cmake
    "-DCMAKE_PREFIX_PATH=${sdk}\;${QT_PREFIX}")
marrow_step("build the client" ${CMAKE_COMMAND} --build ${WORK_DIR}/client)
marrow_run_client("the client" ${WORK_DIR}/client/release_client.exe)

file(MAKE_DIRECTORY ${WORK_DIR}/plain)
marrow_step("build the client with a plain compile line" ${CXX} -std=c++17
    ${client}/main.cpp -I${sdk}/include -I${QT_PREFIX}/include -I${QT_PREFIX}/include/QtCore
    -L${sdk}/lib -L${QT_PREFIX}/lib -lMarrow.31 -lSpindle.31 -lBasalt.31 -lQt6Core
    -o ${WORK_DIR}/plain/release_client.exe)
marrow_run_client("the client of the compile line" ${WORK_DIR}/plain/release_client.exe)
