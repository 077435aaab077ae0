include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The release, 3.1 for version 3.1.0.11157, and its tag in Windows file names, 31.
set(MARROW_RELEASE "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(MARROW_RELEASE_TAG "${PROJECT_VERSION_MAJOR}${PROJECT_VERSION_MINOR}")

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
# FILE.debug beside it (installed as the component Debug, only when asked for); the library is
# stripped and names that file in its .gnu_debuglink section, where debuggers look.
function(marrow_separate_debug_info target)
    if(NOT MARROW_SEPARATE_DEBUG_INFO)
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
function(marrow_install_package target)
    cmake_parse_arguments(arg "" "PACKAGE" "DEPENDENCIES;PKG_CONFIG_REQUIRES" ${ARGN})
    marrow_separate_debug_info(${target})
    if(NOT MARROW_INSTALL)
        return()
    endif()
    set(package ${arg_PACKAGE})
    set(major ${MARROW_QT_MAJOR_VERSION})
    set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
    if(UNIX AND NOT APPLE)
        # The siblings are installed beside the library and found there, in any prefix.
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
    # Each package is its own install component (cmake --install --component PACKAGE).
    install(TARGETS ${target} EXPORT ${package}Targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${package}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${package}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${package}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${package})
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

    # pkg-config: relocatable, the prefix found from the .pc file's own place.
    set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    string(REGEX REPLACE "[^/]+" ".." pc_prefix "${pc_dir}")
    list(JOIN arg_PKG_CONFIG_REQUIRES " " PC_REQUIRES)
    set(PC_NAME ${package}-qt${major})
    set(PC_PREFIX "\${pcfiledir}/${pc_prefix}")
    set(PC_TARGET ${target})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.pc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc.in @ONLY)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc
        INPUT ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc.in)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${PC_NAME}.pc DESTINATION ${pc_dir} COMPONENT ${package})
endfunction()
