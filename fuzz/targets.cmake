# kavrino_fuzzer(fuzz_NAME source.cpp) per target.

# The engine itself needs coverage for libFuzzer to steer by and the sanitizers to catch its faults;
# undefined behaviour must stop the run, not just print.
target_compile_options(kavrino_engine PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)

kavrino_fuzzer(fuzz_base64_decode base64_decode.cpp)
kavrino_fuzzer(fuzz_cinderfall_decode cinderfall_decode.cpp)
kavrino_fuzzer(fuzz_decrypt_standard decrypt_standard.cpp)
kavrino_fuzzer(fuzz_decrypt_letters decrypt_letters.cpp)

foreach(target fuzz_base64_decode fuzz_cinderfall_decode fuzz_decrypt_standard fuzz_decrypt_letters)
    target_compile_options(${target} PRIVATE -fno-sanitize-recover=all)
    kavrino_warnings(${target})
endforeach()
