# Reading of the narration cue table (assets/narration/cues.tsv), shared by
# the build (which makes one clip per cue and language) and by the script
# that writes the pack's manifest.json.
#
# Each line that is not empty and does not start with # holds five fields
# separated by tabs: key, minimum repeat interval in ms, then the caption in
# English, Filipino and Cebuano.

set(VORNEXA_NARRATION_LANGUAGES en tl cb)

# vornexa_read_narration_table(<table>)
# Sets, in the caller's scope:
#   NARRATION_KEYS                 the cue keys in table order
#   NARRATION_<key>_MS             the minimum repeat interval
#   NARRATION_<key>_<lang>         the caption of each language
# Any malformed line stops CMake with an error naming the line.
function(vornexa_read_narration_table table)
  if(NOT EXISTS "${table}")
    message(FATAL_ERROR "[Assets] Narration table ${table} is missing.")
  endif()
  file(READ "${table}" content)
  # A semicolon or square bracket would break CMake's list handling of the
  # captions, so the table may not hold any.
  foreach(forbidden ";" "[" "]")
    string(FIND "${content}" "${forbidden}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "[Assets] Narration table ${table} holds a '${forbidden}', which captions may not use.")
    endif()
  endforeach()
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")

  set(keys "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "" OR stripped MATCHES "^#")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 5)
      message(FATAL_ERROR "[Assets] ${table}:${number}: expected 5 tab-separated fields, found ${count}.")
    endif()
    list(GET fields 0 key)
    list(GET fields 1 ms)
    string(STRIP "${key}" key)
    string(STRIP "${ms}" ms)
    if(NOT key MATCHES "^[a-z][a-z0-9_-]*$")
      message(FATAL_ERROR "[Assets] ${table}:${number}: invalid cue key '${key}'.")
    endif()
    if(key IN_LIST keys)
      message(FATAL_ERROR "[Assets] ${table}:${number}: cue key '${key}' appears twice.")
    endif()
    if(NOT ms MATCHES "^[0-9]+$")
      message(FATAL_ERROR "[Assets] ${table}:${number}: minimum repeat interval '${ms}' is not a whole number of ms.")
    endif()
    list(APPEND keys "${key}")
    set(NARRATION_${key}_MS "${ms}" PARENT_SCOPE)
    set(index 2)
    foreach(lang IN LISTS VORNEXA_NARRATION_LANGUAGES)
      list(GET fields ${index} caption)
      string(STRIP "${caption}" caption)
      if(caption STREQUAL "")
        message(FATAL_ERROR "[Assets] ${table}:${number}: cue '${key}' has no ${lang} caption.")
      endif()
      set(NARRATION_${key}_${lang} "${caption}" PARENT_SCOPE)
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  if(keys STREQUAL "")
    message(FATAL_ERROR "[Assets] Narration table ${table} holds no cues.")
  endif()
  set(NARRATION_KEYS "${keys}" PARENT_SCOPE)
endfunction()

# The espeak-ng voice that reads each language. There is no Filipino or
# Cebuano voice; the Indonesian one follows their spelling closely.
function(vornexa_narration_voice lang out_var)
  if(lang STREQUAL "en")
    set(${out_var} "en-us" PARENT_SCOPE)
  else()
    set(${out_var} "id" PARENT_SCOPE)
  endif()
endfunction()
