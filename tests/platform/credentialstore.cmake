# A stand-in Secret Service that never answers, for the time bound.
add_executable(fake_silent_secrets ${CMAKE_CURRENT_LIST_DIR}/fake_silent_secrets.cpp)
target_link_libraries(fake_silent_secrets PRIVATE PkgConfig::LIBSECRET)
set_target_properties(fake_silent_secrets PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")

vornexa_add_test(tst_credentialstore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_credentialstore.cpp
  LIBS vornexa_platform)
add_dependencies(tst_credentialstore fake_silent_secrets)
target_compile_definitions(tst_credentialstore PRIVATE
  FAKE_SILENT_SECRETS="$<TARGET_FILE:fake_silent_secrets>")
