# `cpack -G DEB` in the build folder: a Debian package of what the install
# rules put in place. The programs are static, so it depends on nothing.
# Its architecture is the one the programs were compiled for, so a cross
# build makes the other processor's package.
set(VIRD_PACKAGE_MAINTAINER "The VIRD team <vird@localhost>" CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vird)
set(CPACK_PACKAGE_VENDOR "The VIRD team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make text files into programs that show them in a terminal")
set(CPACK_PACKAGE_DESCRIPTION "virdmake turns a plain text file into an executable that shows the text
full screen in a terminal, with scrolling, search, marks, copying and
printing; whoever receives the program needs nothing else installed.
virdinit sets the printer and the colours; vird is the viewer itself.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VIRD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VIRD_DEB_ARCH_${VIRD_NATIVE_TARGET}})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
