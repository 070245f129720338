# Folder includes in library order: a file under <src>/<area> includes only
# headers of its own area and of the areas before it in the order. An area is
# a folder path under <src> ("knowledge", "consultation/core"); a file or an
# included header belongs to the longest area its path starts with, so a
# nested area ("consultation/core") can sit lower in the order than the
# folder around it ("consultation"). An include is resolved to the file it
# names, as the compiler looks for it: "../sections/X.h" and <sections/X.h>
# name sections/X.h. Includes that resolve to no area (generated files,
# "TestSupport.h", "x.moc", <QString>) are not checked.
#
# Configuring calls vornexa_check_folder_includes() on the source tree. The
# same file runs as a script, which the build tests use on the tree and on a
# fixture; areas are separated by commas there so that ctest passes them as
# one argument:
#   cmake -DVORNEXA_SOURCE_ROOT=<src> -DVORNEXA_AREAS=platform,storage,... \
#         -P cmake/CheckFolderIncludes.cmake

# The area of a path relative to the source root ("consultation/core/X.h"),
# into out_var: the longest area the path starts with, or "" for none.
function(_vornexa_area_of_path path areas out_var)
  set(best "")
  set(best_length 0)
  foreach(area IN LISTS areas)
    string(LENGTH "${area}/" length)
    string(SUBSTRING "${path}/" 0 ${length} head)
    if(head STREQUAL "${area}/" AND length GREATER best_length)
      set(best "${area}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

# The number of the first line of <root>/<file> that is exactly <line>, into
# out_var ("?" when none is). Only called for an include already found out of
# order, so the tree's files are read line by line only when one fails.
function(_vornexa_line_number root file line out_var)
  file(STRINGS "${root}/${file}" all_lines)
  set(number 0)
  set(found "?")
  foreach(candidate IN LISTS all_lines)
    math(EXPR number "${number} + 1")
    if(candidate STREQUAL line)
      set(found ${number})
      break()
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# The path under <root> that an include of <file> names, into out_var, as the
# compiler finds it: a quoted include next to the including file when it is
# there ("../sections/X.h", "Local.h"), else, like an angle-bracket include,
# under the source root (which is on the include path). "" when the path
# leaves the root.
function(_vornexa_resolve_include root file header quoted out_var)
  get_filename_component(folder "${root}/${file}" DIRECTORY)
  set(candidate "${root}/${header}")
  if(quoted AND EXISTS "${folder}/${header}")
    set(candidate "${folder}/${header}")
  endif()
  get_filename_component(candidate "${candidate}" ABSOLUTE)
  get_filename_component(base "${root}" ABSOLUTE)
  file(RELATIVE_PATH relative "${base}" "${candidate}")
  if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
    set(relative "")
  endif()
  set(${out_var} "${relative}" PARENT_SCOPE)
endfunction()

# vornexa_check_folder_includes(<source root> <areas>): fails with every
# upward include listed by file and line, and with every file in a folder
# outside the areas. Quoted and angle-bracket includes are both resolved to
# the file they name, relative forms included.
function(vornexa_check_folder_includes root areas)
  if(NOT IS_DIRECTORY "${root}")
    message(FATAL_ERROR "Folder order: no source folder ${root}")
  endif()
  # A listing of what is on disk, not a list of sources to build: a file that
  # no target names is still checked.
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp" "${root}/*.cpp" "${root}/*.inc")
  list(SORT files)
  set(problems "")
  set(include_pattern "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
  foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    _vornexa_area_of_path("${folder}" "${areas}" area)
    if(area STREQUAL "")
      list(APPEND problems "${file} is in a folder that is no area of the library order")
      continue()
    endif()
    list(FIND areas "${area}" rank)
    file(STRINGS "${root}/${file}" lines REGEX "${include_pattern}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${include_pattern}" matched "${line}")
      set(header "${CMAKE_MATCH_2}")
      set(quoted OFF)
      if(CMAKE_MATCH_1 STREQUAL "\"")
        set(quoted ON)
      endif()
      _vornexa_resolve_include("${root}" "${file}" "${header}" ${quoted} resolved)
      get_filename_component(header_folder "${resolved}" DIRECTORY)
      if(header_folder STREQUAL "")
        continue()
      endif()
      _vornexa_area_of_path("${header_folder}" "${areas}" header_area)
      if(header_area STREQUAL "")
        continue()
      endif()
      list(FIND areas "${header_area}" header_rank)
      if(header_rank GREATER rank)
        _vornexa_line_number("${root}" "${file}" "${line}" number)
        set(named "${header}")
        if(NOT resolved STREQUAL header)
          set(named "${header} (${resolved})")
        endif()
        list(APPEND problems
             "${file}:${number} (area ${area}) includes ${named} of ${header_area}, which comes after it")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN areas " " order)
    list(JOIN problems "\n  " listed)
    message(FATAL_ERROR "Folder includes out of library order (${order}):\n  ${listed}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "," ";" areas "${VORNEXA_AREAS}")
  if(NOT areas)
    message(FATAL_ERROR "Folder order: give the areas with -DVORNEXA_AREAS=first,second,...")
  endif()
  vornexa_check_folder_includes("${VORNEXA_SOURCE_ROOT}" "${areas}")
  message(STATUS "Folder includes follow the library order in ${VORNEXA_SOURCE_ROOT}")
endif()
