# Folder includes in library order: a file under <src>/<area> includes only
# headers of its own area and of the areas before it in the order. An area is
# a folder path under <src> ("knowledge", "consultation/core"); a file or an
# included header belongs to the longest area its path starts with, so a
# nested area ("consultation/core") can sit lower in the order than the
# folder around it ("consultation"). Includes whose first folder names no
# area (generated files, "TestSupport.h", "x.moc") are not checked.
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

# vornexa_check_folder_includes(<source root> <areas>): fails with every
# upward include listed, and with every file in a folder outside the areas.
function(vornexa_check_folder_includes root areas)
  if(NOT IS_DIRECTORY "${root}")
    message(FATAL_ERROR "Folder order: no source folder ${root}")
  endif()
  # A listing of what is on disk, not a list of sources to build: a file that
  # no target names is still checked.
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp" "${root}/*.cpp" "${root}/*.inc")
  list(SORT files)
  set(problems "")
  foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    _vornexa_area_of_path("${folder}" "${areas}" area)
    if(area STREQUAL "")
      list(APPEND problems "${file} is in a folder that is no area of the library order")
      continue()
    endif()
    list(FIND areas "${area}" rank)
    file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      get_filename_component(header_folder "${header}" DIRECTORY)
      if(header_folder STREQUAL "")
        continue()
      endif()
      _vornexa_area_of_path("${header_folder}" "${areas}" header_area)
      if(header_area STREQUAL "")
        continue()
      endif()
      list(FIND areas "${header_area}" header_rank)
      if(header_rank GREATER rank)
        list(APPEND problems "${file} (area ${area}) includes ${header} of ${header_area}, which comes after it")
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
