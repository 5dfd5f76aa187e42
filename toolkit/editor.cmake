# The real Editor service over X11.
