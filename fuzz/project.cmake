ew_add_fuzzer(fuzz_project SOURCES fuzz_project.cpp LIBS ewmodel)
