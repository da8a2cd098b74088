# fuzz targets of the data module (ordexa_add_fuzzer)
# The libraries need coverage too: configure with
#   CXX=clang++ cmake -S . -B build-fuzz -DORDEXA_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
# and keep what the fuzzers find in tests/data/fixtures/reader and tests/render/fixtures/kvc.
ordexa_add_fuzzer(fuzz_recordset SOURCES fuzz_recordset.cpp LIBS ordexa_data)
ordexa_add_fuzzer(fuzz_kvc SOURCES fuzz_kvc.cpp LIBS ordexa_render)
