# X11 tests of this area.
add_executable(kavrino_skins_x11_tests skins_x11_test.cpp)
target_link_libraries(kavrino_skins_x11_tests PRIVATE kavrino_shell kavrino_toolkit_testing kavrino_qtest_main)
kavrino_warnings(kavrino_skins_x11_tests)
kavrino_discover_x11_tests(kavrino_skins_x11_tests TEST_FILTER "-SkinnedWindowAtDoubleDensity.*")
# Its tests of a screen at 200 %, on an X server of their own that is large enough for a doubled window.
add_test(NAME SkinnedWindowAtDoubleDensity
    COMMAND xvfb-run -a -s "-screen 0 1600x1200x24 -retro"
        env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 $<TARGET_FILE:kavrino_skins_x11_tests>
        --gtest_filter=SkinnedWindowAtDoubleDensity.*)
