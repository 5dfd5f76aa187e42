# Toolkit tests.
