# cmake -DJAVAC=... -DJAVA=... -DLISTER=... -DWORK=... -DSOURCES=a.java;b.java -DACTIVITY=CLASS
#       -P CheckActivity.cmake
# Compiles the activity with the test stand-ins of the Android classes, then checks its
# methods against the list the game's C++ side prints. Fails with the compiler's or the
# checker's own words.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/classes")
execute_process(COMMAND "${JAVAC}" -Xlint:all -Werror -encoding UTF-8 -d "${WORK}/classes" ${SOURCES}
                RESULT_VARIABLE compiled OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "the activity does not compile:\n${output}")
endif()
execute_process(COMMAND "${LISTER}" OUTPUT_FILE "${WORK}/methods.txt" RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "the game's list of activity methods could not be printed")
endif()
execute_process(COMMAND "${JAVA}" -cp "${WORK}/classes" com.tapdash.test.ActivityContract
                        "${ACTIVITY}" "${WORK}/methods.txt"
                RESULT_VARIABLE checked OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "${ACTIVITY} does not offer exactly the methods the game calls")
endif()
