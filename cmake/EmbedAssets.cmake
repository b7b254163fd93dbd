# zolan_embed_assets(<library> <folder> [DEPENDS <file or target>...])
#
# Makes the static library <library>, which defines zolan::generated_asset_table() (declared in
# context/generated_asset_table.hpp) from every file under <folder>. The files' Brotli streams
# are linked as one blob through .incbin beside a small generated index. The generator reruns
# only when a file under the folder changes, or one is added or removed: its depfile names every
# file and every folder it read. DEPENDS names what makes the folder (a build step that writes it),
# so that it is made first and the table follows it.
function(zolan_embed_assets library folder)
    cmake_parse_arguments(EMBED "" "" "DEPENDS" ${ARGN})
    get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${library}.assets")
    string(MAKE_C_IDENTIFIER "zolan_asset_blob_${library}" symbol)
    add_custom_command(
        OUTPUT "${out}/asset_index.cpp" "${out}/asset_blob.S" "${out}/asset_blob.bin"
        COMMAND zolan-embed-assets "${folder}" "${out}" "${symbol}" "${out}/assets.d"
        DEPENDS zolan-embed-assets ${EMBED_DEPENDS}
        DEPFILE "${out}/assets.d"
        COMMENT "Embedding the web files of ${folder}"
        VERBATIM)
    # The assembler does not report the file that .incbin reads.
    set_source_files_properties("${out}/asset_blob.S" PROPERTIES OBJECT_DEPENDS "${out}/asset_blob.bin")
    add_library(${library} STATIC "${out}/asset_index.cpp" "${out}/asset_blob.S")
    target_link_libraries(${library} PUBLIC zolan_context)
endfunction()
