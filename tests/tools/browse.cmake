# Tests of the Save As and Open File dialogs.
add_executable(browse_tests browse_rules_test.cpp browse_test.cpp)
target_link_libraries(browse_tests PRIVATE kavrino_tools kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(browse_tests)
gtest_discover_tests(browse_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
