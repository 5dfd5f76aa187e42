# Tests of this window.
