# Helpers shared by every folder's CMakeLists.

add_library(cf_options INTERFACE)
target_compile_options(cf_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(CF_WARNINGS_AS_ERRORS)
  target_compile_options(cf_options INTERFACE -Werror)
endif()
if(CF_SANITIZE)
  # The sanitizers' checks, once optimised, give GCC false "may be used uninitialized" findings in
  # the standard library (its regex states); the release build keeps that warning.
  target_compile_options(cf_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                         -Wno-maybe-uninitialized)
  target_link_options(cf_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(CF_TSAN)
  target_compile_options(cf_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(cf_options INTERFACE -fsanitize=thread)
endif()

# Content that the build makes from assets/ (the city scenes): the engine's second assets folder.
set(CF_GENERATED_ASSETS ${CMAKE_BINARY_DIR}/generated)

# What every test that runs the engine is given: both assets folders, and what the leak checker of
# the sanitizer build is told to leave out (the OpenGL driver's own memory).
set(CF_TEST_ENVIRONMENT
    "CF_ASSETS=${PROJECT_SOURCE_DIR}/assets;CF_GENERATED_ASSETS=${CF_GENERATED_ASSETS}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")

# cf_library(<name> [RECURSE] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Builds every .cpp of the calling folder (and, with RECURSE, of its topic folders below it) into
# one static library, except a program's main.cpp. Headers are included from src/ as
# "folder/sub/file.h".
function(cf_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    # Headers alone so far: an interface library, so that its users can already link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE cf_options ${ARG_PRIVATE_DEPS})
endfunction()

# cf_test(<name> [RECURSE] DEPS <targets>... [LABELS <labels>...] [ARGS <arguments>...])
# One test program for the calling folder: every *_test.cpp in it. The label `threads` marks a
# program that the ThreadSanitizer build runs too. A folder may split off its threaded tests into
# files named *_threads_test.cpp: then the program labelled `threads` takes those, and the
# folder's other programs take the rest. ARGS are added to the program's command line.
function(cf_test name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;LABELS;ARGS" ${ARGN})
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(${glob} threaded CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_threads_test.cpp)
  if(threaded)
    if("threads" IN_LIST ARG_LABELS)
      set(sources ${threaded})
    else()
      list(REMOVE_ITEM sources ${threaded})
    endif()
  endif()
  if(NOT sources)
    message(STATUS "${name}: no tests yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE cf_options ${ARG_DEPS} cf_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${CF_TEST_ENVIRONMENT}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
