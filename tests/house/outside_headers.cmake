# Fails when a game room includes an outside library's header: the game reaches SDL, SQLite,
# ICU, simdjson, cpp-httplib, giflib and libpq only through the platform rooms that wrap them.
# Most of these headers sit in /usr/include, where the compiler finds them from any file, so
# the build alone cannot tell. Run with -DSOURCE_DIR=<the src folder>.
set(rooms content localization sound screens online play scenes app)
set(outside "^[ \t]*#[ \t]*include[ \t]*<(SDL[^>]*|sqlite3\\.h|unicode/[^>]*|simdjson\\.h|httplib\\.h|gif_lib\\.h|libpq-fe\\.h)>")
set(found "")
foreach(room IN LISTS rooms)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${room}/*.cpp ${SOURCE_DIR}/${room}/*.h)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "${outside}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      string(APPEND found "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Outside headers in the game's rooms (reach them through platform/):${found}")
endif()
