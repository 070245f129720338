vornexa_add_test(tst_processortimes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_processortimes.cpp
  LIBS vornexa_platform)
