ew_add_fuzzer(fuzz_grid SOURCES fuzz_grid.cpp LIBS Papyr)
