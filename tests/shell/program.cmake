# Tests of this area.
add_executable(kavrino_shell_program_tests
    program/banner_test.cpp
    program/chrome_test.cpp
    program/options_test.cpp
    program/program_test.cpp
    program/windows_test.cpp
)
target_link_libraries(kavrino_shell_program_tests PRIVATE kavrino_shell kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(kavrino_shell_program_tests)
kavrino_discover_tests(kavrino_shell_program_tests)

add_executable(kavrino_shell_application_tests program/application_test.cpp)
target_link_libraries(kavrino_shell_application_tests PRIVATE kavrino_shell GTest::gtest)
kavrino_warnings(kavrino_shell_application_tests)
kavrino_discover_tests(kavrino_shell_application_tests)
