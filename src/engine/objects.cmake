# The object kinds beyond the standard ones, and the dialog pages.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
target_include_directories(ordexa_engine PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(ordexa_engine PRIVATE ${ZINT_LIBRARY})
target_sources(ordexa_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/barcodeobject.cpp ${CMAKE_CURRENT_LIST_DIR}/barcodeobject.h
  ${CMAKE_CURRENT_LIST_DIR}/chartobject.cpp ${CMAKE_CURRENT_LIST_DIR}/chartobject.h
  ${CMAKE_CURRENT_LIST_DIR}/checkboxobject.cpp ${CMAKE_CURRENT_LIST_DIR}/checkboxobject.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogcontrols.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogcontrols.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogpages.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogpages.h
  ${CMAKE_CURRENT_LIST_DIR}/engineaddins.cpp ${CMAKE_CURRENT_LIST_DIR}/engineaddins.h
  ${CMAKE_CURRENT_LIST_DIR}/glyphoutline.cpp ${CMAKE_CURRENT_LIST_DIR}/glyphoutline.h
  ${CMAKE_CURRENT_LIST_DIR}/objecttext.cpp ${CMAKE_CURRENT_LIST_DIR}/objecttext.h
  ${CMAKE_CURRENT_LIST_DIR}/richtextlayout.cpp ${CMAKE_CURRENT_LIST_DIR}/richtextlayout.h
  ${CMAKE_CURRENT_LIST_DIR}/richtextobject.cpp ${CMAKE_CURRENT_LIST_DIR}/richtextobject.h
  ${CMAKE_CURRENT_LIST_DIR}/roundrectobject.cpp ${CMAKE_CURRENT_LIST_DIR}/roundrectobject.h
)
