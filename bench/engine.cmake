# benchmarks of the engine (add_executable)
