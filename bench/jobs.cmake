# benchmarks of the job handlers (add_executable)
add_executable(bench_kvxjobs jobs/bench_kvxjobs.cpp)
target_link_libraries(bench_kvxjobs PRIVATE ordexa_app_core ordexa_design ordexa_dataobjects)
target_compile_definitions(bench_kvxjobs PRIVATE ORDEXA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
