# vornexa-body-report: the body report's summary, PDF, receipts and printing
# from the command line, and the installed printers as the workstation sees
# them.
add_executable(vornexa-body-report "${CMAKE_CURRENT_LIST_DIR}/vornexa-body-report.cpp")
target_link_libraries(vornexa-body-report PRIVATE vornexa_reportui)
