# Writes the offline narration pack's manifest.json from the clips on disk
# (run with cmake -P).
#
#   -DTABLE=<cues.tsv>  -DPACK_DIR=<pack folder>  -DPACK_VERSION=<text>
#
# Every cue of the table must have a clip of at least 1024 bytes in each
# language at <lang>/<key>.wav; the manifest records each clip's SHA-256 as
# read from the file now, so it always matches what is installed. Clips in
# the language folders that the table no longer names are removed.

cmake_minimum_required(VERSION 3.20)

foreach(var TABLE PACK_DIR PACK_VERSION)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "[Assets] WriteNarrationManifest: ${var} is not set.")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/NarrationTable.cmake")
vornexa_read_narration_table("${TABLE}")

set(schema "halcyrentix.offline-narration-pack.v1")

function(json_string text out_var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

json_string("${schema}" schema_json)
json_string("${PACK_VERSION}" version_json)

set(expected "")
set(cue_blocks "")
foreach(key IN LISTS NARRATION_KEYS)
  json_string("${key}" key_json)
  set(text_members "")
  set(file_members "")
  foreach(lang IN LISTS VORNEXA_NARRATION_LANGUAGES)
    set(relative "${lang}/${key}.wav")
    set(clip "${PACK_DIR}/${relative}")
    if(NOT EXISTS "${clip}")
      message(FATAL_ERROR "[Assets] Narration clip ${clip} is missing.")
    endif()
    file(SIZE "${clip}" size)
    if(size LESS 1024)
      message(FATAL_ERROR "[Assets] Narration clip ${clip} is only ${size} bytes long.")
    endif()
    file(SHA256 "${clip}" digest)
    list(APPEND expected "${relative}")
    json_string("${NARRATION_${key}_${lang}}" caption_json)
    list(APPEND text_members "                \"${lang}\": ${caption_json}")
    list(APPEND file_members
      "                \"${lang}\": {\n                    \"path\": \"${relative}\",\n                    \"sha256\": \"${digest}\"\n                }")
  endforeach()
  list(JOIN text_members ",\n" text_block)
  list(JOIN file_members ",\n" file_block)
  list(APPEND cue_blocks
    "        ${key_json}: {\n            \"files\": {\n${file_block}\n            },\n            \"minimum_repeat_ms\": ${NARRATION_${key}_MS},\n            \"text\": {\n${text_block}\n            }\n        }")
endforeach()
list(JOIN cue_blocks ",\n" cues_block)

set(manifest "{\n    \"cues\": {\n${cues_block}\n    },\n    \"schema\": ${schema_json},\n    \"version\": ${version_json}\n}\n")

# A clip left from a cue that has left the table would only take space.
foreach(lang IN LISTS VORNEXA_NARRATION_LANGUAGES)
  file(GLOB present RELATIVE "${PACK_DIR}" "${PACK_DIR}/${lang}/*")
  foreach(relative IN LISTS present)
    if(NOT relative IN_LIST expected)
      file(REMOVE "${PACK_DIR}/${relative}")
    endif()
  endforeach()
endforeach()

file(WRITE "${PACK_DIR}/manifest.json.tmp" "${manifest}")
file(RENAME "${PACK_DIR}/manifest.json.tmp" "${PACK_DIR}/manifest.json")
