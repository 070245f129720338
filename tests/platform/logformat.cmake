vornexa_add_test(tst_logformat
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_logformat.cpp
  LIBS vornexa_platform)
