# vornexa-consultation-docs: prints the report text table, translates a text
# or a JSON document, and writes the health mind map PDF of a scan record.
add_executable(vornexa-consultation-docs "${CMAKE_CURRENT_LIST_DIR}/vornexa-consultation-docs.cpp")
target_link_libraries(vornexa-consultation-docs PRIVATE vornexa_consultation)
