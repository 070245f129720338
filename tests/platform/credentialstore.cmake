vornexa_add_test(tst_credentialstore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_credentialstore.cpp
  LIBS vornexa_platform)
