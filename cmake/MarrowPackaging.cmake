# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The release, 3.1 for version 3.1.0.11157, and its tag in Windows file names, 31.
set(MARROW_RELEASE "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(MARROW_RELEASE_TAG "${PROJECT_VERSION_MAJOR}${PROJECT_VERSION_MINOR}")

# Marrow's licence goes wherever its libraries are installed (MIT's notice covers binaries):
# with the install rules, and with a parent project's install (see marrow_install_package).
if(MARROW_INSTALL OR (DEFINED MARROW_INSTALL AND NOT PROJECT_IS_TOP_LEVEL))
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Marrow)
endif()

# File naming shared by Marrow and the stand-ins.
#
# Windows: NAME.31.dll (release 3.1), no "lib" prefix whatever the toolchain.
# Elsewhere: libNAME-qtN.so.3.1.0.11157 with the SONAME libNAME-qtN.so.3.1, N the Qt major
# version, so that builds against Qt 6 and Qt 5 can live in one prefix.
function(marrow_library_naming target name)
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${MARROW_RELEASE})
    if(WIN32)
        set_target_properties(${target} PROPERTIES
            OUTPUT_NAME "${name}.${MARROW_RELEASE_TAG}"
            PREFIX "")
    else()
        set_target_properties(${target} PROPERTIES
            OUTPUT_NAME "${name}-qt${MARROW_QT_MAJOR_VERSION}")
    endif()
endfunction()

# With MARROW_SEPARATE_DEBUG_INFO: the library is built with debug information, which goes to
# a file of its own (installed as the component Debug, only when asked for). In the MSVC ABI
# that is the linker's NAME.pdb, which the DLL names as Visual C++'s do. Elsewhere it is
# FILE.debug beside the library, which is stripped and names that file in its .gnu_debuglink
# section, where debuggers look.
function(marrow_separate_debug_info target)
    if(NOT MARROW_SEPARATE_DEBUG_INFO)
        return()
    endif()
    if(MSVC)
        # /Z7 keeps the information in the objects, so that parallel compiles share no PDB;
        # /DEBUG alone would keep unreferenced code and identical functions, /OPT drops them
        # as in a release without it.
        target_compile_options(${target} PRIVATE /Z7)
        # /PDBALTPATH: the DLL names its PDB by file name only, not by the build machine's path.
        target_link_options(${target} PRIVATE /DEBUG /OPT:REF /OPT:ICF /PDBALTPATH:%_PDB%)
        if(MARROW_INSTALL)
            install(FILES $<TARGET_PDB_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR}
                COMPONENT Debug EXCLUDE_FROM_ALL)
        endif()
        return()
    endif()
    if(NOT CMAKE_OBJCOPY OR NOT CMAKE_STRIP)
        message(FATAL_ERROR "MARROW_SEPARATE_DEBUG_INFO needs objcopy and strip (CMAKE_OBJCOPY, CMAKE_STRIP)")
    endif()
    target_compile_options(${target} PRIVATE -g)
    # objcopy names the debug file as it is given, so it runs in the library's folder.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
        COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE_NAME:${target}>
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug $<TARGET_FILE_NAME:${target}>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        COMMENT "Debug information of ${target} in $<TARGET_FILE_NAME:${target}>.debug"
        VERBATIM)
    if(MARROW_INSTALL)
        if(WIN32)
            set(destination ${CMAKE_INSTALL_BINDIR})
        else()
            set(destination ${CMAKE_INSTALL_LIBDIR})
        endif()
        install(FILES $<TARGET_FILE:${target}>.debug DESTINATION ${destination}
            COMPONENT Debug EXCLUDE_FROM_ALL)
    endif()
endfunction()

