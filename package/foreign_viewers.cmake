# The viewers for VIRD_TARGETS: each a build of this source tree's viewer
# alone with that target's cross compiler, then given its emblem like
# bin/vird, in lib/vird/<target>/vird where virdmake looks for it.
include(ExternalProject)
set(VIRD_FOREIGN_VIEWERS "")
foreach(target IN LISTS VIRD_TARGETS)
  set(build ${CMAKE_BINARY_DIR}/viewers/${target})
  set(image ${build}/images/vird_image)
  set(viewer ${CMAKE_BINARY_DIR}/lib/vird/${target}/vird)
  ExternalProject_Add(viewer_${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build}
    PREFIX ${build}/project
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/${target}.cmake
               -DVIRD_VIEWER_ONLY=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DVIRD_WERROR=${VIRD_WERROR} -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    BUILD_ALWAYS ON  # its sources are this tree's: its own build decides what changed
    BUILD_BYPRODUCTS ${image}
    INSTALL_COMMAND "")
  add_custom_command(OUTPUT ${viewer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib/vird/${target}
    COMMAND package_tool ${viewer} ${image} --emblem
    DEPENDS viewer_${target} ${image} package_tool
    COMMENT "Packaging the ${target} viewer")
  install(PROGRAMS ${viewer} DESTINATION lib/vird/${target})  # beside bin/, whatever the libraries' directory
  list(APPEND VIRD_FOREIGN_VIEWERS ${viewer})
endforeach()
