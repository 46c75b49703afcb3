# The game as a web page: velorin.html (from web/shell.html), velorin.js, velorin.wasm and
# velorin.data (the resource folder, unpacked into the page's file system at start).
set_target_properties(velorin PROPERTIES SUFFIX ".html")
file(STRINGS ${PROJECT_SOURCE_DIR}/web/lazy-resources.txt velorin_web_lazy_patterns REGEX "^[^#]")
set(velorin_web_lazy)
foreach(pattern IN LISTS velorin_web_lazy_patterns)
  list(APPEND velorin_web_lazy "SHELL:--exclude-file */_App/Resources/${pattern}")
endforeach()
# The Latin, Cyrillic and Arabic fonts go into the first download cut to what the languages and
# the shipped texts use (web/font-subset.py); the page's file system has them under their names.
# Debian's python3, which has Debian's fonttools (scripts/web-packages.txt); a python3 of another
# origin earlier on the PATH would not.
find_program(VELORIN_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(velorin_web_fonts DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(velorin_web_font_dir ${CMAKE_BINARY_DIR}/web-fonts)
file(GLOB_RECURSE velorin_web_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/_App/Resources/*.txt)
set(velorin_web_font_files)
set(velorin_web_font_args)
foreach(font IN LISTS velorin_web_fonts)
  list(APPEND velorin_web_font_files ${velorin_web_font_dir}/${font})
  list(APPEND velorin_web_font_args fonts/${font})
  list(APPEND velorin_web_lazy "SHELL:--exclude-file */_App/Resources/fonts/${font}"
       "SHELL:--preload-file ${velorin_web_font_dir}/${font}@/_App/Resources/fonts/${font}")
endforeach()
add_custom_command(OUTPUT ${velorin_web_font_files}
  COMMAND ${VELORIN_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/web/font-subset.py ${PROJECT_SOURCE_DIR}/_App/Resources
          ${velorin_web_font_dir} ${velorin_web_font_args}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/font-subset.py ${velorin_web_texts}
          ${PROJECT_SOURCE_DIR}/_App/Resources/fonts/DejaVuSans.ttf
          ${PROJECT_SOURCE_DIR}/_App/Resources/fonts/DejaVuSans-Bold.ttf
  VERBATIM)
add_custom_target(velorin-web-fonts DEPENDS ${velorin_web_font_files})
add_dependencies(velorin velorin-web-fonts)
set_property(TARGET velorin APPEND PROPERTY LINK_DEPENDS ${velorin_web_font_files})
target_sources(velorin PRIVATE ${PROJECT_SOURCE_DIR}/web/web_main.cpp)
set_source_files_properties(velorin_main.cpp PROPERTIES COMPILE_DEFINITIONS main=VelorinGameMain)
target_link_options(velorin PRIVATE
  # The game's loops (frames, scripts) wait by yielding to the browser.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
  # Asyncify makes every function that might be on the stack when the game yields able to unwind
  # and come back, which costs code. The libraries below never call back into a loop that yields
  # (fonts, shaping, text, pictures and sound work on bytes already in memory): their functions
  # are left as they are, about a megabyte less to download. SQLite is not among them: its fsync
  # waits for IndexedDB to have the file.
  "SHELL:-sASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/web/asyncify-remove.json"
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # SDL's audio asks the browser to resume its audio context on the first touch, click or key.
  # (The names start with "$", which a build command's shell would eat: they come from a file.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json
  -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1
  # Debian's emcc calls its HTML minifier wrongly.
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/_App/Resources@/_App/Resources"
  # The resource files fetched when first read stay out of velorin.data (web/pack.mjs copies them).
  ${velorin_web_lazy}
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/app/resources.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/app/webgl.js")
set_property(TARGET velorin APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html
  ${PROJECT_SOURCE_DIR}/web/asyncify-remove.json
  ${PROJECT_SOURCE_DIR}/web/app/resources.js ${PROJECT_SOURCE_DIR}/web/app/webgl.js
  ${PROJECT_SOURCE_DIR}/web/lazy-resources.txt)
# The content command line is a tool for this machine, not for the browser.
set_target_properties(velorin-content PROPERTIES EXCLUDE_FROM_ALL ON)
# The site as served: hashed names, the resource files fetched on first use, the manifest, the
# service worker and compressed twins (web/pack.mjs). A server's root answers "/" with index.html.
find_program(VELORIN_NODE node REQUIRED)
file(GLOB velorin_web_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/icons/*.png)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/site.stamp
  COMMAND ${VELORIN_NODE} ${PROJECT_SOURCE_DIR}/web/pack.mjs ${CMAKE_CURRENT_BINARY_DIR}
          ${PROJECT_SOURCE_DIR}/_App/Resources
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/site.stamp
  DEPENDS velorin ${PROJECT_SOURCE_DIR}/web/pack.mjs ${PROJECT_SOURCE_DIR}/web/app/app.js
          ${PROJECT_SOURCE_DIR}/web/app/sw.js ${PROJECT_SOURCE_DIR}/web/lazy-resources.txt ${velorin_web_icons}
  VERBATIM)
add_custom_target(velorin-site ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/site.stamp)
