# fuzz targets of the data module (ordexa_add_fuzzer)
