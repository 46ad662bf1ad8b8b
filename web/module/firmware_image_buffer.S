/* The carried firmware image's place in the module's memory: zeros that cost the module no bytes. The page
   fetches the image (site/firmware.bin) while the user reads the main window and lays it here before any
   update runs (web/module/page_firmware_image.cpp). The desktop programs carry the image itself in its place
   (src/firmware/firmware_image_data.S.in). */
        .section .bss.tolvarine_firmware_image,"",@
        .p2align 4
        .globl tolvarine_firmware_image_data
tolvarine_firmware_image_data:
        .skip 1040384
/* A data symbol's size must be a number here; the build has checked that every image is 0xFE000 bytes. */
        .size tolvarine_firmware_image_data, 1040384

        .section .rodata.tolvarine_firmware_image_size,"",@
        .p2align 3
        .globl tolvarine_firmware_image_size
tolvarine_firmware_image_size:
        .int64 1040384
        .size tolvarine_firmware_image_size, 8
