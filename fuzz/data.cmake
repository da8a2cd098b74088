# fuzz targets of the data module (ordexa_add_fuzzer)
# The libraries need coverage too: configure with
#   CXX=clang++ cmake -S . -B build-fuzz -DORDEXA_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
# and turn every input they break on into a row of the reader's or the conversion's tests.
# The recordset reader starts from its corpus, with a dictionary that reaches deep nesting:
#   build-fuzz/fuzz/fuzz_recordset -dict=fuzz/recordset.dict -max_len=65536 NEW_DIR fuzz/corpus/recordset
ordexa_add_fuzzer(fuzz_recordset SOURCES fuzz_recordset.cpp LIBS ordexa_data)
ordexa_add_fuzzer(fuzz_kvc SOURCES fuzz_kvc.cpp LIBS ordexa_render)
