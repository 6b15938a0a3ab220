# Cross build for linux-aarch64 with Debian's aarch64-linux-gnu compilers.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VIRD_CROSS_TRIPLE aarch64-linux-gnu)
set(VIRD_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
