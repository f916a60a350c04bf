# The Debian package of the desktop game: `cpack -G DEB` in a build folder (the `release`
# preset is the one to package). Its dependencies are what dpkg-shlibdeps finds the programs
# linked against, plus a font with Chinese glyphs, which the game finds through fontconfig at
# run time and so no linker can see.
set(TAPDASH_PACKAGE_CONTACT "The tapdash developers <tapdash@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <mail>\"")

set(CPACK_PACKAGE_NAME tapdash)
set(CPACK_PACKAGE_VENDOR "The tapdash developers")
set(CPACK_PACKAGE_CONTACT "${TAPDASH_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "极速冲刺 (tapdash), a casual tap-runner game in Chinese")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tap to make the runner on the car go faster: every tap costs a little stamina, earns coins "
    "and fills the sprint gauge. Spend the coins on upgrades and cars, and run timed distance "
    "challenges for big rewards. The interface is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
