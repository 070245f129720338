# Speaks one narration caption to a WAV clip (run with cmake -P).
#
#   -DCAPTION_FILE=<file holding the caption text, UTF-8>
#   -DLANGUAGE=<en|tl|cb>   -DVOICE=<espeak-ng voice>
#   -DOUTPUT=<clip.wav>     -DESPEAK=<espeak-ng>   -DSOX=<sox>
#
# espeak-ng speaks the caption; sox levels the clip and adds a short lead-in
# and tail so that clips played in a row do not run into each other. The clip
# is written under a temporary name and renamed into place only when it is
# complete and at least 1024 bytes long.

cmake_minimum_required(VERSION 3.20)

foreach(var CAPTION_FILE LANGUAGE VOICE OUTPUT ESPEAK SOX)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "[Assets] SpeakCaption: ${var} is not set.")
  endif()
endforeach()

file(READ "${CAPTION_FILE}" caption)
string(STRIP "${caption}" caption)
if(caption STREQUAL "")
  message(FATAL_ERROR "[Assets] ${CAPTION_FILE} holds no caption.")
endif()

# What is spoken may differ from the caption where the reading voice would
# otherwise stumble. The product name is read as a word, not spelled out.
set(spoken " ${caption} ")
string(REPLACE "VORNEXA" "Vornexa" spoken "${spoken}")
if(NOT LANGUAGE STREQUAL "en")
  # Filipino and Cebuano are read by the Indonesian voice: "mga" is said
  # "manga" and the particle "ng" is said "nang".
  foreach(pair "mga|manga" "Mga|Manga" "ng|nang")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    foreach(after " " "," ".")
      string(REPLACE " ${from}${after}" " ${to}${after}" spoken "${spoken}")
    endforeach()
  endforeach()
  # English loan words in the captions, spelled as the Indonesian voice
  # should say them.
  foreach(pair "wellness|welnes" "workstation|werksteysyen" "device|divais" "setting|seting"
               "field|fild" "preview|privyu" "test page|tes peys"
               "intake|inteyk" "practitioner|praktisyoner" "lifestyle plan|laifstail plen"
               "stress|stres" "relax|rilaks" "save|seyv" "hormone|hormon" "lymphatic system|limfatik sistem"
               "report|riport")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" spoken "${spoken}")
  endforeach()
endif()
string(STRIP "${spoken}" spoken)

set(speed 160)
if(NOT LANGUAGE STREQUAL "en")
  set(speed 150)
endif()

get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(spoken_file "${OUTPUT}.txt.tmp")
set(raw_wav "${OUTPUT}.raw.tmp.wav")
set(final_tmp "${OUTPUT}.tmp.wav")
file(WRITE "${spoken_file}" "${spoken}\n")

execute_process(
  COMMAND "${ESPEAK}" -v "${VOICE}" -s ${speed} -g 2 -b 1 -f "${spoken_file}" -w "${raw_wav}"
  RESULT_VARIABLE espeak_result
  ERROR_VARIABLE espeak_error)
if(NOT espeak_result EQUAL 0 OR NOT EXISTS "${raw_wav}")
  file(REMOVE "${spoken_file}" "${raw_wav}")
  message(FATAL_ERROR "[Assets] espeak-ng could not speak ${CAPTION_FILE}: ${espeak_error}")
endif()

# 16-bit mono PCM at 22050 Hz: rumble removed, a gentle compression so quiet
# syllables stay audible on small speakers, peak at -1 dBFS, then a 0.08 s
# lead-in and a 0.3 s tail.
execute_process(
  COMMAND "${SOX}" "${raw_wav}" -r 22050 -b 16 -c 1 -e signed-integer "${final_tmp}"
          highpass 70 gain -n -6 compand 0.01,0.2 6:-70,-60,-20 -8 -90 0.1 gain -n -1 pad 0.08 0.3
  RESULT_VARIABLE sox_result
  ERROR_VARIABLE sox_error)
file(REMOVE "${spoken_file}" "${raw_wav}")
if(NOT sox_result EQUAL 0 OR NOT EXISTS "${final_tmp}")
  file(REMOVE "${final_tmp}")
  message(FATAL_ERROR "[Assets] sox could not finish the clip for ${CAPTION_FILE}: ${sox_error}")
endif()

file(SIZE "${final_tmp}" size)
if(size LESS 1024)
  file(REMOVE "${final_tmp}")
  message(FATAL_ERROR "[Assets] The clip for ${CAPTION_FILE} is only ${size} bytes long.")
endif()
file(RENAME "${final_tmp}" "${OUTPUT}")
