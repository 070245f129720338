# Shared build helpers.

# vornexa_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose folder is its include root (headers are included as
# "storage/ProtectedDataStore.h" from the src folder).
function(vornexa_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# vornexa_add_test(<name> SOURCES ... LIBS ... [DISPLAY] [TIMEOUT seconds] [LABELS ...])
# A QtTest executable registered with ctest. Tests run on the offscreen
# platform unless DISPLAY is given (then each runs on a virtual X display of
# its own). Every test isolates HOME and the XDG folders
# itself (tests/support/TestSupport.h).
function(vornexa_add_test name)
  cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vornexa_testsupport Qt5::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    VORNEXA_BIN_DIR="${VORNEXA_BIN_DIR}"
    VORNEXA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORNEXA_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  if(ARG_DISPLAY)
    # Each test that needs a screen gets an X display of its own.
    add_test(NAME ${name}
      COMMAND bash "${CMAKE_SOURCE_DIR}/tests/support/run-on-own-display.sh" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(env "QT_LOGGING_RULES=*.debug=false")
  if(NOT ARG_DISPLAY)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# vornexa_add_bench(<name> SOURCES ... LIBS ...): a benchmark program in
# <build>/bench. Benchmarks are not tests; run them by hand.
function(vornexa_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_compile_definitions(${name} PRIVATE VORNEXA_BIN_DIR="${VORNEXA_BIN_DIR}")
endfunction()
