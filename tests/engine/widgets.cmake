# tests of the preview window and the dialog-page forms
ordexa_add_test(test_previewwindow SOURCES test_previewwindow.cpp reportfixture.h LIBS ordexa_engine_widgets)
ordexa_add_test(test_dialogpageform SOURCES test_dialogpageform.cpp reportfixture.h LIBS ordexa_engine_widgets)
