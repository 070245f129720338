# The consultation document, the intake assessment, the printed summaries,
# their receipts and the two reports' pages read one record the same way:
# whether an adult BMI exists, its one-decimal value and its band, a very
# high blood pressure, the focus areas and their order; the shared rounding
# and range. The scan record comes from the body report's fixtures.
vornexa_add_test(tst_knowledge_bmireading
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agreement/tst_knowledge_bmireading.cpp
  LIBS vornexa_intakeengine vornexa_consultationcore vornexa_reportmodel
  LABELS knowledge)
