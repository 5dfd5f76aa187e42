# Sources of this window, added to kavrino_tools: the Password Generator with its password rules, and the
# Encryption window.
target_sources(kavrino_tools PRIVATE
    include/kavrino/tools/FormEncryption.h
    include/kavrino/tools/FormUtama.h
    include/kavrino/tools/Passwords.h
    src/FormEncryption.cpp
    src/FormUtama.cpp
    src/Passwords.cpp
)
