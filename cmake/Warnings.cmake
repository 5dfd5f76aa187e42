# Every target of ours gets the same warnings; call it on each one.
function(kavrino_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
