# cmake -DPAGE=FILE -DSITE=DIR -DTITLE=FILE -DOUTPUT=FILE -P PageSizes.cmake
# Writes the page with the byte counts of the files its loading bar counts in place of
# @TAPDASH_BYTES@ (a server that compresses them does not say how many bytes the page reads),
# and the loading screen's title as drawn by title_svg.py in place of @TAPDASH_TITLE@.
set(sizes "")
foreach(file tapdash.wasm tapdash.data fonts/tapdash-cjk.woff2)
    file(SIZE "${SITE}/${file}" bytes)
    string(APPEND sizes "${file}=${bytes} ")
endforeach()
string(STRIP "${sizes}" TAPDASH_BYTES)
file(READ "${TITLE}" TAPDASH_TITLE)
configure_file("${PAGE}" "${OUTPUT}" @ONLY)
