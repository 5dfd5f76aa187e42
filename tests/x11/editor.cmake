# The editor hand-off: our own small editor receives the keystrokes.
find_package(Qt6 REQUIRED COMPONENTS Network)
add_executable(kavrino_test_editor test_editor.cpp)
target_link_libraries(kavrino_test_editor PRIVATE Qt6::Widgets Qt6::Network)
kavrino_warnings(kavrino_test_editor)

add_executable(kavrino_x11_editor_tests editor_test.cpp)
target_link_libraries(kavrino_x11_editor_tests PRIVATE kavrino_tools kavrino_toolkit_testing kavrino_qtest_main)
target_compile_definitions(kavrino_x11_editor_tests PRIVATE KAVRINO_TEST_EDITOR="$<TARGET_FILE:kavrino_test_editor>")
add_dependencies(kavrino_x11_editor_tests kavrino_test_editor)
kavrino_warnings(kavrino_x11_editor_tests)
kavrino_discover_x11_tests(kavrino_x11_editor_tests)
