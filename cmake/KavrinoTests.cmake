# Test registration. gtest_discover_tests splits a PROPERTIES list at ";", so each property here holds one value.
function(kavrino_discover_tests target)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${ARGN})
endfunction()

# Tests that need the real X server of ./test.sh: one at a time on the display, on the xcb platform.
function(kavrino_discover_x11_tests target)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${ARGN}
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=xcb RESOURCE_LOCK xdisplay)
endfunction()
