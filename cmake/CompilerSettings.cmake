# The language level and warnings shared by the Linux build and the Windows cross build.
set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Every target of ours warns on everything and fails on warnings. Designated initialisers that
# leave members at their defaults are how options are passed, so that one warning is off.
# Called after any outside sources (GoogleTest's) are added, so they keep their own flags.
macro(zolan_fail_on_warnings)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
                        $<$<COMPILE_LANGUAGE:CXX>:-Werror>
                        $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
endmacro()
