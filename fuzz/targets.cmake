# kavrino_fuzzer(fuzz_NAME source.cpp) per target.
