# Installs the build into a fresh prefix and checks that a desktop finds the game there:
# the program runs, the entry names it by its installed path, and the icon is in place.
# Called by CTest with -DBUILD=<build folder> -DPREFIX=<empty folder to install into>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
    RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file bin/lanefire share/applications/lanefire.desktop
        share/icons/hicolor/scalable/apps/lanefire.svg)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/lanefire.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${PREFIX}/bin/lanefire")
    message(FATAL_ERROR "the entry starts \"${exec}\", not the installed game")
endif()
execute_process(COMMAND "${PREFIX}/bin/lanefire" --help RESULT_VARIABLE ran OUTPUT_QUIET)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the installed game does not run: ${ran}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
