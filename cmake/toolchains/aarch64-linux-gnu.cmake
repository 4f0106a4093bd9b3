# Cross-building for 64-bit ARM Linux with Debian's cross compilers
# (gcc-aarch64-linux-gnu, g++-aarch64-linux-gnu). The target's libraries
# beyond the C and C++ runtimes (GoogleTest, libpng, Highway) are Debian's
# arm64 packages in /usr/lib/aarch64-linux-gnu. The programs of the build run
# under qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(SHADEOPS_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Packages and libraries are looked up in the multiarch folders of the target
# (/usr/lib/aarch64-linux-gnu), never in the host's.
set(CMAKE_FIND_ROOT_PATH "${SHADEOPS_AARCH64_SYSROOT}" /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# The emulator takes the loader and the C library from one place. Once the
# arm64 packages are installed, the host's loader cache names arm64's own
# libc6 in /lib/aarch64-linux-gnu, which the cross sysroot's loader must not
# be paired with (a forked child then spins for ever); so that libc6, with its
# loader, is used wherever it is installed, and the cross sysroot otherwise.
if(EXISTS /lib/ld-linux-aarch64.so.1)
  set(SHADEOPS_AARCH64_RUNTIME /)
else()
  set(SHADEOPS_AARCH64_RUNTIME "${SHADEOPS_AARCH64_SYSROOT}")
endif()
find_program(SHADEOPS_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SHADEOPS_QEMU_AARCH64};-L;${SHADEOPS_AARCH64_RUNTIME}")
