# Sources of this area, added to kavrino_shell.
