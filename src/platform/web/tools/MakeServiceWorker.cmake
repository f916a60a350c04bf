# cmake -DSITE=DIR -DTEMPLATE=FILE -DOUTPUT=FILE -P MakeServiceWorker.cmake
# Writes the service worker: the list of every file of the site (itself aside), and a cache
# name from a hash of their names and contents, so any change to any file makes a new cache.
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
get_filename_component(worker_name "${OUTPUT}" NAME)
list(REMOVE_ITEM files "${worker_name}")
list(SORT files)
set(fingerprint "")
set(entries "\"./\"")
foreach(file ${files})
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND fingerprint "${file} ${digest}\n")
    string(APPEND entries ", \"${file}\"")
endforeach()
string(SHA256 TAPDASH_SITE_HASH "${fingerprint}")
string(SUBSTRING "${TAPDASH_SITE_HASH}" 0 16 TAPDASH_SITE_HASH)
set(TAPDASH_SITE_FILES "${entries}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
