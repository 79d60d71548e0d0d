# The Debian package of the game (`make deb`): what `make install` lays out, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blocks)
set(CPACK_PACKAGE_VENDOR "Blocks")
set(CPACK_PACKAGE_CONTACT "Blocks developers <blocks@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Block-placing puzzle: drag pieces onto an 8 x 8 board and clear lines")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the binary itself; the fonts it looks for are files, not libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand | fonts-dejavu-core")
include(CPack)
