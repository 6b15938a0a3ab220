# What every cross build with Debian's cross compilers shares; the target's
# file sets CMAKE_SYSTEM_PROCESSOR, VIRD_CROSS_TRIPLE and VIRD_CROSS_QEMU.
# Programs the build runs itself (the packaging tool) run under qemu's user
# mode where it is installed, with the target's libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${VIRD_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VIRD_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${VIRD_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
find_program(VIRD_CROSS_EMULATOR ${VIRD_CROSS_QEMU})
if(VIRD_CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VIRD_CROSS_EMULATOR} -L /usr/${VIRD_CROSS_TRIPLE})
endif()
