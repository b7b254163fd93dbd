    .section .rodata
    .global zolan_program_icon_png
    .global zolan_program_icon_png_end
    .balign 16
zolan_program_icon_png:
    .incbin "icons/128x128.png"
zolan_program_icon_png_end:
    .section .note.GNU-stack,"",@progbits
