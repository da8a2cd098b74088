# fuzz targets of the engine (ordexa_add_fuzzer)
