# X11 tests of this area: the real program, driven through XTEST.
add_executable(kavrino_x11_program_tests program/drive_program_test.cpp)
target_link_libraries(kavrino_x11_program_tests PRIVATE GTest::gtest_main xdo X11)
target_compile_definitions(kavrino_x11_program_tests PRIVATE KAVRINO_PROGRAM="$<TARGET_FILE:kavrino>")
add_dependencies(kavrino_x11_program_tests kavrino)
kavrino_warnings(kavrino_x11_program_tests)
kavrino_discover_x11_tests(kavrino_x11_program_tests)
