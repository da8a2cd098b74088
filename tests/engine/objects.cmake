# tests of the engine's add-in objects and dialog pages
ordexa_add_test(test_barcodeobject SOURCES test_barcodeobject.cpp objectfixture.h LIBS ordexa_engine)
ordexa_add_test(test_richtextobject SOURCES test_richtextobject.cpp objectfixture.h LIBS ordexa_engine)
ordexa_add_test(test_chartobject SOURCES test_chartobject.cpp objectfixture.h LIBS ordexa_engine)
ordexa_add_test(test_shapeobjects SOURCES test_shapeobjects.cpp objectfixture.h LIBS ordexa_engine)
ordexa_add_test(test_dialogpages SOURCES test_dialogpages.cpp reportfixture.h LIBS ordexa_engine)
ordexa_add_test(test_showcase SOURCES test_showcase.cpp objectfixture.h LIBS ordexa_engine)
add_dependencies(test_showcase ordexa-tool)
