# Sources of this area, added to kavrino_shell.
target_sources(kavrino_shell PRIVATE
    include/kavrino/shell/Application.h
    include/kavrino/shell/Banner.h
    include/kavrino/shell/Program.h
    include/kavrino/shell/ToolChrome.h
    include/kavrino/shell/Wiring.h
    include/kavrino/shell/frmOptions.h
    src/Application.cpp
    src/Banner.cpp
    src/Program.cpp
    src/ToolChrome.cpp
    src/Wiring.cpp
    src/frmOptions.cpp
)
