# vornexa-consultation-docs: the consultation documents of one saved record
# from the command line (summary text, four-page PDF, intake session PDF).
add_executable(vornexa-consultation-docs "${CMAKE_CURRENT_LIST_DIR}/vornexa-consultation-docs.cpp")
target_link_libraries(vornexa-consultation-docs PRIVATE vornexa_consultation)
