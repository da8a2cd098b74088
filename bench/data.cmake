# benchmarks of the data module (add_executable)
