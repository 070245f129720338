vornexa_add_test(tst_shownclienttext
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shownclienttext.cpp
  LIBS vornexa_platform)
