ordexa_add_test(test_layoutfile SOURCES test_layoutfile.cpp reportfixture.h LIBS ordexa_engine)
ordexa_add_test(test_reportbuilder SOURCES test_reportbuilder.cpp reportfixture.h LIBS ordexa_engine)
ordexa_add_test(test_reportcomponent SOURCES test_reportcomponent.cpp LIBS ordexa_engine)
ordexa_add_test(test_rendertool SOURCES test_rendertool.cpp)
add_dependencies(test_rendertool ordexa-tool)
# The examples' pages against fixtures written by an earlier engine.
ordexa_add_test(test_examplepages SOURCES test_examplepages.cpp pagedump.h pdfcheck.h
  LIBS ordexa_engine ordexa_reportfunctions ordexa_dataobjects)
