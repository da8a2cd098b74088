# benchmarks of the job handlers (add_executable)
add_executable(bench_kvxjobs jobs/bench_kvxjobs.cpp)
target_link_libraries(bench_kvxjobs PRIVATE ordexa_app_core ordexa_design ordexa_dataobjects bench_common)
