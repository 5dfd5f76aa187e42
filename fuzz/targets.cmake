# One fuzz target per decoder; scripts/run-fuzzers.sh runs every fuzz_* on fuzz/corpus/<name>.
kavrino_fuzzer(fuzz_base64_decode base64_decode.cpp)
kavrino_fuzzer(fuzz_cinderfall_decode cinderfall_decode.cpp)
kavrino_fuzzer(fuzz_decrypt_standard decrypt_standard.cpp)
kavrino_fuzzer(fuzz_decrypt_letters decrypt_letters.cpp)
