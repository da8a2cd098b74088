# benchmarks of the engine (add_executable)
add_executable(bench_pdf_output engine/bench_pdf_output.cpp)
target_link_libraries(bench_pdf_output PRIVATE ordexa_engine)
