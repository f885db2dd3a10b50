# cmake -DPROGRAM=file -P PrintProgramSize.cmake: prints the program's size.
file(SIZE "${PROGRAM}" bytes)
math(EXPR kib "(${bytes} + 1023) / 1024")
message("${PROGRAM}: ${kib} KiB (${bytes} bytes)")
