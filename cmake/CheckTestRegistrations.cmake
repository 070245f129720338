# Checks that the registrations of a test program split into several ctest
# tests run each of its cases, so a new test function or row is never left
# out unnoticed:
#
#   cmake -DPROGRAM=<test program> -DREGISTRATIONS=<file> -P CheckTestRegistrations.cmake
#
# The program lists its cases itself (QtTest's -datatags: every test
# function, and each of its rows). The file has one registration a line,
# written when configuring (vornexa_check_split_tests): its name, the screen
# it runs on and the functions (or function:row) it names, separated by tabs;
# a registration that names none runs every case. Every case must run in at
# least one registration, and in no two on the same screen: the same case on
# another screen or scale is a check of its own.

cmake_minimum_required(VERSION 3.20)

foreach(required PROGRAM REGISTRATIONS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckTestRegistrations: -D${required}=... is missing")
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" -datatags
  RESULT_VARIABLE listed OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -datatags ended with ${listed}:\n${listing_error}")
endif()

# A case is kept under the hash of "function:row" (or "function"), as rows
# hold blanks, commas and brackets that no variable name or list keeps.
set(cases "")
set(functions "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) ([^ ]+)( (.*))?$")
    continue()
  endif()
  set(function "${CMAKE_MATCH_2}")
  set(case "${function}")
  if(NOT "${CMAKE_MATCH_4}" STREQUAL "")
    set(case "${function}:${CMAKE_MATCH_4}")
  endif()
  string(MD5 case_key "${case}")
  string(MD5 function_key "${function}")
  if(NOT DEFINED case_name_${case_key})
    list(APPEND cases ${case_key})
    set(case_name_${case_key} "${case}")
    list(APPEND function_cases_${function_key} ${case_key})
  endif()
  if(NOT function_key IN_LIST functions)
    list(APPEND functions ${function_key})
  endif()
endforeach()
if(NOT cases)
  message(FATAL_ERROR "${PROGRAM} -datatags listed no test function")
endif()

set(faults "")
file(STRINGS "${REGISTRATIONS}" registrations)
foreach(registration IN LISTS registrations)
  string(REPLACE "\t" ";" fields "${registration}")
  list(POP_FRONT fields name screen)
  string(MD5 screen_key "${screen}")
  set(named "")
  if(NOT fields)
    set(named ${cases})
  endif()
  foreach(argument IN LISTS fields)
    string(MD5 argument_key "${argument}")
    if(argument MATCHES ":")
      if(NOT DEFINED case_name_${argument_key})
        string(APPEND faults "${name} names ${argument}, which is no row of the program\n")
        continue()
      endif()
      list(APPEND named ${argument_key})
    else()
      if(NOT argument_key IN_LIST functions)
        string(APPEND faults "${name} names ${argument}, which is no test function of the program\n")
        continue()
      endif()
      list(APPEND named ${function_cases_${argument_key}})
    endif()
  endforeach()
  foreach(case_key IN LISTS named)
    set(run_${case_key} TRUE)
    if(DEFINED ran_${screen_key}_${case_key})
      string(APPEND faults "${case_name_${case_key}} runs twice on ${screen}: in "
                           "${ran_${screen_key}_${case_key}} and in ${name}\n")
    else()
      set(ran_${screen_key}_${case_key} "${name}")
    endif()
  endforeach()
endforeach()

foreach(case_key IN LISTS cases)
  if(NOT run_${case_key})
    string(APPEND faults "${case_name_${case_key}} runs in no registration: "
                         "name it in the ARGS of one (tests/<area>/CMakeLists.txt)\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "The registrations of ${PROGRAM} leave cases out or run them twice:\n${faults}")
endif()
list(LENGTH cases case_count)
list(LENGTH registrations registration_count)
message(STATUS "${registration_count} registrations run the ${case_count} cases of ${PROGRAM}")
