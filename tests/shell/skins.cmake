# Tests of this area.
add_executable(kavrino_shell_skins_tests
    recording_regions.h
    skin_fakes.h
    regions_test.cpp
    splash_test.cpp
)
target_link_libraries(kavrino_shell_skins_tests PRIVATE kavrino_shell kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(kavrino_shell_skins_tests)
gtest_discover_tests(kavrino_shell_skins_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
