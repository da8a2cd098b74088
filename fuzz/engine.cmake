# fuzz targets of the engine (ordexa_add_fuzzer)
# The engine itself carries the coverage instrumentation the fuzzer steers by.
target_compile_options(ordexa_engine PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
ordexa_add_fuzzer(fuzz_expression SOURCES engine/fuzz_expression.cpp LIBS ordexa_engine)
ordexa_add_fuzzer(fuzz_script SOURCES engine/fuzz_script.cpp LIBS ordexa_engine)
ordexa_add_fuzzer(fuzz_layout SOURCES engine/fuzz_layout.cpp LIBS ordexa_engine)
