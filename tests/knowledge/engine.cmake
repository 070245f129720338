# The knowledge base, intake validation, rule matching and the rule-engine
# entry. None of these tests needs a display.
set(knowledge_engine_dir "${CMAKE_CURRENT_LIST_DIR}/engine")

foreach(name termmatching ruleevaluation intakevalidation knowledgebase sectionrecords intakeengine)
  if(EXISTS "${knowledge_engine_dir}/tst_knowledge_${name}.cpp")
    vornexa_add_test(tst_knowledge_${name}
      SOURCES "${knowledge_engine_dir}/tst_knowledge_${name}.cpp"
      LIBS vornexa_knowledge Qt5::Sql)
  endif()
endforeach()

if(EXISTS "${knowledge_engine_dir}/tst_knowledge_intakereporttool.cpp" AND TARGET vornexa-intake-report)
  vornexa_add_test(tst_knowledge_intakereporttool
    SOURCES "${knowledge_engine_dir}/tst_knowledge_intakereporttool.cpp"
    LIBS vornexa_knowledge)
  add_dependencies(tst_knowledge_intakereporttool vornexa-intake-report)
endif()
