# The dispatcher and the three device commands: built into the host, and on their own into the
# Windows test program (windows/CMakeLists.txt).
set(zolan_device_command_sources
    ${CMAKE_CURRENT_LIST_DIR}/dispatch_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_printers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_raw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/read_scale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/line_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unicode_trim.cpp
)
