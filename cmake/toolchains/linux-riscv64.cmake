# Cross build for linux-riscv64 with Debian's riscv64-linux-gnu compilers.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(VIRD_CROSS_TRIPLE riscv64-linux-gnu)
set(VIRD_CROSS_QEMU qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
