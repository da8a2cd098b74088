# benchmarks of the programs' windowless part (add_executable)
add_executable(bench_idlescan app/bench_idlescan.cpp)
target_link_libraries(bench_idlescan PRIVATE ordexa_app_core)
