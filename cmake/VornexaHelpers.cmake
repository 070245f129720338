# Shared build helpers.

# The folder-include check of the library order (also a script of its own).
include(CheckFolderIncludes)

# vornexa_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose folder is its include root (headers are included as
# "storage/ProtectedDataStore.h" from the src folder).
function(vornexa_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# vornexa_test_timeout(<out_var> <seconds>): a test's time-out, a guard
# against a hang that a run on a busy machine stays well inside, stretched
# by VORNEXA_TEST_TIME_SCALE when configuring sees it (a whole number;
# scripts/busy-check.sh sets it for the machine it keeps busy, and the
# tests' own waits read it too, tests/support/WaitBound.h), and three times
# in a sanitized build (VORNEXA_SANITIZE), whose programs run two to three
# times slower than the plain ones.
function(vornexa_test_timeout out_var seconds)
  set(scale 1)
  if("$ENV{VORNEXA_TEST_TIME_SCALE}" MATCHES "^[1-9][0-9]*$")
    set(scale "$ENV{VORNEXA_TEST_TIME_SCALE}")
  endif()
  if(VORNEXA_SANITIZE)
    math(EXPR scale "${scale} * 3")
  endif()
  math(EXPR scaled "${seconds} * ${scale}")
  set(${out_var} ${scaled} PARENT_SCOPE)
endfunction()

# How the registered test <name> runs: its time-out in seconds (300 when
# empty; stretched as vornexa_test_timeout says), the same bound for each
# of its test functions, and its environment: the offscreen platform unless
# display is true, the virtual screen's size and the scale when given.
# Registers one ctest test that runs program with the given arguments; a
# test that needs a screen gets an X display of its own.
function(_vornexa_add_ctest name program display)
  if(display)
    add_test(NAME ${name}
      COMMAND bash "${CMAKE_SOURCE_DIR}/tests/support/run-on-own-display.sh" $<TARGET_FILE:${program}> ${ARGN})
  else()
    add_test(NAME ${name} COMMAND ${program} ${ARGN})
  endif()
endfunction()

function(_vornexa_set_test_run name display timeout screen scale)
  if(NOT timeout)
    set(timeout 300)
  endif()
  vornexa_test_timeout(timeout ${timeout})
  # QtTest stops a single test function after five minutes of its own; on a
  # machine busy with other work one heavy function may need longer, and the
  # program's own time-out is the bound that counts.
  math(EXPR function_timeout_ms "${timeout} * 1000")
  set(env "QT_LOGGING_RULES=*.debug=false" "QTEST_FUNCTION_TIMEOUT=${function_timeout_ms}")
  if(NOT display)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(screen)
    list(APPEND env "VORNEXA_TEST_SCREEN=${screen}")
  endif()
  if(scale)
    list(APPEND env "QT_SCALE_FACTOR=${scale}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${env}")
endfunction()

# vornexa_add_test(<name> SOURCES ... LIBS ... [DISPLAY [SCREEN WxHxD] [SCALE factor]]
#                  [TIMEOUT seconds] [LABELS ...] [ARGS ...])
# A QtTest executable registered with ctest. Tests run on the offscreen
# platform unless DISPLAY is given (then each runs on a virtual X display of
# its own, 1920x1080x24 unless SCREEN names another, at the scale SCALE
# gives). ARGS go to the program: the test functions (or function:row) this
# registration runs, when a long program is split into several
# registrations (vornexa_add_test_on_screen registers the rest). Every
# test isolates HOME and the XDG folders itself
# (tests/support/TestSupport.h).
function(vornexa_add_test name)
  cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT;SCREEN;SCALE" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vornexa_testsupport Qt5::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    VORNEXA_BIN_DIR="${VORNEXA_BIN_DIR}"
    VORNEXA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORNEXA_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  _vornexa_add_ctest(${name} ${name} "${ARG_DISPLAY}" ${ARG_ARGS})
  _vornexa_set_test_run("${name}" "${ARG_DISPLAY}" "${ARG_TIMEOUT}" "${ARG_SCREEN}" "${ARG_SCALE}")
  set_property(GLOBAL APPEND PROPERTY VORNEXA_TEST_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY VORNEXA_TEST_RUN_${name} "${ARG_DISPLAY}" "${ARG_SCREEN}" "${ARG_SCALE}")
  _vornexa_record_registration(${name} ${name} "${ARG_DISPLAY}" "${ARG_SCREEN}" "${ARG_SCALE}" "${ARG_ARGS}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# vornexa_add_test_on_screen(<test> <name> [SCREEN WxHxD] [SCALE factor]
#                            [TIMEOUT seconds] [ARGS ...])
# The test program <test> (made by vornexa_add_test with DISPLAY) registered
# once more as <name>: on a virtual X display of its own of the given size
# (1920x1080x24 unless SCREEN names another), at the given scale, with the
# test functions or arguments ARGS names.
function(vornexa_add_test_on_screen test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SCREEN;SCALE" "ARGS" ${ARGN})
  add_test(NAME ${name}
    COMMAND bash "${CMAKE_SOURCE_DIR}/tests/support/run-on-own-display.sh" $<TARGET_FILE:${test}> ${ARG_ARGS})
  _vornexa_set_test_run("${name}" TRUE "${ARG_TIMEOUT}" "${ARG_SCREEN}" "${ARG_SCALE}")
  _vornexa_record_registration(${test} ${name} TRUE "${ARG_SCREEN}" "${ARG_SCALE}" "${ARG_ARGS}")
endfunction()

# vornexa_add_test_part(<test> <name> [TIMEOUT seconds] ARGS ...)
# The test program <test> (made by vornexa_add_test, which names the first
# part in its own ARGS) registered once more as <name>, on the platform,
# screen and scale of its first registration, running the test functions
# (or function:row) ARGS names: one part of a program too long for one
# registration. vornexa_check_split_tests sees that the parts run every
# case once.
function(vornexa_add_test_part test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ARGS" ${ARGN})
  if(NOT ARG_ARGS)
    message(FATAL_ERROR "vornexa_add_test_part(${test} ${name}): ARGS names the functions the part runs")
  endif()
  get_property(run GLOBAL PROPERTY VORNEXA_TEST_RUN_${test})
  list(GET run 0 display)
  list(GET run 1 screen)
  list(GET run 2 scale)
  _vornexa_add_ctest(${name} ${test} "${display}" ${ARG_ARGS})
  _vornexa_set_test_run("${name}" "${display}" "${ARG_TIMEOUT}" "${screen}" "${scale}")
  _vornexa_record_registration(${test} ${name} "${display}" "${screen}" "${scale}" "${ARG_ARGS}")
endfunction()

# Notes a registration of the program <test>: its name, the screen it runs
# on and the arguments it passes, one line with tabs between them, for
# vornexa_check_split_tests.
function(_vornexa_record_registration test name display screen scale arguments)
  set(where "offscreen")
  if(display)
    if(NOT screen)
      set(screen 1920x1080x24)
    endif()
    if(NOT scale)
      set(scale 1)
    endif()
    set(where "${screen} at scale ${scale}")
  endif()
  string(REPLACE ";" "\t" arguments "${arguments}")
  set(line "${name}\t${where}")
  if(NOT arguments STREQUAL "")
    string(APPEND line "\t${arguments}")
    set_property(GLOBAL PROPERTY VORNEXA_TEST_SPLIT_${test} TRUE)
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY VORNEXA_TEST_REGISTRATIONS_${test} "${line}\n")
endfunction()

# vornexa_check_split_tests(): for every test program whose registrations
# name the test functions they run (a long program split into several), a
# ctest test <program>_registrations that fails when a function or row of
# the program runs in none of them, or twice on one screen
# (cmake/CheckTestRegistrations.cmake). Called once every test is
# registered.
function(vornexa_check_split_tests)
  get_property(programs GLOBAL PROPERTY VORNEXA_TEST_PROGRAMS)
  foreach(program ${programs})
    get_property(split GLOBAL PROPERTY VORNEXA_TEST_SPLIT_${program})
    if(NOT split)
      continue()
    endif()
    get_property(lines GLOBAL PROPERTY VORNEXA_TEST_REGISTRATIONS_${program})
    set(file "${CMAKE_BINARY_DIR}/tests/registrations/${program}.txt")
    file(WRITE "${file}" "${lines}")
    add_test(NAME ${program}_registrations
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DREGISTRATIONS=${file}
              -P "${CMAKE_SOURCE_DIR}/cmake/CheckTestRegistrations.cmake")
    _vornexa_set_test_run(${program}_registrations FALSE "" "" "")
  endforeach()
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

# vornexa_windowless_library(<target>): records a library that must never
# link QtWidgets; vornexa_check_windowless_libraries() checks them all.
function(vornexa_windowless_library target)
  set_property(GLOBAL APPEND PROPERTY VORNEXA_WINDOWLESS_TARGETS ${target})
endfunction()

# Every library the target reaches through what it links (directly, or
# through the link interfaces of those it links), into out_var.
function(_vornexa_reached_libraries target out_var)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      # A static library's private links appear as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^\\$<" AND NOT link IN_LIST seen)
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# Every directory below dir (dir itself included), into out_var.
function(_vornexa_directories_below dir out_var)
  set(found ${dir})
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    _vornexa_directories_below(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Fails the configure step when a windowless library reaches Qt5::Widgets,
# and when a library of an area under src reaches no Qt5::Widgets but is not
# in the list: the list stays the whole truth, and a library that once had
# no windows cannot start linking them unnoticed.
function(vornexa_check_windowless_libraries)
  get_property(targets GLOBAL PROPERTY VORNEXA_WINDOWLESS_TARGETS)
  foreach(target ${targets})
    if(NOT TARGET ${target})
      message(FATAL_ERROR "Windowless library ${target} is listed but not built")
    endif()
    _vornexa_reached_libraries(${target} reached)
    if("Qt5::Widgets" IN_LIST reached)
      message(FATAL_ERROR "Windowless library ${target} reaches Qt5::Widgets through what it links")
    endif()
  endforeach()

  _vornexa_directories_below("${CMAKE_SOURCE_DIR}" directories)
  foreach(directory ${directories})
    if(NOT directory MATCHES "^${CMAKE_SOURCE_DIR}/src/")
      continue()
    endif()
    get_property(defined DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${defined})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "_LIBRARY$" OR type STREQUAL "INTERFACE_LIBRARY" OR target IN_LIST targets)
        continue()
      endif()
      _vornexa_reached_libraries(${target} reached)
      if(NOT "Qt5::Widgets" IN_LIST reached)
        message(FATAL_ERROR "Library ${target} has no windows: register it with vornexa_windowless_library(${target})")
      endif()
    endforeach()
  endforeach()
endfunction()

# vornexa_check_library_order(<areas>...): fails the configure step when a
# target defined under src links a library of an area after its own in the
# order, and when a folder under src that defines targets is no area of the
# order. Each area of the order is a folder under src; a nested area
# ("consultation/core") owns its folder, the folder around it the rest.
function(vornexa_check_library_order)
  set(areas ${ARGN})
  _vornexa_directories_below("${CMAKE_SOURCE_DIR}" directories)
  set(owned "")
  foreach(directory ${directories})
    if(NOT directory MATCHES "^${CMAKE_SOURCE_DIR}/src/")
      continue()
    endif()
    get_property(defined DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    if(NOT defined)
      continue()
    endif()
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}/src" "${directory}")
    _vornexa_area_of_path("${relative}" "${areas}" area)
    if(area STREQUAL "")
      message(FATAL_ERROR "Folder src/${relative} defines targets but is no area of the library order")
    endif()
    foreach(target ${defined})
      list(APPEND owned ${target})
      set(area_of_${target} ${area})
    endforeach()
  endforeach()

  foreach(target ${owned})
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    list(FIND areas "${area_of_${target}}" rank)
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link IN_LIST owned)
        continue()
      endif()
      list(FIND areas "${area_of_${link}}" link_rank)
      if(link_rank GREATER rank)
        message(FATAL_ERROR "${target} (area ${area_of_${target}}) links ${link} of area ${area_of_${link}}, "
                            "which comes after it in the library order")
      endif()
    endforeach()
  endforeach()
endfunction()
