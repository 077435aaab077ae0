# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Steps shared by the package checks (cmake -P scripts). Expects SOURCE_DIR, GENERATOR and
# CXX: Marrow's sources, the CMake generator and the C++ compiler to build clients with;
# TOOLCHAIN, when set, the toolchain file of the Marrow build, used for clients too;
# PREFIX_PATH, colon-separated, where that build found its dependencies; EMULATOR, when set,
# what runs the clients (Wine), and WINE_DLL_DIRS, colon-separated, the folders of the DLLs
# they need besides Marrow's (Qt, the MinGW runtime); MSVC_ABI, MSVC_STL and MSVC_SYSROOT,
# for a build in the MSVC ABI, its import libraries' names and its toolchain's inputs.
if(PREFIX_PATH)
    set(ENV{CMAKE_PREFIX_PATH} "${PREFIX_PATH}")
    # The clients run against the libraries found there too.
    string(REPLACE ":" "/lib:" library_path "${PREFIX_PATH}/lib")
    set(ENV{LD_LIBRARY_PATH} "${library_path}:$ENV{LD_LIBRARY_PATH}")
endif()

# marrow_step(DESCRIPTION command...): runs the command, fails the check if it fails.
function(marrow_step description)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${description} failed (${result}):\n${output}")
    endif()
    message(STATUS "${description}: ok")
    set(marrow_step_output "${output}" PARENT_SCOPE)
endfunction()

# marrow_install(BUILD_DIR PREFIX): installs a Marrow build into PREFIX.
function(marrow_install build_dir prefix)
    marrow_step("install ${build_dir}" ${CMAKE_COMMAND} --install ${build_dir} --prefix ${prefix})
endfunction()

# marrow_wine_path(DIR...): Wine looks for DLLs in the DIRs (colon-separated lists allowed).
function(marrow_wine_path)
    string(REPLACE ":" ";" dirs "${ARGN}")
    list(TRANSFORM dirs PREPEND "Z:")
    list(JOIN dirs ";" path)
    set(ENV{WINEPATH} "${path}")
endfunction()

# marrow_client(DIR CACHE_ARGS...): configures, builds and runs the client project in DIR.
function(marrow_client dir)
    file(REMOVE_RECURSE ${dir})
    set(toolchain "")
    if(TOOLCHAIN)
        set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
    endif()
    # The MSVC ABI's toolchain (cmake/toolchain-msvc.cmake) off Windows: the same STL and
    # sysroot, in the same release runtime.
    if(TOOLCHAIN AND MSVC_STL)
        list(APPEND toolchain -DMARROW_MSVC_STL=${MSVC_STL} -DMARROW_MSVC_SYSROOT=${MSVC_SYSROOT}
            -DCMAKE_BUILD_TYPE=Release)
    endif()
    marrow_step("configure client ${ARGN}" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/client
        -B ${dir} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} ${toolchain}
        -DMARROW_SOURCE_DIR=${SOURCE_DIR} ${ARGN})
    marrow_step("build client" ${CMAKE_COMMAND} --build ${dir})
    set(client ${dir}/marrow_client)
    if(EMULATOR)
        set(client ${client}.exe)
        # Marrow's DLLs from the install prefix (bin), or from the client's own build of it.
        marrow_wine_path(${CLIENT_DLL_DIRS} ${dir}/marrow/Marrow ${dir}/marrow/platform/Basalt
            ${dir}/marrow/platform/Spindle ${WINE_DLL_DIRS})
    endif()
    marrow_step("run client" ${EMULATOR} ${client})
    string(STRIP "${marrow_step_output}" marrow_step_output)
    message(STATUS "${marrow_step_output}")
    set(marrow_step_output "${marrow_step_output}" PARENT_SCOPE)
endfunction()

