# Builds and runs the client project against one Marrow build.
#   USE=package: installs BUILD_DIR into WORK_DIR/prefix, then the client finds it with
#                find_package(Marrow); a second client is built with pkg-config.
#   USE=subdirectory: the client adds Marrow's sources with add_subdirectory.
# Usage: cmake -DUSE=... -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DQT_MAJOR=...
#              -DGENERATOR=... -DCXX=... -P BuildClient.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ClientSteps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
if(USE STREQUAL "package")
    marrow_install(${BUILD_DIR} ${WORK_DIR}/prefix)
    marrow_client(${WORK_DIR}/client -DMARROW_CLIENT_USE=package
        -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR})
    # pkg-config answers for the host; a build with its own toolchain checks CMake clients
    # only, and so does one against the product's libraries, whose modules it cannot name.
    if(NOT TOOLCHAIN AND NOT PLATFORM STREQUAL "system")
        marrow_pkgconfig_client(${WORK_DIR}/prefix ${QT_MAJOR} ${WORK_DIR}/pkgconfig)
    endif()
else()
    marrow_client(${WORK_DIR}/client -DMARROW_CLIENT_USE=subdirectory
        -DMARROW_QT_MAJOR_VERSION=${QT_MAJOR})
endif()
