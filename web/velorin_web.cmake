# The game as a web page: velorin.html (from web/shell.html), velorin.js, velorin.wasm and
# velorin.data (the resource folder, unpacked into the page's file system at start).
set_target_properties(velorin PROPERTIES SUFFIX ".html")
target_sources(velorin PRIVATE ${PROJECT_SOURCE_DIR}/web/web_main.cpp)
set_source_files_properties(velorin_main.cpp PROPERTIES COMPILE_DEFINITIONS main=VelorinGameMain)
target_link_options(velorin PRIVATE
  # The game's loops (frames, scripts) wait by yielding to the browser.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # SDL's audio asks the browser to resume its audio context on the first touch, click or key.
  # (The names start with "$", which a build command's shell would eat: they come from a file.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json
  -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1
  # Debian's emcc calls its HTML minifier wrongly.
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/_App/Resources@/_App/Resources")
set_property(TARGET velorin APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html)
# The content command line is a tool for this machine, not for the browser.
set_target_properties(velorin-content PROPERTIES EXCLUDE_FROM_ALL ON)
# A server's root answers "/" with index.html.
add_custom_command(TARGET velorin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy velorin.html index.html WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
