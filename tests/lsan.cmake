# Read by ctest before any test runs: every test, and every process a test starts, checks for leaks with the
# suppressions beside this file.
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:$ENV{LSAN_OPTIONS}")
