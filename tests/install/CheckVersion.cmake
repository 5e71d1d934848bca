# The newest entry of CHANGELOG.md and the newest release of the metainfo name the version that
# the game itself reports.
# Called by CTest with -DGAME=<the game> -DSOURCE=<source folder> -DID=<id>.
execute_process(COMMAND "${GAME}" --version OUTPUT_VARIABLE said RESULT_VARIABLE ran
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT ran EQUAL 0 OR NOT said MATCHES "^lanefire ([^ \n]+)$")
    message(FATAL_ERROR "lanefire --version said \"${said}\" (exit ${ran})")
endif()
set(version "${CMAKE_MATCH_1}")
file(STRINGS "${SOURCE}/CHANGELOG.md" entries REGEX "^## ")
list(GET entries 0 newest)
if(NOT newest MATCHES "^## ${version}( |$)")
    message(FATAL_ERROR "the newest entry of CHANGELOG.md is \"${newest}\", the game is ${version}")
endif()
file(STRINGS "${SOURCE}/data/${ID}.metainfo.xml" releases REGEX "<release ")
list(GET releases 0 newest)
if(NOT newest MATCHES "version=\"${version}\"")
    message(FATAL_ERROR "the metainfo's newest release is \"${newest}\", the game is ${version}")
endif()
