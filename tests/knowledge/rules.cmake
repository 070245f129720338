# The knowledge base, intake validation and rule matching. None of these
# tests needs a display.
set(knowledge_rules_dir "${CMAKE_CURRENT_LIST_DIR}/rules")

foreach(name termmatching ruleevaluation intakevalidation knowledgebase sectionrecords)
  vornexa_add_test(tst_knowledge_${name}
    SOURCES "${knowledge_rules_dir}/tst_knowledge_${name}.cpp"
    LIBS vornexa_knowledge Qt5::Sql)
endforeach()

