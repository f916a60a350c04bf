# The Debian packages of the desktop game: `cpack --preset release` after building the
# `release` preset (any build folder packages with `cpack -G DEB` in it). One build makes two
# packages from the install components: `tapdash`, what a player installs, and `tapdash-tools`,
# the headless driver, which reads the game's data from `tapdash`. Their dependencies are what
# dpkg-shlibdeps finds the programs linked against, plus what the game finds at run time and so
# no linker can see: a font with Chinese glyphs (through fontconfig), and SDL_mixer, which it
# loads once the first frame is shown (at the oldest version with every function it looks up).
set(TAPDASH_PACKAGE_CONTACT "The tapdash developers <tapdash@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <mail>\"")

set(CPACK_PACKAGE_NAME tapdash)
set(CPACK_PACKAGE_VENDOR "The tapdash developers")
set(CPACK_PACKAGE_CONTACT "${TAPDASH_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_COMPONENT_TOOLS_DEPENDS game)
# A component's package depends on the packages of the components it depends on, at this
# very version: tapdash-tools on tapdash.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tapdash)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAPDASH_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tapdash)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0 (>= 2.0.4), fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "casual tap-runner game with a Chinese interface (极速冲刺)
Tap to make the runner on the car go faster: every tap costs a little
stamina, earns coins and fills the sprint gauge, and a full gauge starts a
five-second fire boost. Spend the coins on speed, stamina, recovery and
sprint upgrades and on two more cars, and run timed distance challenges for
big rewards.
.
The interface is in Chinese. The game is played with the mouse, a touch
screen or the keyboard, in a window or in full screen, and keeps the
player's progress as it is played.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME tapdash-tools)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "headless driver of the tapdash game, for tests and scripts
tapdash-sim runs the game of the tapdash package with no window, sound or
input of its own, driven by a script of frames, clicks, taps and messages,
and prints the game's state as JSON (or tells it in words) after each
step. It plays whole games for tests, reproduces bugs, and shows the game
where there is no display.
.
Players do not need it: the game itself is in the tapdash package.")

include(CPack)
