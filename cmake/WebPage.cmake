# The page: lanefire.js and lanefire.wasm beside index.html, with the fonts in lanefire.data.
set_target_properties(lanefire PROPERTIES SUFFIX ".js")
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_preloads)
foreach(font ${web_fonts})
    list(APPEND web_preloads "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(lanefire PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']"
    # SDL's sound resumes on the first tap through emscripten's own helper.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json"
    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js" ${web_preloads})
set_property(TARGET lanefire APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js")
configure_file(web/index.html "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
