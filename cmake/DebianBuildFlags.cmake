# Debian's build flags for the packages' build (the `release` preset): what dpkg-buildflags
# gives a package built by Debian's own tools, with every hardening feature on (stack
# protector, _FORTIFY_SOURCE, read-only relocations bound at start-up, position-independent
# programs), so the packages carry the same protections as the rest of the system.
option(TAPDASH_DEBIAN_BUILD_FLAGS "Build with the flags dpkg-buildflags gives, hardening all on"
       OFF)
if(NOT TAPDASH_DEBIAN_BUILD_FLAGS)
    return()
endif()

find_program(TAPDASH_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TAPDASH_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "TAPDASH_DEBIAN_BUILD_FLAGS is on but dpkg-buildflags is not installed "
            "(package dpkg-dev)")
endif()

# Asked from the source tree, whose path the flags map away (-ffile-prefix-map) so the
# programs do not depend on where they were built.
function(tapdash_debian_flag name result)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${TAPDASH_DPKG_BUILDFLAGS}" --get ${name}
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${result} "${flags}" PARENT_SCOPE)
endfunction()
tapdash_debian_flag(CPPFLAGS debian_cppflags)
tapdash_debian_flag(CXXFLAGS debian_cxxflags)
tapdash_debian_flag(LDFLAGS debian_ldflags)
string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${debian_ldflags}")
message(STATUS "Debian build flags: ${debian_cppflags} ${debian_cxxflags} | ${debian_ldflags}")
