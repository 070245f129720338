vornexa_add_test(tst_usbdevicelist
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_usbdevicelist.cpp
  LIBS vornexa_platform)
