include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# File naming shared by Marrow and the stand-ins: NAME.31.dll on Windows (release 3.1),
# libNAME.so.3.1.0.11157 with the SONAME libNAME.so.3.1 elsewhere.
function(marrow_library_naming target name)
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${MARROW_RELEASE})
    if(WIN32)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME "${name}.${MARROW_RELEASE_TAG}")
    endif()
endfunction()

# Installs a library target with its header file set as the CMake package PACKAGE
# (PACKAGE::target), with find_dependency() calls for the packages listed in DEPENDENCIES.
function(marrow_install_package target)
    cmake_parse_arguments(arg "" "PACKAGE" "DEPENDENCIES" ${ARGN})
    if(NOT MARROW_INSTALL)
        return()
    endif()
    set(package ${arg_PACKAGE})
    set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
    install(TARGETS ${target} EXPORT ${package}Targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(EXPORT ${package}Targets NAMESPACE ${package}:: DESTINATION ${config_dir})

    set(PACKAGE_NAME ${package})
    set(PACKAGE_DEPENDENCIES "")
    foreach(dependency IN LISTS arg_DEPENDENCIES)
        string(APPEND PACKAGE_DEPENDENCIES "find_dependency(${dependency})\n")
    endforeach()
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in
        ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake
        INSTALL_DESTINATION ${config_dir})
    write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
        VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
    install(FILES
        ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake
        ${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
        DESTINATION ${config_dir})
endfunction()
