# Tests of this area.
add_executable(kavrino_shell_program_tests
    program/banner_test.cpp
    program/chrome_test.cpp
    program/options_test.cpp
    program/program_test.cpp
)
target_link_libraries(kavrino_shell_program_tests PRIVATE kavrino_shell kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(kavrino_shell_program_tests)
gtest_discover_tests(kavrino_shell_program_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

add_executable(kavrino_shell_application_tests program/application_test.cpp)
target_link_libraries(kavrino_shell_application_tests PRIVATE kavrino_shell GTest::gtest)
kavrino_warnings(kavrino_shell_application_tests)
gtest_discover_tests(kavrino_shell_application_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
