# benchmarks of the job handlers (add_executable)
add_executable(bench_textjob render/bench_textjob.cpp)
target_link_libraries(bench_textjob PRIVATE ordexa_render bench_common)
