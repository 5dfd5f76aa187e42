# Texts outside Windows-1252 across the four tool windows.
add_executable(text_check_tests TextCheck_test.cpp)
target_link_libraries(text_check_tests PRIVATE kavrino_tools kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(text_check_tests)
kavrino_discover_tests(text_check_tests)
