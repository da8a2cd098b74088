# The layout model, the layout file and the band builder.
target_sources(ordexa_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/band.cpp ${CMAKE_CURRENT_LIST_DIR}/band.h
  ${CMAKE_CURRENT_LIST_DIR}/dictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/dictionary.h
  ${CMAKE_CURRENT_LIST_DIR}/layoutfile.cpp ${CMAKE_CURRENT_LIST_DIR}/layoutfile.h
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp ${CMAKE_CURRENT_LIST_DIR}/report.h
  ${CMAKE_CURRENT_LIST_DIR}/reportcomponent.cpp ${CMAKE_CURRENT_LIST_DIR}/reportcomponent.h
  ${CMAKE_CURRENT_LIST_DIR}/reportobject.cpp ${CMAKE_CURRENT_LIST_DIR}/reportobject.h
  ${CMAKE_CURRENT_LIST_DIR}/reportpage.cpp ${CMAKE_CURRENT_LIST_DIR}/reportpage.h
)
