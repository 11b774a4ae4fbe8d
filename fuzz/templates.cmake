ew_add_fuzzer(fuzz_templates SOURCES fuzz_templates.cpp LIBS Stencor_vx)
