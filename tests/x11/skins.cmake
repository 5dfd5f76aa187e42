# X11 tests of this area. One ENVIRONMENT entry only: gtest_discover_tests (PRE_TEST) splits a list of them, so
# the test binary turns LeakSanitizer off itself.
add_executable(kavrino_skins_x11_tests skins_x11_test.cpp)
target_link_libraries(kavrino_skins_x11_tests PRIVATE kavrino_shell kavrino_qtest_main)
kavrino_warnings(kavrino_skins_x11_tests)
gtest_discover_tests(kavrino_skins_x11_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK xdisplay)
