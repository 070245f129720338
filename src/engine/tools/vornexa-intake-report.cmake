# vornexa-intake-report: prints the consultation document and the intake
# assessment of one intake file as JSON.
add_executable(vornexa-intake-report "${CMAKE_CURRENT_LIST_DIR}/vornexa-intake-report.cpp")
target_link_libraries(vornexa-intake-report PRIVATE vornexa_intakeengine)