# Installs a library target with its header file set as the CMake package PACKAGE
# (PACKAGE::target) and the pkg-config module PACKAGE-qtN. DEPENDENCIES are find_dependency()
# arguments, one package per entry ("Qt6 COMPONENTS Core", Basalt); PKG_CONFIG_REQUIRES are
# the pkg-config modules the module requires (Qt6Core, Basalt-qt6).
#
# A prefix may hold one build per Qt major. PACKAGEConfig.cmake, PACKAGEConfigVersion.cmake
# and the headers are the same for every build; everything that differs carries the Qt
# major in its name: the libraries, PACKAGEQtNTargets*.cmake, PACKAGEQtNDependencies.cmake
# and PACKAGE-qtN.pc.
#
# Without MARROW_INSTALL under a parent project (add_subdirectory), only the library itself is
# installed, with the parent's install: the parent's installed programs that link it need it
# at run time, and the headers and packages are of no use to them.
function(marrow_install_package target)
    cmake_parse_arguments(arg "" "PACKAGE" "DEPENDENCIES;PKG_CONFIG_REQUIRES" ${ARGN})
    marrow_separate_debug_info(${target})
    if(NOT MARROW_INSTALL AND PROJECT_IS_TOP_LEVEL)
        return()
    endif()
    set(package ${arg_PACKAGE})
    if(UNIX AND NOT APPLE)
        # The siblings are installed beside the library and found there, in any prefix.
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
    if(NOT MARROW_INSTALL)
        install(TARGETS ${target}
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${package}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${package} NAMELINK_SKIP)
        return()
    endif()
    set(major ${MARROW_QT_MAJOR_VERSION})
    set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
    # Each package is its own install component (cmake --install --component PACKAGE).
    get_target_property(header_sets ${target} INTERFACE_HEADER_SETS)
    set(install_header_sets "")
    foreach(header_set IN LISTS header_sets)
        list(APPEND install_header_sets FILE_SET ${header_set}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${package})
    endforeach()
    install(TARGETS ${target} EXPORT ${package}Targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${package}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${package}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${package}
        ${install_header_sets})
    install(EXPORT ${package}Targets FILE ${package}Qt${major}Targets.cmake
        NAMESPACE ${package}:: DESTINATION ${config_dir} COMPONENT ${package})

    set(find_dependencies "")
    foreach(dependency IN LISTS arg_DEPENDENCIES)
        string(APPEND find_dependencies "find_dependency(${dependency})\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${package}Qt${major}Dependencies.cmake CONTENT
"# The packages that ${package} built against Qt ${major} needs, included by ${package}Config.cmake.
# The first one missing ends this file, with ${package}_FOUND false.
@find_dependencies@" @ONLY)

    set(PACKAGE_NAME ${package})
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in
        ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake
        INSTALL_DESTINATION ${config_dir}
        NO_SET_AND_CHECK_MACRO)
    write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
        VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
    install(FILES
        ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake
        ${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
        ${CMAKE_CURRENT_BINARY_DIR}/${package}Qt${major}Dependencies.cmake
        DESTINATION ${config_dir} COMPONENT ${package})

    # pkg-config: plain paths (libdir=/prefix/lib). The prefix is written in at install
    # time, since cmake --install --prefix may name another one than the configured prefix.
    # A Windows install is unpacked anywhere from an archive: its prefix is found from the
    # .pc file's own folder.
    set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    list(JOIN arg_PKG_CONFIG_REQUIRES " " PC_REQUIRES)
    set(PC_NAME ${package}-qt${major})
    set(PC_PREFIX "@PC_INSTALL_PREFIX@")
    if(WIN32)
        file(RELATIVE_PATH pc_to_prefix /prefix/${pc_dir} /prefix)
        string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
        set(PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
    endif()
    set(PC_TARGET ${target})
    set(pc_template ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc.template)
    set(pc_file ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${PC_NAME}.pc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.pc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc.in @ONLY)
    file(GENERATE OUTPUT ${pc_template} INPUT ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc.in)
    install(CODE "
        get_filename_component(PC_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
        configure_file(\"${pc_template}\" \"${pc_file}\" @ONLY)"
        COMPONENT ${package})
    install(FILES ${pc_file} DESTINATION ${pc_dir} COMPONENT ${package})
endfunction()
