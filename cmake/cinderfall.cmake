# Helpers shared by every folder's CMakeLists.

add_library(cf_options INTERFACE)
target_compile_options(cf_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(CF_WARNINGS_AS_ERRORS)
  target_compile_options(cf_options INTERFACE -Werror)
endif()
if(CF_SANITIZE)
  target_compile_options(cf_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(cf_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(CF_TSAN)
  target_compile_options(cf_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(cf_options INTERFACE -fsanitize=thread)
endif()

# cf_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Builds every .cpp of the calling folder into one static library. Headers are
# included from src/ as "folder/sub/file.h".
function(cf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE cf_options ${ARG_PRIVATE_DEPS})
endfunction()

# cf_test(<name> DEPS <targets>...)
# One test program for the calling folder: every *_test.cpp in it.
function(cf_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE cf_options ${ARG_DEPS} cf_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "CF_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()
