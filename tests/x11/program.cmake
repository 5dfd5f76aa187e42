# X11 tests of this area: the real program, driven through XTEST.
add_executable(kavrino_x11_program_tests program/drive_program_test.cpp)
target_link_libraries(kavrino_x11_program_tests PRIVATE GTest::gtest_main xdo X11)
target_compile_definitions(kavrino_x11_program_tests PRIVATE KAVRINO_PROGRAM="$<TARGET_FILE:kavrino>")
add_dependencies(kavrino_x11_program_tests kavrino)
kavrino_warnings(kavrino_x11_program_tests)
kavrino_discover_x11_tests(kavrino_x11_program_tests)

# One whole session on an X server and window manager of its own: it needs neither the shared display nor its lock.
add_executable(kavrino_x11_end_to_end_tests program/end_to_end_test.cpp)
target_link_libraries(kavrino_x11_end_to_end_tests PRIVATE kavrino_engine GTest::gtest_main xdo X11)
target_compile_definitions(kavrino_x11_end_to_end_tests PRIVATE KAVRINO_PROGRAM="$<TARGET_FILE:kavrino>"
                                                                KAVRINO_TEST_EDITOR="$<TARGET_FILE:kavrino_test_editor>")
add_dependencies(kavrino_x11_end_to_end_tests kavrino kavrino_test_editor)
kavrino_warnings(kavrino_x11_end_to_end_tests)
gtest_discover_tests(kavrino_x11_end_to_end_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
