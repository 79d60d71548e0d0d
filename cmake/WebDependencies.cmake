# The web build's libraries: compiled to WebAssembly by cmake/web/build-deps.sh into
# BLOCKS_WEB_DEPS, under the same target names the desktop build finds as Debian packages.
set(BLOCKS_WEB_DEPS "" CACHE PATH "where cmake/web/build-deps.sh installed the web libraries")
if(NOT EXISTS "${BLOCKS_WEB_DEPS}/.built-re2")
  message(FATAL_ERROR "BLOCKS_WEB_DEPS (${BLOCKS_WEB_DEPS}) holds no web libraries; build with `make web`")
endif()
set(_include "${BLOCKS_WEB_DEPS}/include")
set(_lib "${BLOCKS_WEB_DEPS}/lib")

function(blocks_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${_lib}/${lib}")
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs} ${ARG_LINK})
  target_include_directories(${target} SYSTEM INTERFACE "${_include}" ${ARG_INCLUDES})
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
endfunction()

blocks_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${_include}/SDL2")
blocks_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a LINK SDL2::SDL2)
blocks_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a LINK SDL2::SDL2)
blocks_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
blocks_web_library(PkgConfig::RE2 LIBS libre2.a)
# Header-only on the web: spdlog and fmt compile into the game.
blocks_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
blocks_web_library(nlohmann_json::nlohmann_json)
blocks_web_library(CLI11::CLI11)
# One thread: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
