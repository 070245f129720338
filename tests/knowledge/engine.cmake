# The knowledge base, intake validation, rule matching and the rule-engine
# entry. None of these tests needs a display.
set(knowledge_engine_dir "${CMAKE_CURRENT_LIST_DIR}/engine")

foreach(name termmatching ruleevaluation intakevalidation knowledgebase sectionrecords)
  vornexa_add_test(tst_knowledge_${name}
    SOURCES "${knowledge_engine_dir}/tst_knowledge_${name}.cpp"
    LIBS vornexa_knowledge Qt5::Sql)
endforeach()

vornexa_add_test(tst_knowledge_intakeengine
  SOURCES "${knowledge_engine_dir}/tst_knowledge_intakeengine.cpp"
  LIBS vornexa_intakeengine Qt5::Sql)

vornexa_add_test(tst_knowledge_intakereporttool
  SOURCES "${knowledge_engine_dir}/tst_knowledge_intakereporttool.cpp"
  LIBS vornexa_intakeengine)
add_dependencies(tst_knowledge_intakereporttool vornexa-intake-report)
