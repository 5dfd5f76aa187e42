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

# The same on a desktop session, where editors run as one instance: the test starts its own D-Bus session.
add_executable(kavrino_x11_desktop_tests desktop_test.cpp)
target_link_libraries(kavrino_x11_desktop_tests PRIVATE kavrino_tools kavrino_toolkit_testing kavrino_qtest_main)
target_compile_definitions(kavrino_x11_desktop_tests PRIVATE KAVRINO_TEST_EDITOR="$<TARGET_FILE:kavrino_test_editor>")
add_dependencies(kavrino_x11_desktop_tests kavrino_test_editor)
kavrino_warnings(kavrino_x11_desktop_tests)
add_test(NAME DesktopHandOff COMMAND dbus-run-session -- $<TARGET_FILE:kavrino_x11_desktop_tests>)
set_tests_properties(DesktopHandOff PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;NO_AT_BRIDGE=1" RESOURCE_LOCK xdisplay)
