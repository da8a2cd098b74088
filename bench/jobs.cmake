# benchmarks of the job handlers (add_executable)
add_executable(bench_kvxjobs jobs/bench_kvxjobs.cpp)
target_link_libraries(bench_kvxjobs PRIVATE ordexa_app_core ordexa_reportfunctions ordexa_dataobjects bench_common)
add_executable(bench_bigjob jobs/bench_bigjob.cpp)
target_link_libraries(bench_bigjob PRIVATE bench_common ordexa_config)
add_dependencies(bench_bigjob lumexa)
# Needs the private cupsd; reads the print queue through the tests' own reader of it.
add_executable(bench_killrun jobs/bench_killrun.cpp ${CMAKE_SOURCE_DIR}/tests/printing/cupsjobs.cpp)
target_include_directories(bench_killrun PRIVATE ${CMAKE_SOURCE_DIR}/tests/printing ${CUPS_INCLUDE_DIR})
target_link_libraries(bench_killrun PRIVATE bench_common ordexa_config ordexa_printing ${CUPS_LIBRARY} Qt6::Test)
# The tests' reader is written with plain string literals, as tests are.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/printing/cupsjobs.cpp TARGET_DIRECTORY bench_killrun
  PROPERTIES COMPILE_OPTIONS "-UQT_NO_CAST_FROM_ASCII;-UQT_NO_CAST_TO_ASCII")
add_dependencies(bench_killrun ordexa)
