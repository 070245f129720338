# Findings catalogue assets, included by assets/CMakeLists.txt after its
# helpers are defined:
# - the 20 finding pictures, drawn as SVG here and rendered to PNG at build
#   time, compiled into the program under ":/assets/anomalies/" through the
#   object library vornexa_anomaly_resources;
# - the explanation clips of clips.tsv, spoken by espeak-ng at build time
#   into assets/audio/<en|tl|ceb>/anomalies/<folder>/<clip>.wav and
#   assets/audio/<lang>/common/<clip>.wav, plus the common 300 ms silence.
# Appends its outputs to asset_outputs.

set(anomaly_pictures
  rouleaux_formation microcytes macrocytes echinocytes target_cells wbc_clumping fibrin_strands
  cholesterol_crystals platelet_aggregation ovalocytes crenated_cells target_platelets ghost_cells crystals
  symplasts protoplasts bacterial_forms parasites yeast_fungal mycoplasma)

set(anomaly_png_dir "${CMAKE_CURRENT_BINARY_DIR}/anomalies")
set(anomaly_qrc_files "")
foreach(picture IN LISTS anomaly_pictures)
  vornexa_render_svg(anomalies/${picture}.svg "${anomaly_png_dir}/${picture}.png" 512 512 OPAQUE)
  string(APPEND anomaly_qrc_files "    <file alias=\"${picture}.png\">anomalies/${picture}.png</file>\n")
endforeach()
set(anomaly_qrc "${CMAKE_CURRENT_BINARY_DIR}/anomalies.qrc")
file(CONFIGURE OUTPUT "${anomaly_qrc}" CONTENT "<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/assets/anomalies\">
@anomaly_qrc_files@  </qresource>
</RCC>
" @ONLY)
qt5_add_resources(anomaly_resource_sources "${anomaly_qrc}")
add_library(vornexa_anomaly_resources OBJECT ${anomaly_resource_sources})
target_link_libraries(vornexa_anomaly_resources PUBLIC Qt5::Core)
set_target_properties(vornexa_anomaly_resources PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

# --- Explanation clips ---------------------------------------------------------

set(clip_table "${CMAKE_CURRENT_SOURCE_DIR}/anomalies/clips.tsv")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${clip_table}")
file(READ "${clip_table}" clip_content)
foreach(forbidden ";" "[" "]")
  string(FIND "${clip_content}" "${forbidden}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "[Assets] ${clip_table} holds a '${forbidden}', which clip texts may not use.")
  endif()
endforeach()
string(REPLACE "\r" "" clip_content "${clip_content}")
string(REPLACE "\n" ";" clip_lines "${clip_content}")

set(clip_caption_dir "${CMAKE_CURRENT_BINARY_DIR}/anomaly-clips")
set(clip_number 0)
foreach(line IN LISTS clip_lines)
  math(EXPR clip_number "${clip_number} + 1")
  string(STRIP "${line}" stripped)
  if(stripped STREQUAL "" OR stripped MATCHES "^#")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 5)
    message(FATAL_ERROR "[Assets] ${clip_table}:${clip_number}: expected 5 tab-separated fields, found ${count}.")
  endif()
  list(GET fields 0 folder)
  list(GET fields 1 clip)
  if(NOT folder MATCHES "^[a-z][a-z0-9_]*$" OR NOT clip MATCHES "^[a-z][a-z0-9_]*$")
    message(FATAL_ERROR "[Assets] ${clip_table}:${clip_number}: invalid folder or clip name.")
  endif()
  set(index 2)
  foreach(lang en tl cb)
    list(GET fields ${index} caption)
    math(EXPR index "${index} + 1")
    string(STRIP "${caption}" caption)
    if(caption STREQUAL "")
      message(FATAL_ERROR "[Assets] ${clip_table}:${clip_number}: ${folder}/${clip} has no ${lang} text.")
    endif()
    # The clip narrator's language folders are en, tl and ceb.
    set(lang_folder ${lang})
    if(lang STREQUAL "cb")
      set(lang_folder ceb)
    endif()
    if(folder STREQUAL "common")
      set(wav "${VORNEXA_ASSET_DIR}/audio/${lang_folder}/common/${clip}.wav")
    else()
      set(wav "${VORNEXA_ASSET_DIR}/audio/${lang_folder}/anomalies/${folder}/${clip}.wav")
    endif()
    set(caption_file "${clip_caption_dir}/${lang}/${folder}/${clip}.txt")
    file(CONFIGURE OUTPUT "${caption_file}" CONTENT "@caption@\n" @ONLY)
    vornexa_narration_voice(${lang} voice)
    add_custom_command(
      OUTPUT "${wav}"
      COMMAND "${CMAKE_COMMAND}"
              -DCAPTION_FILE=${caption_file} -DLANGUAGE=${lang} -DVOICE=${voice}
              -DOUTPUT=${wav} -DESPEAK=${VORNEXA_ESPEAK_NG} -DSOX=${VORNEXA_SOX}
              -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SpeakCaption.cmake"
      DEPENDS "${caption_file}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SpeakCaption.cmake"
      COMMENT "Speaking ${lang_folder}/${folder}/${clip}"
      VERBATIM)
    list(APPEND asset_outputs "${wav}")
  endforeach()
endforeach()

# The pause between clips: 300 ms of silence in every language folder.
foreach(lang_folder en tl ceb)
  vornexa_make_sound("${VORNEXA_ASSET_DIR}/audio/${lang_folder}/common/silence_300ms.wav" "${lang_folder} pause"
    trim 0 0.3)
  list(APPEND asset_outputs "${VORNEXA_ASSET_DIR}/audio/${lang_folder}/common/silence_300ms.wav")
endforeach()
