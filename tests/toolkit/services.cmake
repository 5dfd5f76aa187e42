# Toolkit tests.
add_executable(toolkit_tests
    controls_test.cpp
    convert_test.cpp
    files_test.cpp
    filelists_test.cpp
    signals_test.cpp
    system_test.cpp
    doubles_test.cpp
    editor_command_test.cpp
    windowshape_test.cpp
)
target_link_libraries(toolkit_tests PRIVATE kavrino_toolkit kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(toolkit_tests)
gtest_discover_tests(toolkit_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# What needs a real display: the screen picture.
add_executable(toolkit_x11_tests x11_test.cpp)
target_link_libraries(toolkit_x11_tests PRIVATE kavrino_toolkit kavrino_qtest_main)
kavrino_warnings(toolkit_x11_tests)
kavrino_discover_x11_tests(toolkit_x11_tests TEST_PREFIX "x11.")
