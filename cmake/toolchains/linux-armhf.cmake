# Cross build for linux-armhf with Debian's arm-linux-gnueabihf compilers.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VIRD_CROSS_TRIPLE arm-linux-gnueabihf)
set(VIRD_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
