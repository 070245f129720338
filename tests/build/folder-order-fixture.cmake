# Runs the folder-include check on the fixture tree in folder-order/src, with
# the order knowledge, consultation/core, engine, consultation: the check must
# fail, name each include that goes up the order with its file and line
# (quoted, relative and angle-bracket forms alike) and each file outside the
# areas, and leave every include that goes down or stays in its area alone
# (a nested area below the folder around it included).
#   cmake -DVORNEXA_SOURCE_DIR=<repository> -P folder-order-fixture.cmake

set(reported
  "consultation/core/Brief.cpp:3 (area consultation/core) includes consultation/Explorer.h of consultation, which comes after it"
  "knowledge/Angle.cpp:4 (area knowledge) includes consultation/Explorer.h of consultation, which comes after it"
  "knowledge/Relative.cpp:4 (area knowledge) includes ../engine/Engine.h (engine/Engine.h) of engine, which comes after it"
  "knowledge/Rules.cpp:3 (area knowledge) includes engine/Engine.h of engine, which comes after it"
  "stray/Loose.cpp is in a folder that is no area of the library order")
# Files whose includes all keep the order (engine/Engine.h includes the
# nested consultation/core below it; engine/Engine.cpp includes a moc file
# and a system header; consultation/Down.cpp includes its neighbour and
# areas below it in the relative and angle-bracket forms).
set(not_reported
  consultation/core/Brief.h
  consultation/Down.cpp
  consultation/Explorer.cpp
  consultation/Explorer.h
  engine/Engine.cpp
  engine/Engine.h
  knowledge/Rules.h)

execute_process(
  COMMAND "${CMAKE_COMMAND}"
          "-DVORNEXA_SOURCE_ROOT=${CMAKE_CURRENT_LIST_DIR}/folder-order/src"
          "-DVORNEXA_AREAS=knowledge,consultation/core,engine,consultation"
          -P "${VORNEXA_SOURCE_DIR}/cmake/CheckFolderIncludes.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
# The message is wrapped at spaces; compare with the spaces taken out.
string(REGEX REPLACE "[ \t\r\n]+" "" flat "${output}")

set(failures "")
if(result EQUAL 0)
  list(APPEND failures "the check passed a tree with upward includes")
endif()
foreach(line IN LISTS reported)
  string(REGEX REPLACE "[ \t]+" "" expected "${line}")
  string(FIND "${flat}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "not reported: ${line}")
  endif()
endforeach()
foreach(file IN LISTS not_reported)
  string(FIND "${flat}" "${file}:" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "reported although in order: ${file}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "Folder-order check on the fixture:\n  ${listed}\nIts output:\n${output}")
endif()
message(STATUS "The folder-order check names every upward include of the fixture and nothing else")
