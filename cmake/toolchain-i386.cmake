# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# 32-bit x86 Linux on a 64-bit Debian host with multiarch: gcc -m32 (g++-multilib) against
# the i386 Qt 5 (qtbase5-dev:i386). The binaries run on the host, so ctest runs them as they
# are; moc and the other Qt tools are the host's own (qtbase5-dev-tools).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# The i386 Qt prefix first; FIND_LIBRARY_USE_LIB64_PATHS off so nothing 64-bit is found.
list(PREPEND CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake)
set_property(GLOBAL PROPERTY FIND_LIBRARY_USE_LIB64_PATHS OFF)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu/cmake)
