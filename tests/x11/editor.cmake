# X11 tests of this area.
