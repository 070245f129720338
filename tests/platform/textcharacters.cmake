vornexa_add_test(tst_textcharacters
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_textcharacters.cpp
  LIBS vornexa_platform)
