# The libraries of the web build, compiled with emscripten by scripts/web-deps.sh into
# LANEFIRE_WEB_DEPS, under the target names the desktop build gets from its packages.
if(NOT LANEFIRE_WEB_DEPS OR NOT EXISTS "${LANEFIRE_WEB_DEPS}/prefix/done")
    message(FATAL_ERROR "LANEFIRE_WEB_DEPS must name the folder scripts/web-deps.sh built")
endif()
set(web_prefix "${LANEFIRE_WEB_DEPS}/prefix")

# Header-only libraries come from the same Debian packages as on the desktop; a copy keeps the
# rest of the host's headers out of the browser's sysroot.
set(web_host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(folder glm CLI stb)
    if(NOT EXISTS "${web_host_headers}/${folder}")
        file(COPY "/usr/include/${folder}" DESTINATION "${web_host_headers}")
    endif()
endforeach()

function(lanefire_web_library name)
    cmake_parse_arguments(PARSE_ARGV 1 web "" "" "INCLUDES;LIBRARIES;OPTIONS")
    add_library(${name} INTERFACE IMPORTED)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${web_INCLUDES})
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${web_LIBRARIES})
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${web_OPTIONS})
endfunction()

lanefire_web_library(glm::glm INCLUDES "${web_host_headers}")
lanefire_web_library(CLI11::CLI11 INCLUDES "${web_host_headers}")
add_library(lanefire_web_stb STATIC "${CMAKE_CURRENT_SOURCE_DIR}/web/StbImplementations.cpp")
target_include_directories(lanefire_web_stb SYSTEM PUBLIC "${web_host_headers}/stb")
lanefire_web_library(PkgConfig::STB LIBRARIES lanefire_web_stb)
lanefire_web_library(SQLite::SQLite3 INCLUDES "${web_prefix}/include"
    LIBRARIES "${web_prefix}/lib/libsqlite3.a")
lanefire_web_library(SDL2::SDL2 INCLUDES "${web_prefix}/include/SDL2"
    LIBRARIES "${web_prefix}/lib/libSDL2.a")
lanefire_web_library(SDL2_mixer::SDL2_mixer INCLUDES "${web_prefix}/include/SDL2"
    LIBRARIES "${web_prefix}/lib/libSDL2_mixer.a" SDL2::SDL2)
# WebGL 2 comes with emscripten's own GL library.
lanefire_web_library(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
lanefire_web_library(PkgConfig::ALSA)
lanefire_web_library(PkgConfig::FONTCONFIG)
lanefire_web_library(Threads::Threads)
add_library(lanefire_bullet INTERFACE)
target_include_directories(lanefire_bullet SYSTEM INTERFACE "${web_prefix}/include/bullet")
target_link_libraries(lanefire_bullet INTERFACE "${web_prefix}/lib/libBulletDynamics.a"
    "${web_prefix}/lib/libBulletCollision.a" "${web_prefix}/lib/libLinearMath.a")

# The command line reports its errors by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The few standard headers emscripten's library names otherwise.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A coroutine hands over to the next by a tail call (every current browser has them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
