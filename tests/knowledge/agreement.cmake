# The consultation document and the intake assessment read one record the
# same way: whether a BMI exists, its one-decimal value, the shared rounding.
vornexa_add_test(tst_knowledge_bmireading
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agreement/tst_knowledge_bmireading.cpp
  LIBS vornexa_knowledge
  LABELS knowledge)
