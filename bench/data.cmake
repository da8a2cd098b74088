# benchmarks of the data module (add_executable)
add_executable(bench_recordset bench_recordset.cpp)
target_link_libraries(bench_recordset PRIVATE ordexa_data)
