# The web build: the same engine and game compiled to WebAssembly with Debian's emscripten.
# Included by the root CMakeLists when the emscripten toolchain is in use (preset `web`).

# The game throws its own errors; emscripten turns C++ exceptions off unless told.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# Its libc++ has coroutines only as <experimental/coroutine> (see src/engine/Coroutine.h), which
# clang calls deprecated at every coroutine. Nothing else is silenced.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The site is the same bytes wherever and whenever it is built, so an unchanged game never
# makes a returning player download it again. Nothing of this machine's folders goes into the
# game: the file an error names (__builtin_FILE) is given from the source tree's root on, as is
# any debugging information. The release build has none, nor a name or producers section.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

# Nothing that needs a desktop: no SDL window, no JVM, no Google Benchmark.
set(TAPDASH_DESKTOP OFF CACHE BOOL "" FORCE)
set(TAPDASH_JNI OFF CACHE BOOL "" FORCE)
set(TAPDASH_BENCH OFF CACHE BOOL "" FORCE)

# nlohmann-json is header-only: take Debian's headers, but only that folder, never the rest of
# the host's /usr/include (its C library would shadow emscripten's).
find_path(TAPDASH_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(tapdash_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${tapdash_host_headers}")
file(CREATE_LINK "${TAPDASH_NLOHMANN_INCLUDE}/nlohmann" "${tapdash_host_headers}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${tapdash_host_headers}")

# emscripten's JavaScript optimiser needs acorn, which Debian installs where node does not
# look by itself.
find_path(TAPDASH_NODE_MODULES acorn/package.json
          PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${TAPDASH_NODE_MODULES}")

# Programs for node (the headless driver, the sound synthesiser, tests) run through it; node
# 18 and 20 would otherwise try to fetch the .wasm by its file path.
find_program(TAPDASH_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TAPDASH_NODE};--no-experimental-fetch")

# A program that runs under node and reads and writes the real file system, as its native
# build does (scripts, progress files, the generated sounds).
function(tapdash_node_program target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endfunction()
