# The intake assessment: calculations, habits score, consultation plan, their
# renderers, the evidence pack with its panels, and whole-document references.
foreach(topic metrics habits plan renderers evidence golden)
  vornexa_add_test(tst_assessment_${topic}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/assessment/tst_assessment_${topic}.cpp
            ${CMAKE_CURRENT_LIST_DIR}/assessment/AssessmentTestSupport.h
    LIBS vornexa_knowledge
    LABELS knowledge)
endforeach()