# marrow_installed_client(DIR PREFIX): installs the client built in DIR into the empty PREFIX
# and runs it from there, with the libraries installed beside it: the one Marrow it may load.
function(marrow_installed_client dir prefix)
    file(REMOVE_RECURSE ${prefix})
    marrow_step("install client" ${CMAKE_COMMAND} --install ${dir} --prefix ${prefix})
    set(client ${prefix}/bin/marrow_client)
    if(EMULATOR)
        set(client ${client}.exe)
        marrow_wine_path(${WINE_DLL_DIRS})
    endif()
    marrow_step("run installed client" ${EMULATOR} ${client})
    string(STRIP "${marrow_step_output}" output)
    message(STATUS "${output}")
    get_filename_component(prefix_name ${prefix} NAME)
    if(NOT output MATCHES "${prefix_name}[/\\\\](lib|bin)[/\\\\]")
        message(FATAL_ERROR "the installed client did not load the Marrow installed with it: ${output}")
    endif()
endfunction()

# marrow_client_fails(DIR PATTERN CACHE_ARGS...): configuring the client in DIR must fail, with
# an output that matches PATTERN.
function(marrow_client_fails dir pattern)
    file(REMOVE_RECURSE ${dir})
    set(toolchain "")
    if(TOOLCHAIN)
        set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/client -B ${dir}
        -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} ${toolchain} -DMARROW_SOURCE_DIR=${SOURCE_DIR}
        ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
    # CMake breaks long messages into lines.
    string(REGEX REPLACE "[\n ]+" " " flat "${output}")
    if(result EQUAL 0 OR NOT flat MATCHES "${pattern}")
        message(FATAL_ERROR "configuring the client ${ARGN} did not fail with '${pattern}':\n${output}")
    endif()
    message(STATUS "configuring the client ${ARGN} failed as it should: ok")
endfunction()

# marrow_client_refused(DIR VERSION CACHE_ARGS...): configuring the client in DIR with
# find_package(Marrow VERSION) must fail, the installed version being incompatible.
function(marrow_client_refused dir version)
    marrow_client_fails(${dir} "compatible with requested version"
        -DMARROW_CLIENT_VERSION=${version} ${ARGN})
    message(STATUS "find_package(Marrow ${version}) refused: ok")
endfunction()

# marrow_pkgconfig_client(PREFIX MAJOR DIR): builds the client with the flags pkg-config
# gives for Marrow-qtMAJOR from PREFIX, and runs it.
function(marrow_pkgconfig_client prefix major dir)
    find_program(PKG_CONFIG pkg-config REQUIRED)
    file(GLOB_RECURSE pc_files ${prefix}/Marrow-qt${major}.pc)
    list(GET pc_files 0 pc_file)
    get_filename_component(pc_dir ${pc_file} DIRECTORY)
    get_filename_component(lib_dir ${pc_dir} DIRECTORY)
    set(pkg_config_path "${pc_dir}")
    if(PREFIX_PATH)
        string(REPLACE ":" ";" prefixes "${PREFIX_PATH}")
        foreach(prefix IN LISTS prefixes)
            string(APPEND pkg_config_path ":${prefix}/lib/pkgconfig")
        endforeach()
    endif()
    set(ENV{PKG_CONFIG_PATH} "${pkg_config_path}")
    # Plain paths: the library folder is the prefix's own, with no "pkgconfig/.." in it.
    marrow_step("pkg-config libdir" ${PKG_CONFIG} --variable=libdir Marrow-qt${major})
    string(STRIP "${marrow_step_output}" libdir)
    if(NOT libdir STREQUAL lib_dir)
        message(FATAL_ERROR "Marrow-qt${major}.pc has libdir=${libdir}, expected ${lib_dir}")
    endif()
    marrow_step("pkg-config Marrow-qt${major}" ${PKG_CONFIG} --cflags --libs Marrow-qt${major})
    string(STRIP "${marrow_step_output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    file(MAKE_DIRECTORY ${dir})
    marrow_step("build client with pkg-config" ${CXX} -std=c++17 -fPIC
        ${SOURCE_DIR}/tests/package/client/main.cpp -o ${dir}/marrow_client_pc ${flags} -ldl
        -Wl,-rpath,${lib_dir})
    marrow_step("run client built with pkg-config" ${dir}/marrow_client_pc)
    string(STRIP "${marrow_step_output}" marrow_step_output)
    message(STATUS "${marrow_step_output}")
endfunction()
