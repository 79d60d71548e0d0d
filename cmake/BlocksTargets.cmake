# blocks_library(NAME SOURCES... [DEPS targets...])
# One static library per source folder; include paths are rooted at src/.
function(blocks_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# blocks_test(NAME [PREFIX prefix] SOURCES... DEPS targets...)
# One GoogleTest executable per tested folder, registered case by case with CTest (names
# prefixed when two executables run the same cases).
include(GoogleTest)
function(blocks_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BLOCKS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BLOCKS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    BLOCKS_BINARY="$<TARGET_FILE:blocks>")
  gtest_discover_tests(${name} TEST_PREFIX "${ARG_PREFIX}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
