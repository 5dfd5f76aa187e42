target_sources(engine_tests PRIVATE
    numbers_test.cpp
    cipher_test.cpp
    cinderfall_test.cpp
    standard_test.cpp
)
