# Tests of the Password Generator (its window and its password rules) and of the Encryption window.
add_executable(kavrino_formutama_tests
    FormEncryption_test.cpp
    QtPrinters.h
    FormUtama_test.cpp
    Passwords_test.cpp
)
target_link_libraries(kavrino_formutama_tests PRIVATE kavrino_tools kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(kavrino_formutama_tests)
gtest_discover_tests(kavrino_formutama_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
