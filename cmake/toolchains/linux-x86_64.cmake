# Cross build for linux-x86_64 with Debian's x86_64-linux-gnu compilers.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VIRD_CROSS_TRIPLE x86_64-linux-gnu)
set(VIRD_CROSS_QEMU qemu-x86_64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
