vornexa_add_test(tst_dataprotection
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dataprotection.cpp
  LIBS vornexa_platform)
