ew_add_fuzzer(fuzz_sheetfile SOURCES fuzz_sheetfile.cpp LIBS Papyr)
