# Sources of this window, added to kavrino_tools.
